#!/usr/bin/env bash
# Every text the core and the command line mark for translation has a finished English
# translation, and the catalogues hold nothing else:
#   check_catalogue.sh SOURCE_DIR WORK_FOLDER
# On failure it names each text to add or remove; scripts/update-po.sh brings the
# catalogues in line with the sources, then po/en.po's empty msgstr are to be filled.
set -uo pipefail
root=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
status=0

if ! "$root/scripts/update-po.sh" "$work/fresh.pot" 2>"$work/xgettext.log"; then
    cat "$work/xgettext.log"
    exit 1
fi

# The template kept in the repository matches the sources.
msgids() { msgcat --no-wrap --no-location --sort-output "$1" | grep -v '^#' ; }
if ! diff <(msgids "$root/po/tavelin.pot") <(msgids "$work/fresh.pot") >"$work/pot.diff"; then
    echo "FAIL po/tavelin.pot is not the sources' texts (run scripts/update-po.sh):"
    cat "$work/pot.diff"
    status=1
fi

for po in "$root"/po/*.po; do
    name=po/$(basename "$po")
    if ! msgfmt --check --output-file=/dev/null "$po" 2>"$work/msgfmt.log"; then
        echo "FAIL $name does not pass msgfmt --check:"
        cat "$work/msgfmt.log"
        status=1
    fi
    msgmerge --quiet --no-fuzzy-matching --no-wrap "$po" "$work/fresh.pot" -o "$work/merged.po"
    for kind in untranslated only-fuzzy only-obsolete; do
        : >"$work/$kind.po"
        msgattrib --no-wrap --"$kind" "$work/merged.po" -o "$work/$kind.po"
        # Obsolete entries are ordinary ones behind "#~ "; each text on one line.
        sed 's/^#~ //' "$work/$kind.po" >"$work/$kind.plain.po"
        listed=$(msgexec --input="$work/$kind.plain.po" sh -c \
            '[ -z "$MSGEXEC_MSGID" ] || printf "    %s\n" "$MSGEXEC_MSGID"' 2>&1)
        if [ -n "$listed" ]; then
            case $kind in
            untranslated) what="texts in the sources with no translation in $name" ;;
            only-fuzzy) what="fuzzy translations in $name (check them, then remove the fuzzy flag)" ;;
            only-obsolete) what="translations in $name of texts no longer in the sources" ;;
            esac
            echo "FAIL $what:"
            echo "$listed"
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "ok   every marked text has a finished translation"
exit $status
