#!/usr/bin/env bash
# tavelin-slice --guides on Photoshop files written by an independent writer (ag-psd,
# installed by scripts/setup.sh into tests/designs/node_modules): the projects hold the
# grids, names, links and boxes the files describe; and the page of an imported design
# reassembles the picture in headless Chromium.
#   check_designs.sh TAVELIN_SLICE WORK_FOLDER
set -euo pipefail
slice=$1
work=$2
here=$(cd "$(dirname "$0")/../designs" && pwd)
rm -rf "$work"
mkdir -p "$work"
if [ ! -d "$here/node_modules/ag-psd" ]; then
    echo "ag-psd is not installed (scripts/setup.sh installs it into tests/designs)" >&2
    exit 1
fi
node "$here/make_psd.js" "$work"

failures=0
check() { # NAME PROJECT KEY=VALUE...: every key line is in the project
    local name=$1 project=$2 key
    shift 2
    for key in "$@"; do
        if ! tr -d '\r' <"$project" | grep -qxF -- "$key"; then
            echo "FAIL $name: no line $key in the project"
            failures=$((failures + 1))
        fi
    done
}
lines() { # PROJECT SECTION: the section's key lines, one line
    tr -d '\r' <"$1" | awk -v s="[$2]" '$0 == s {on = 1; next} /^\[/ {on = 0} on && NF' | tr '\n' ' '
}
expect_section() { # NAME PROJECT SECTION TEXT
    local got
    got=$(lines "$2" "$3")
    if [ "$got" != "$4" ]; then
        echo "FAIL $1: [$3] is '$got', not '$4'"
        failures=$((failures + 1))
    fi
}

# Guides only: a fractional one rounds, one on the frame adds nothing.
"$slice" --guides "$work/guides.psd" --project "$work/guides.cbc" >"$work/guides.out"
expect_section guides "$work/guides.cbc" PPX "Count=4 X1=0 X2=60 X3=150 X4=239 "
expect_section guides "$work/guides.cbc" PPY "Count=4 Y1=0 Y2=40 Y3=100 Y4=159 "
grep -q "Linie cięcia wzięte z rysunku: 4\." "$work/guides.out" ||
    { echo "FAIL guides: summary $(cat "$work/guides.out")"; failures=$((failures + 1)); }

# A project named without its folder keeps the picture's name and can be sliced.
(cd "$work" && "$slice" --guides guides.psd --project here.cbc >/dev/null &&
    "$slice" here.cbc --page here.htm >/dev/null) ||
    { echo "FAIL here: the project named without its folder does not slice"; failures=$((failures + 1)); }
check here "$work/here.cbc" Filename=guides.psd

# Slices: the linked one, the red box, a name made safe and a refused link, the slice
# beneath it left out, the automatic slice ignored.
"$slice" --guides "$work/slices.psd" --project "$work/slices.cbc" >"$work/slices.out"
expect_section slices "$work/slices.cbc" PPX "Count=7 X1=0 X2=20 X3=40 X4=100 X5=120 X6=200 X7=239 "
expect_section slices "$work/slices.cbc" PPY "Count=7 Y1=0 Y2=40 Y3=60 Y4=80 Y5=120 Y6=140 Y7=159 "
check slices "$work/slices.cbc" F2_1=logo Link2_1=https://example.com/ "Alt2_1=Logo firmy" \
    "Title2_1=Strona główna" F6_1=box D6_1=1 C6_1=255 F4_3=a_b P2_2=1 P4_4=3 P5_5=1
if grep -q "Link4_3" "$work/slices.cbc"; then
    echo "FAIL slices: the refused link is in the project"
    failures=$((failures + 1))
fi
for note in "zmieniono ją na „a_b”" "Pominięto odnośnik „javascript:alert(1)”" "Plasterek „under” nakłada się"; do
    grep -qF "$note" "$work/slices.out" ||
        { echo "FAIL slices: no note $note in $(cat "$work/slices.out")"; failures=$((failures + 1)); }
done

# A file without a design writes nothing.
if "$slice" --guides "$here/noguides.xcf" --project "$work/none.cbc" 2>"$work/none.err" ||
    [ -e "$work/none.cbc" ]; then
    echo "FAIL none: a project was written for a picture without guides"
    failures=$((failures + 1))
fi

# The page of an imported design in Chromium: the picture's covered region, pixel for
# pixel (PNG slices; the frame ends at the last pixel column and row).
"$slice" --guides "$work/page.psd" --project "$work/page.cbc" >/dev/null
mkdir -p "$work/page"
"$slice" "$work/page.cbc" --layout table --format png --page "$work/page/index.htm" >/dev/null
for name in top middle left; do
    [ -s "$work/page/$name.png" ] || { echo "FAIL page: no slice $name.png"; failures=$((failures + 1)); }
done
grep -q 'href="b.htm"' "$work/page/index.htm" ||
    { echo "FAIL page: the slice's link is not in the page"; failures=$((failures + 1)); }
chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
    echo "chromium is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
sed 's/ decoding="async"//' "$work/page/index.htm" >"$work/page/shot.htm"
profile=$(mktemp -d)
"$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --hide-scrollbars --force-device-scale-factor=1 --force-color-profile=srgb \
    --user-data-dir="$profile" --window-size=400,300 \
    --screenshot="$work/page/shot.png" "file://$work/page/shot.htm" >/dev/null 2>&1 || true
rm -rf "$profile"
convert "$work/page.psd[0]" -crop 299x199+0+0 +repage "PNG24:$work/page/expected.png"
if [ ! -s "$work/page/shot.png" ]; then
    echo "FAIL page: no screenshot"
    failures=$((failures + 1))
else
    convert "$work/page/shot.png" -crop 299x199+0+0 +repage "PNG24:$work/page/shot-cropped.png"
    differ=$(compare -metric AE "$work/page/shot-cropped.png" "$work/page/expected.png" null: 2>&1 || true)
    [ "$differ" = "0" ] || { echo "FAIL page: $differ pixels differ"; failures=$((failures + 1)); }
fi

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "ok   designs: guides, slices and the page of an imported design"
