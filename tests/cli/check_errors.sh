#!/usr/bin/env bash
# tavelin-slice's failures: a message on stderr, exit status 1, no page written.
#   check_errors.sh TAVELIN_SLICE WORK_FOLDER
set -uo pipefail
slice=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
convert -size 60x40 xc:'#336699' "$work/p.png"
grid='[PPX]\r\nCount=3\r\nX1=0\r\nX2=30\r\nX3=59\r\n[PPY]\r\nCount=2\r\nY1=0\r\nY2=39\r\n'
printf "[File]\r\nFilename=p.png\r\n$grid" >"$work/ok.cbc"
printf "[File]\r\nFilename=missing.png\r\n$grid" >"$work/nopicture.cbc"
printf "[File]\r\nFilename=p.png\r\n$grid[PPW]\r\nF2_1=../escape\r\n" >"$work/escape.cbc"
printf "[File]\r\nFilename=p.png\r\n[PPX]\r\nCount=3\r\nX1=0\r\nX2=30\r\nX3=20\r\n[PPY]\r\nCount=2\r\nY1=0\r\nY2=39\r\n" >"$work/descending.cbc"
printf "[File]\r\nFilename=p.png\r\n[PPX]\r\nCount=2\r\nX1=0\r\nX2=500\r\n[PPY]\r\nCount=2\r\nY1=0\r\nY2=39\r\n" >"$work/outside.cbc"

passed=0
failed=0
expect_failure() {
    local what=$1
    shift
    rm -f "$work/out/index.htm"
    mkdir -p "$work/out"
    if "$slice" "$@" >"$work/stdout" 2>"$work/stderr"; then
        echo "FAIL $what: exit status 0"
        failed=$((failed + 1))
    elif [ -e "$work/out/index.htm" ] || [ ! -s "$work/stderr" ] || [ -e "$work/escape.jpg" ]; then
        echo "FAIL $what: page written or no message"
        failed=$((failed + 1))
    else
        echo "ok   $what: $(head -1 "$work/stderr")"
        passed=$((passed + 1))
    fi
}
expect_failure "missing project" "$work/none.cbc" --page "$work/out/index.htm"
expect_failure "missing picture" "$work/nopicture.cbc" --page "$work/out/index.htm"
expect_failure "name leaving the folder" "$work/escape.cbc" --page "$work/out/index.htm"
expect_failure "descending lines" "$work/descending.cbc" --page "$work/out/index.htm"
expect_failure "lines outside the picture" "$work/outside.cbc" --page "$work/out/index.htm"
expect_failure "unknown layout" "$work/ok.cbc" --layout flex --page "$work/out/index.htm"
expect_failure "no page file" "$work/ok.cbc"
expect_failure "unreadable picture" "$work/ok.cbc" --picture "$work/ok.cbc" --page "$work/out/index.htm"

if "$slice" "$work/ok.cbc" --page "$work/out/index.htm" >"$work/stdout" &&
    grep -qE '^2 areas, 2 files, [0-9]+ bytes, [0-9]+ ms$' "$work/stdout"; then
    echo "ok   a good project: $(cat "$work/stdout")"
    passed=$((passed + 1))
else
    echo "FAIL a good project"
    failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
