#!/usr/bin/env bash
# tavelin-slice speaks English outside a Polish or unset locale, and Polish, exactly as
# before, inside one:   check_languages.sh TAVELIN_SLICE WORK_FOLDER
set -uo pipefail
slice=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0
polish="tavelin-slice: Nie znaleziono pliku projektu $work/none.cbc."
english="tavelin-slice: The project file $work/none.cbc was not found."
# Each case: the environment, then the refusal expected.
while IFS='|' read -r environment expected; do
    # shellcheck disable=SC2086 # the environment is several words
    env -i $environment "$slice" "$work/none.cbc" --page "$work/index.htm" 2>"$work/stderr" >/dev/null
    if [ "$(cat "$work/stderr")" != "${!expected}" ]; then
        echo "FAIL $environment: $(cat "$work/stderr")"
        failed=1
    else
        echo "ok   $environment: $(cat "$work/stderr")"
    fi
    env -i $environment "$slice" --help >"$work/help-$expected" || failed=1
done <<CASES
TAVELIN_LANG=en LANG=pl_PL.UTF-8|english
LANG=en_US.UTF-8|english
LANG=pl_PL.UTF-8 LANGUAGE=en_GB:pl|english
LANG=C|polish
LANG=C.UTF-8 LANGUAGE=en|polish
LANG=pl_PL.UTF-8|polish
TAVELIN_LANG=pl LC_ALL=en_US.UTF-8|polish
|polish
CASES
# The command line's own words were English before: its help is the same in both.
if ! grep -q '^Usage: tavelin-slice PROJECT.cbc' "$work/help-english" ||
    ! cmp -s "$work/help-english" "$work/help-polish"; then
    echo "FAIL --help differs between the languages or is missing"
    failed=1
else
    echo "ok   --help in both languages"
fi
exit $failed
