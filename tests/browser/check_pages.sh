#!/usr/bin/env bash
# Renders pages written by tavelin-slice in headless Chromium and checks that the browser
# shows the picture's covered region pixel for pixel, in all three layouts, on grids
# with merged blocks spanning rows and columns.
#   check_pages.sh TAVELIN_SLICE WORK_FOLDER
set -euo pipefail
slice=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "chromium is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi

# A photo-like picture, lossless, so that every slice is exact.
convert -size 420x300 -seed 5 plasma:fractal -blur 0x1 "PNG24:$work/picture.png"

# project NAME "X1 X2 ..." "Y1 Y2 ..." "P-keys" "W-keys" ["Options-keys"] ["BOXES"]
# BOXES are the coloured boxes the page must show: "LEFT,TOP,RIGHT,BOTTOM,#rrggbb ...",
# right and bottom exclusive, in picture pixels.
project() {
    local name=$1 xs=($2) ys=($3) codes=$4 options=$5 settings=${6:-} i
    {
        printf '[File]\r\nFilename=picture.png\r\n\r\n[PPX]\r\nCount=%d\r\n' ${#xs[@]}
        for i in "${!xs[@]}"; do printf 'X%d=%d\r\n' $((i + 1)) "${xs[$i]}"; done
        printf '\r\n[PPY]\r\nCount=%d\r\n' ${#ys[@]}
        for i in "${!ys[@]}"; do printf 'Y%d=%d\r\n' $((i + 1)) "${ys[$i]}"; done
        printf '\r\n[PPZ]\r\n'
        for k in $codes; do printf '%s\r\n' "$k"; done
        printf '\r\n[PPW]\r\n'
        for k in $options; do printf '%s\r\n' "$k"; done
        printf '\r\n[Options]\r\nFormat=1\r\n'
        for k in $settings; do printf '%s\r\n' "$k"; done
    } >"$work/$name.cbc"
    echo "${7:-}" >"$work/$name.boxes"
}

# The worked example: two columns merged in the first row, a column merged over two rows.
project worked "0 100 200 299" "0 50 120 199" "P2_2=1 P4_2=2" ""
# A 2 × 2 block in the middle, a column spanning three rows at the left, a row-spanning
# area with smaller areas on both sides, and lossless formats mixed.
project blocks "0 60 150 240 330 419" "0 40 110 180 250 299" \
    "P2_2=2 P2_3=2 P3_3=3 P4_3=2 P3_4=1 P5_2=1 P6_4=2 P3_5=2" "O2_1=3 O4_2=1 O6_3=3"
# Whole columns merged top to bottom leave table rows without cells; an inner frame.
project columns "10 80 200 350 400" "5 60 130 200 280" \
    "P2_2=2 P2_3=2 P2_4=2 P4_2=2 P4_3=2 P4_4=2 P3_3=1 P3_4=1" ""
# Floats that do reassemble the picture: merges within rows, and an area spanning rows at
# the left edge with nothing before it.
project rows "0 90 200 300 419" "0 70 160 299" "P2_2=1 P3_2=1 P3_3=1" ""
project leftspan "0 90 200 300 419" "0 70 160 230 299" "P2_2=2 P2_3=2 P3_3=1 P4_2=1" ""
# Coloured boxes, a whole column and a whole row, in a table without cell or image sizes:
# nothing but the box itself gives such a cell its size.
project boxes "0 100 200 300 419" "0 80 160 299" "P2_2=2 P2_3=2 P3_3=1 P4_3=1" \
    "D2_1=1 C2_1=255 D3_2=1 C3_2=16711680" "CellWidth=0 CellVAlign=0 ImgWidth=0" \
    "0,0,100,299,#ff0000 100,80,419,160,#0000ff"
# Rows merged into columns that areas from the rows above already span down, next to a
# column one pixel wide: no two areas may share a cell, or the table shifts its cells.
project overlap "0 184 354 379 380 408 419" "2 15 239 272 299" \
    "P2_2=1 P2_3=2 P2_5=1 P3_3=1 P3_4=1 P4_3=1 P4_4=3 P4_5=1 P5_2=1 P5_3=1 P5_5=1 P6_2=1 \
     P6_5=3 P7_2=2 P7_3=2 P7_4=1 P7_5=2" ""
# Columns that are in no row an area of their own: their widths lie only in spans.
project spans "3 66 106 126 145 179 327 341 391 419" "0 142 299" \
    "P3_3=1 P4_3=1 P5_2=3 P5_3=2 P6_3=3 P8_3=1 P9_3=2 P10_2=1 P10_3=3" ""

names="worked blocks columns rows leftspan boxes overlap spans"
failures=0
for name in $names; do
    read -r x0 x1 < <(awk -F= '/^X[0-9]/{v[++n]=$2} END{print v[1]+0, v[n]+0}' "$work/$name.cbc" | tr -d '\r')
    read -r y0 y1 < <(awk -F= '/^Y[0-9]/{v[++n]=$2} END{print v[1]+0, v[n]+0}' "$work/$name.cbc" | tr -d '\r')
    w=$((x1 - x0))
    h=$((y1 - y0))
    draw=()
    for box in $(cat "$work/$name.boxes"); do
        IFS=, read -r bx0 by0 bx1 by1 colour <<<"$box"
        draw+=(-fill "$colour" -draw "rectangle $((bx0 - x0)),$((by0 - y0)) $((bx1 - x0 - 1)),$((by1 - y0 - 1))")
    done
    convert "$work/picture.png" -crop "${w}x${h}+${x0}+${y0}" +repage "${draw[@]}" \
        "PNG24:$work/$name-expected.png"
    for layout in div table grid; do
        out="$work/$name-$layout"
        mkdir -p "$out"
        cp "$work/$name.cbc" "$work/picture.png" "$out/"
        "$slice" "$out/$name.cbc" --layout "$layout" --page "$out/index.htm" >/dev/null
        profile=$(mktemp -d)
        "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
            --disable-background-networking --disable-component-update --disable-sync \
            --hide-scrollbars --force-device-scale-factor=1 --force-color-profile=srgb \
            --user-data-dir="$profile" --window-size="$w,$h" \
            --screenshot="$out/shot.png" "file://$out/index.htm" >/dev/null 2>&1 || true
        rm -rf "$profile"
        if [ ! -s "$out/shot.png" ]; then
            echo "FAIL $name $layout: no screenshot"
            failures=$((failures + 1))
            continue
        fi
        convert "$out/shot.png" -crop "${w}x${h}+0+0" +repage "PNG24:$out/shot-cropped.png"
        diff=$(compare -metric AE "$out/shot-cropped.png" "$work/$name-expected.png" null: 2>&1 || true)
        if [ "$diff" = "0" ]; then
            boxes=floats
            grep -q 'position:absolute' "$out/index.htm" && boxes=placed
            [ "$layout" = table ] && boxes=table
            [ "$layout" = grid ] && boxes="css grid"
            echo "ok   $name $layout (${w}x${h}, $boxes)"
        else
            echo "FAIL $name $layout: $diff pixels differ (see $out)"
            failures=$((failures + 1))
        fi
    done
done
checked=$(($(wc -w <<<"$names") * 3))
echo "$((checked - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
