#!/usr/bin/env bash
# tavelin-slice --batch: folders expand to their pictures, pictures of another size and
# clashing folder names are refused while the others go on, the files do not depend
# on the number of threads, and a killed run never leaves a page without its slices.
#   check_batch.sh TAVELIN_SLICE WORK_FOLDER
set -uo pipefail
slice=$1
work=$2
rm -rf "$work"
mkdir -p "$work/in/more" "$work/in/other"
convert -size 60x40 plasma:fractal -seed 3 "$work/p.png"
convert "$work/p.png" -quality 90 "$work/in/a.jpg"
convert -size 60x40 gradient:red-blue -interlace Plane "$work/in/b.jpg" # read whole
convert -size 60x40 gradient:green-white "$work/in/more/c.png"
convert -size 60x40 xc:'#336699' "$work/in/more/D.gif"
convert -size 61x40 xc:'#336699' "$work/in/more/wide.png"
touch "$work/in/more/notes.txt"
cp "$work/in/b.jpg" "$work/in/other/a.jpg"
mkdir -p "$work/empty"
grid='[PPX]\r\nCount=3\r\nX1=0\r\nX2=30\r\nX3=59\r\n[PPY]\r\nCount=3\r\nY1=0\r\nY2=20\r\nY3=39\r\n'
printf "[File]\r\nFilename=p.png\r\nDir=/elsewhere/strona.htm\r\n$grid[Options]\r\nFormat=0\r\n" >"$work/ok.cbc"

passed=0
failed=0
check() { # what, then a command that succeeds when the case holds
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
        passed=$((passed + 1))
    else
        echo "FAIL $what"
        failed=$((failed + 1))
    fi
}
page_complete() { [ -f "$1/strona.htm" ] && grep -q '</html>' "$1/strona.htm"; }
slices() { find "$1" -maxdepth 1 -type f ! -name strona.htm | wc -l; }

# A folder gives its pictures in name order; a file given later adds to them.
"$slice" "$work/ok.cbc" --batch "$work/out1" --threads 1 "$work/in/more" "$work/in/a.jpg" \
    "$work/in/b.jpg" "$work/in/other/a.jpg" >"$work/stdout" 2>"$work/stderr"
status=$?
check "exit status 1 when a picture fails" [ $status -eq 1 ]
check "pictures of the folder in name order, one line each" \
    bash -c "grep -oE '^[0-9]+/[0-9]+ [^:]+' '$work/stderr' | diff - <(printf '%s\n' \
        '1/6 $work/in/more/c.png' '2/6 $work/in/more/D.gif' '3/6 $work/in/more/wide.png' \
        '4/6 $work/in/a.jpg' '5/6 $work/in/b.jpg' '6/6 $work/in/other/a.jpg')"
for name in a b c D; do
    check "$name: page named as the project's, beside its 4 slices" \
        bash -c "$(declare -f page_complete slices); page_complete '$work/out1/$name' && [ \$(slices '$work/out1/$name') -eq 4 ]"
done
check "a picture of another size: both sizes named" \
    grep -q "wide.png: .*61 × 40 px.*60 × 40 px" "$work/stderr"
check "a picture of another size: no page, no slices" [ ! -e "$work/out1/wide" ]
check "the same name from another folder is refused" \
    grep -q "other/a.jpg: .*$work/out1/a .*$work/in/a.jpg" "$work/stderr"
check "the summary on stdout" grep -qE '^6 pictures, 2 failed, 16 files, [0-9]+ bytes' "$work/stdout"
for name in in/a.jpg in/b.jpg in/more/c.png; do
    mkdir -p "$work/single/$name"
    "$slice" "$work/ok.cbc" --picture "$work/$name" --page "$work/single/$name/strona.htm" >/dev/null
done
check "each folder as tavelin-slice writes it for that picture alone" \
    bash -c "diff -r '$work/out1/a' '$work/single/in/a.jpg' && diff -r '$work/out1/b' '$work/single/in/b.jpg' &&
             diff -r '$work/out1/c' '$work/single/in/more/c.png'"

# Every thread count writes the same bytes.
"$slice" "$work/ok.cbc" --batch "$work/out2" --threads 2 "$work/in/more" "$work/in/a.jpg" \
    "$work/in/b.jpg" "$work/in/other/a.jpg" >/dev/null 2>&1
"$slice" "$work/ok.cbc" --batch "$work/out3" --threads 3 "$work/in" "$work/in/more" >/dev/null 2>&1
check "1 and 2 threads write the same files" diff -r "$work/out1" "$work/out2"
check "3 threads write the same files" \
    bash -c "for n in a b c D; do diff -r '$work/out1/'\$n '$work/out3/'\$n || exit 1; done"

# Only good pictures: status 0.
check "all pictures good: exit status 0" \
    "$slice" "$work/ok.cbc" --batch "$work/out4" "$work/in/a.jpg" "$work/in/more/c.png" \
    >/dev/null 2>&1

expect_failure() { # what, then the arguments; no folder may be written
    local what=$1
    shift
    rm -rf "$work/none"
    if "$slice" "$@" >/dev/null 2>"$work/stderr"; then
        echo "FAIL $what: exit status 0"
        failed=$((failed + 1))
    elif [ -e "$work/none" ] || [ ! -s "$work/stderr" ]; then
        echo "FAIL $what: something written or no message"
        failed=$((failed + 1))
    else
        echo "ok   $what: $(head -1 "$work/stderr")"
        passed=$((passed + 1))
    fi
}
expect_failure "no pictures after --batch" "$work/ok.cbc" --batch "$work/none"
expect_failure "a folder without pictures" "$work/ok.cbc" --batch "$work/none" "$work/empty"
expect_failure "--batch with --picture" "$work/ok.cbc" --batch "$work/none" --picture "$work/p.png" "$work/in"
expect_failure "a picture without --batch" "$work/ok.cbc" "$work/in/a.jpg"
expect_failure "zero threads" "$work/ok.cbc" --batch "$work/none" --threads 0 "$work/in"
expect_failure "a missing picture" "$work/ok.cbc" --batch "$work/none" "$work/in/missing.png"
printf "[File]\r\nFilename=p.png\r\nDir=1-1.jpg\r\n$grid" >"$work/slicepage.cbc"
expect_failure "a project's page that is not HTML" "$work/slicepage.cbc" --batch "$work/none" "$work/in/a.jpg"
expect_failure "a page named .." "$work/ok.cbc" --page .. --batch "$work/none" "$work/in/a.jpg"
mkdir -p "$work/odd" && cp "$work/in/a.jpg" "$work/odd/...jpg"
expect_failure "a name that would leave OUTDIR" "$work/ok.cbc" --batch "$work/none" "$work/odd/...jpg"

# Ctrl+C: the pictures under way finish, no other is begun, and no page is half written.
mkdir -p "$work/many"
convert -size 1500x1000 gradient:red-blue "$work/many/p000.png"
printf "[File]\r\nFilename=many/p000.png\r\nDir=strona.htm\r\n[PPX]\r\nCount=2\r\nX1=0\r\nX2=1499\r\n[PPY]\r\nCount=2\r\nY1=0\r\nY2=999\r\n" >"$work/many.cbc"
for i in $(seq 1 99); do ln "$work/many/p000.png" "$work/many/p$(printf %03d "$i").png"; done
# Removed first: the lines of an earlier check would otherwise pass for the first progress
# line before the shell started the program.
rm -f "$work/stdout" "$work/stderr"
"$slice" "$work/many.cbc" --batch "$work/out5" --threads 1 "$work/many" >"$work/stdout" 2>"$work/stderr" &
pid=$!
# The first progress line comes after the first picture, long after the handler is in
# place; a loaded machine (or a sanitizer build) may take seconds to get there.
for _ in $(seq 3000); do [ -s "$work/stderr" ] && break; sleep 0.02; done
kill -INT $pid
wait $pid
status=$?
check "Ctrl+C: exit status 130 and the summary says so" \
    bash -c "[ $status -eq 130 ] && grep -q 'interrupted' '$work/stdout'"
check "Ctrl+C: some pictures left, every page written whole" \
    bash -c "[ \$(ls '$work/out5' | wc -l) -lt 100 ] &&
             for d in '$work/out5'/*; do grep -q '</html>' \$d/strona.htm || exit 1; done"

# Killed at any moment, over a folder left by earlier killed runs: every page there
# names slices that are all there and whole. Five runs, each killed within a second.
mkdir -p "$work/kill"
convert -size 480x320 plasma:fractal -seed 5 -quality 95 "$work/kill/k00.jpg"
for i in $(seq 1 39); do ln "$work/kill/k00.jpg" "$work/kill/k$(printf %02d "$i").jpg"; done
printf "[File]\r\nFilename=kill/k00.jpg\r\nDir=strona.htm\r\n[PPX]\r\nCount=5\r\nX1=0\r\nX2=120\r\nX3=240\r\nX4=360\r\nX5=479\r\n[PPY]\r\nCount=3\r\nY1=0\r\nY2=160\r\nY3=319\r\n[Options]\r\nFormat=1\r\n" >"$work/kill.cbc"
printf 'IEND\256B`\202' >"$work/iend" # a PNG file's last 8 bytes
pages_whole() { # every page in the folders of $1 names PNG slices that end as PNG files do
    local page src pages=0
    for page in "$1"/*/strona.htm; do
        [ -e "$page" ] || continue
        pages=$((pages + 1))
        for src in $(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//'); do
            tail -c 8 "${page%/*}/$src" 2>/dev/null | cmp -s - "$work/iend" || {
                echo "  ${page%/*}/$src missing or short"
                return 1
            }
        done
    done
    echo "  $pages pages whole"
}
# The check itself sees a short slice.
mkdir -p "$work/short/x" && printf '<img src="a.png">' >"$work/short/x/strona.htm"
head -c 100 "$work/p.png" >"$work/short/x/a.png"
check "a short slice is seen as one" bash -c "$(declare -f pages_whole); work='$work'; ! pages_whole '$work/short' >/dev/null"
killed_ok=1
for run in 1 2 3 4 5; do
    "$slice" "$work/kill.cbc" --batch "$work/out6" "$work/kill" >/dev/null 2>&1 &
    pid=$!
    sleep "0.$((RANDOM % 9 + 1))"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    pages_whole "$work/out6" || killed_ok=0
done
check "killed runs: every page there has all its slices, whole" [ $killed_ok -eq 1 ]

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
