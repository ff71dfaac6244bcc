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
expect_failure "picture over --max-size" "$work/ok.cbc" --max-size 50x50 --page "$work/out/index.htm"
expect_failure "malformed --max-size" "$work/ok.cbc" --max-size 50 --page "$work/out/index.htm"
for bad in "--quality 0" "--quality 101" "--quality 8x" "--format jpg" "--format" \
    "--target-ssim 0.5" "--target-ssim 1.01" "--target-ssim high"; do
    # shellcheck disable=SC2086 # the option and its value are two words
    expect_failure "bad $bad" "$work/ok.cbc" $bad --page "$work/out/index.htm"
done
# The image address of e-mail pages: only an absolute http:// or https:// address, given
# or stored, and only for e-mail pages; a fluid page is a grid.
printf "[File]\r\nFilename=p.png\r\n$grid[Options]\r\nAdresObrazkow=data:image/png\r\n" >"$work/base.cbc"
expect_failure "--image-base javascript:" "$work/ok.cbc" --layout email \
    --image-base "javascript:alert(1)" --page "$work/out/index.htm"
expect_failure "--image-base schemeless" "$work/ok.cbc" --layout email \
    --image-base "//cdn.example.com/" --page "$work/out/index.htm"
expect_failure "stored image address data:" "$work/base.cbc" --layout email --page "$work/out/index.htm"
expect_failure "--image-base without e-mail" "$work/ok.cbc" --layout table \
    --image-base "https://cdn.example.com/" --page "$work/out/index.htm"
expect_failure "--fluid without grid" "$work/ok.cbc" --fluid --page "$work/out/index.htm"

# A page named by the project must be an HTML file in the project's folder or below;
# otherwise nothing is written, not even a slice, until --page names the page.
mkdir -p "$work/job" "$work/elsewhere"
cp "$work/p.png" "$work/job/p.png"
echo "notatki" >"$work/elsewhere/notes.txt"
echo "strona" >"$work/elsewhere/index.htm"
for name in notes.txt index.htm; do
    printf "[File]\r\nFilename=p.png\r\nDir=$work/elsewhere/$name\r\n$grid" >"$work/job/$name.cbc"
    before=$(ls -l --time-style=full-iso "$work/elsewhere" | md5sum)
    if "$slice" "$work/job/$name.cbc" >"$work/stdout" 2>"$work/stderr"; then
        echo "FAIL stored page $name: exit status 0"
        failed=$((failed + 1))
    elif [ "$(ls -l --time-style=full-iso "$work/elsewhere" | md5sum)" != "$before" ] ||
        ! grep -q "$work/elsewhere/$name" "$work/stderr"; then
        echo "FAIL stored page $name: files touched or the message does not name the page"
        failed=$((failed + 1))
    else
        echo "ok   stored page $name refused: $(head -1 "$work/stderr")"
        passed=$((passed + 1))
    fi
done
if "$slice" "$work/job/index.htm.cbc" --page "$work/elsewhere/index.htm" >/dev/null &&
    grep -q "<html>" "$work/elsewhere/index.htm" && [ -e "$work/elsewhere/1-1.jpg" ]; then
    echo "ok   a page outside the project's folder is written when --page names it"
    passed=$((passed + 1))
else
    echo "FAIL --page outside the project's folder"
    failed=$((failed + 1))
fi
printf "[File]\r\nFilename=p.png\r\nDir=$work/job/www/index.HTML\r\n$grid" >"$work/job/inside.cbc"
mkdir -p "$work/job/www"
if "$slice" "$work/job/inside.cbc" >/dev/null && [ -e "$work/job/www/index.HTML" ]; then
    echo "ok   a stored page below the project's folder is written"
    passed=$((passed + 1))
else
    echo "FAIL stored page below the project's folder"
    failed=$((failed + 1))
fi

if "$slice" "$work/ok.cbc" --page "$work/out/index.htm" >"$work/stdout" &&
    grep -qE '^2 areas, 2 files, [0-9]+ bytes, [0-9]+ ms$' "$work/stdout"; then
    echo "ok   a good project: $(cat "$work/stdout")"
    passed=$((passed + 1))
else
    echo "FAIL a good project"
    failed=$((failed + 1))
fi
# The page options over the project's: palette PNG at a quality that palette PNG ignores,
# and Automatyczny, whose page names the files it chose.
rm -rf "$work/out" && mkdir -p "$work/out"
if "$slice" "$work/ok.cbc" --page "$work/out/index.htm" --format png8 --quality 40 \
    >"$work/stdout" && [ "$(head -c 8 "$work/out/1-1.png" | od -An -c | tr -d ' ')" = "211PNG\r\n032\n" ] &&
    rm -rf "$work/out" && mkdir -p "$work/out" &&
    "$slice" "$work/ok.cbc" --page "$work/out/index.htm" --format auto --target-ssim 0.95 \
        >"$work/stdout" && grep -qE '^2 areas, 2 files, [0-9]+ bytes, [0-9]+ ms(, lowest SSIM 0\.9[5-9][0-9]{2})?$' "$work/stdout" &&
    chosen=$(sed -nE 's/.*url\((1-1\.(png|jpg|webp))\).*/\1/p' "$work/out/index.htm") &&
    [ -n "$chosen" ] && [ -e "$work/out/$chosen" ]; then
    echo "ok   --format png8 and auto: $(cat "$work/stdout")"
    passed=$((passed + 1))
else
    echo "FAIL --format png8 or auto"
    failed=$((failed + 1))
fi
# The project's own screen options count, and --image-base replaces its stored address;
# an e-mail page drawn for density 2 has one full-size file an area.
printf "[File]\r\nFilename=p.png\r\n$grid[Options]\r\nFormat=1\r\nPodwojna=1\r\nAdresObrazkow=https://stored.example/\r\n" \
    >"$work/screens.cbc"
rm -rf "$work/mail"
mkdir -p "$work/mail"
if "$slice" "$work/screens.cbc" --layout email --image-base https://cdn.example/m \
    --page "$work/mail/index.htm" >"$work/stdout" &&
    grep -qE '^2 areas, 2 files, ' "$work/stdout" && [ ! -e "$work/mail/1-1@2x.png" ] &&
    grep -q 'src="https://cdn.example/m/1-1.png"' "$work/mail/index.htm" &&
    ! grep -q srcset "$work/mail/index.htm" && ! grep -q stored.example "$work/mail/index.htm"; then
    echo "ok   stored screen options: $(cat "$work/stdout")"
    passed=$((passed + 1))
else
    echo "FAIL stored screen options and --image-base"
    failed=$((failed + 1))
fi
# The project's page title, escaped, and --title over it.
printf "[File]\r\nFilename=p.png\r\n$grid[Options]\r\nTytul=Stored & <kept>\r\n" >"$work/title.cbc"
if "$slice" "$work/title.cbc" --page "$work/out/index.htm" >/dev/null &&
    grep -q '<title>Stored &amp; &lt;kept&gt;</title>' "$work/out/index.htm" &&
    "$slice" "$work/title.cbc" --title 'Given "one"' --page "$work/out/index.htm" >/dev/null &&
    grep -q '<title>Given &quot;one&quot;</title>' "$work/out/index.htm"; then
    echo "ok   the project's page title, and --title over it"
    passed=$((passed + 1))
else
    echo "FAIL the project's page title, and --title over it"
    failed=$((failed + 1))
fi
# The layout chosen in the window and kept in the project is the default; --layout wins.
printf "[File]\r\nFilename=p.png\r\n$grid[Options]\r\nTryb=2\r\n" >"$work/layout.cbc"
if "$slice" "$work/layout.cbc" --fluid --page "$work/out/index.htm" >/dev/null &&
    grep -q 'grid-template-columns' "$work/out/index.htm" &&
    "$slice" "$work/layout.cbc" --layout div --page "$work/out/index.htm" >/dev/null &&
    ! grep -q 'grid-template-columns' "$work/out/index.htm"; then
    echo "ok   the project's layout, and --layout over it"
    passed=$((passed + 1))
else
    echo "FAIL the project's layout, and --layout over it"
    failed=$((failed + 1))
fi
# The summary line is the report scripts read: one that cannot be written is a failure.
if "$slice" "$work/ok.cbc" --page "$work/out/index.htm" >/dev/full 2>"$work/stderr"; then
    echo "FAIL a summary that cannot be written: exit status 0"
    failed=$((failed + 1))
elif [ ! -s "$work/stderr" ]; then
    echo "FAIL a summary that cannot be written: no message"
    failed=$((failed + 1))
else
    echo "ok   a summary that cannot be written: $(head -1 "$work/stderr")"
    passed=$((passed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
