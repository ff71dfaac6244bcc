#!/usr/bin/env bash
# The manual pages made from the programs' help: man shows them without a warning, the
# name line is what whatis/apropos read, and every option of --help is on the page. The
# window prints its help and version without a display.
#   check_manuals.sh MANUAL_FOLDER TAVELIN_SLICE [TAVELIN]
set -uo pipefail
folder=$1
shift
failed=0
fail() {
    echo "FAIL $*"
    failed=1
}

# Every program has its English page in man1; the window's Polish one is in pl/man1, made
# from its Polish help.
pages=()
for program in "$@"; do
    pages+=("$program:man1:en")
    [ "$(basename "$program")" = tavelin ] && pages+=("$program:pl/man1:pl")
done
for entry in "${pages[@]}"; do
    IFS=: read -r program subfolder language <<<"$entry"
    name=$(basename "$program")
    page=$folder/$subfolder/$name.1
    [ -s "$page" ] || {
        fail "no page $page"
        continue
    }
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name.1: man warns: $warnings"
    # NAME (NAZWA in Polish) holds one line, "name \- summary", as mandb reads it.
    whatis=$(lexgrog "$page" 2>&1)
    [[ $whatis == "$page: \"$name - "?* ]] || fail "$name.1: whatis reads '$whatis'"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
    for option in $(TAVELIN_LANG=$language "$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        grep -q -- "$option" <<<"$text" || fail "$subfolder/$name.1 lacks $option"
    done
    grep -q "$("$program" --version)" <<<"$text" || fail "$subfolder/$name.1 is not of this version"
done

if [ $# -ge 2 ]; then
    window=$2
    for language in pl:Użycie en:Usage; do
        help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb TAVELIN_LANG=${language%%:*} \
            "$window" --help 2>&1) || fail "tavelin --help needs a display: $help"
        grep -q "^${language#*:}: tavelin" <<<"$help" || fail "tavelin --help ($language): $help"
    done
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$window" --version 2>&1)
    grep -qx 'tavelin [0-9]*\.[0-9]*\.[0-9]*\.[0-9]*' <<<"$version" || fail "tavelin --version: $version"
fi
[ "$failed" -eq 0 ] && echo "manual pages: all checks pass"
exit "$failed"
