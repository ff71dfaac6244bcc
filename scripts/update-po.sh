#!/usr/bin/env bash
# Extracts the core's and the command line's texts into po/tavelin.pot and merges them
# into every po/<language>.po; new texts come in untranslated, texts no longer in the
# sources become obsolete (#~) and should be deleted once their translation is reused.
#   scripts/update-po.sh          update the catalogues
#   scripts/update-po.sh OUT.pot  only write a fresh template to OUT.pot (the tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${1:-po/tavelin.pot}
# Tr and TrN translate; TAVELIN_TR_NOOP marks a text translated where it is shown; the
# picture readers' fail() and unsupportedVariant() translate the literals they are given.
find src/core src/cli -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
    xgettext --files-from=- --from-code=UTF-8 --language=C++ --qt --sort-output \
        --add-location=file --package-name=Tavelin --msgid-bugs-address=tavelin \
        --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TAVELIN_TR_NOOP \
        --keyword=fail --keyword=unsupportedVariant \
        --flag=Tr:1:qt-format --flag=TrN:1:qt-format --flag=TrN:2:qt-format \
        --flag=TAVELIN_TR_NOOP:1:qt-format \
        --flag=fail:1:no-c-format --flag=unsupportedVariant:1:no-c-format \
        -o "$out"
# The creation date would make every run a change.
sed -i '/^"POT-Creation-Date:/d' "$out"
if [ $# -eq 0 ]; then
    for po in po/*.po; do
        msgmerge --quiet --update --backup=none --no-fuzzy-matching --sort-output \
            --add-location=file "$po" "$out"
    done
fi
