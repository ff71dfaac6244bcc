#!/usr/bin/env bash
# Renders pages written by tavelin-slice in headless Chromium, and in Firefox ESR where it
# is installed, and checks what each browser shows:
# - DIV, TABLE, GRID and e-mail pages: the picture's covered region pixel for pixel, on
#   grids with merged blocks spanning rows and columns; e-mail pages also hold no <style>,
#   no class and no float;
# - fluid GRID pages: pixel for pixel at the picture's width; at 320, 375, 414 and 768 CSS
#   pixels no sideways scrolling (the document is as wide as the window) and the picture
#   scaled to that width, within a mean difference of 3 levels, where the areas wider than
#   a telephone offer their half-size files too;
# - AVIF slices, forced on every area: the picture within a mean difference of 3 levels;
# - pages of a picture drawn for density 2, in every layout: at a device scale factor of 2
#   the full-size picture pixel for pixel (Chromium: Firefox's screenshot is drawn at one
#   pixel per CSS pixel, so there the picture at half size, within 3 levels);
# - no page background between slices where their edges fall between device pixels: a
#   fluid grid with columns and rows of 1 to 3 pixels at widths that scale it, and DIV
#   boxes at a device scale factor of 1.25, against the picture shown as one image.
#   check_pages.sh TAVELIN_SLICE WORK_FOLDER
set -euo pipefail
source "$(dirname "$0")/../lib/write_project.sh"
slice=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
    echo "chromium is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
firefox=$(command -v firefox-esr || true)
engines=chromium
[ -n "$firefox" ] && engines="chromium firefox"

# A photo-like picture, lossless, so that every slice is exact; a wider one for the fluid
# pages, which must be wider than the widths they are shown at.
convert -size 420x300 -seed 5 plasma:fractal -blur 0x1 "PNG24:$work/picture.png"
convert -size 1000x700 -seed 7 plasma:fractal -blur 0x1 "PNG24:$work/wide.png"

# project NAME "X1 X2 ..." "Y1 Y2 ..." "P-keys" "W-keys" ["Options-keys"] ["BOXES"] [PICTURE]
# BOXES are the coloured boxes the page must show: "LEFT,TOP,RIGHT,BOTTOM,#rrggbb ...",
# right and bottom exclusive, in picture pixels.
project() {
    write_project "$work/$1.cbc" "${8:-picture.png}" "$2" "$3" "$4" "$5" "${6:-}"
    echo "${7:-}" >"$work/$1.boxes"
    echo "${8:-picture.png}" >"$work/$1.picture"
}

# The worked example: two columns merged in the first row, a column merged over two rows.
project worked "0 100 200 299" "0 50 120 199" "P2_2=1 P4_2=2" ""
# A 2 × 2 block in the middle, a column spanning three rows at the left, a row-spanning
# area with smaller areas on both sides, lossless formats mixed, and two linked images,
# which must look as the others do.
project blocks "0 60 150 240 330 419" "0 40 110 180 250 299" \
    "P2_2=2 P2_3=2 P3_3=3 P4_3=2 P3_4=1 P5_2=1 P6_4=2 P3_5=2" \
    "O2_1=3 O4_2=1 O6_3=3 Link2_1=https://example.com/a Link3_2=b.htm Alt3_2=Opis"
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
# Fluid pages: a merged block over two rows and columns, a coloured box, odd lengths, a
# column 1 pixel wide, and an inner frame.
project fluid "0 333 600 601 871 999" "0 151 402 699" "P2_3=3 P3_3=2 P2_4=1 P4_2=2" \
    "D6_1=1 C6_1=65280" "" "871,0,999,151,#00ff00" wide.png
project fluidframe "7 250 500 750 993" "3 200 201 450 690" "P3_3=3 P4_3=2 P3_4=1 P2_4=2" "" "" "" \
    wide.png
# Areas wider than a telephone, which get half-size files: a whole row and a merged block.
project fluidwide "0 300 999" "0 250 699" "P3_2=1 P3_3=1" "" "" "" wide.png

names="worked blocks columns rows leftspan boxes overlap spans"
# Density 2 on the grids that differ most: placed boxes, blocks, floats, coloured boxes and
# spans, so that the check stays a few minutes.
double_names="worked blocks rows boxes spans"
fluid_names="fluid fluidframe fluidwide"
passed=0
failures=0
pass() {
    echo "ok   $*"
    passed=$((passed + 1))
}
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# Firefox starts faster with a profile it has made before: one per device scale, reused.
if [ -n "$firefox" ]; then
    for scale in 1 2; do
        mkdir -p "$work/firefox-$scale"
        {
            echo 'user_pref("layout.css.devPixelsPerPx", "'"$scale"'.0");'
            echo 'user_pref("browser.shell.checkDefaultBrowser", false);'
            echo 'user_pref("datareporting.policy.dataSubmissionEnabled", false);'
            echo 'user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);'
            echo 'user_pref("app.update.disabledForTesting", true);'
            echo 'user_pref("browser.cache.disk.enable", false);'
            echo 'user_pref("gfx.color_management.mode", 0);'
        } >"$work/firefox-$scale/user.js"
    done
fi

# shoot ENGINE URL WIDTH HEIGHT SCALE OUT: a screenshot of WIDTH × HEIGHT CSS pixels.
shoot() {
    local engine=$1 url=$2 w=$3 h=$4 scale=$5 out=$6 profile
    rm -f "$out"
    if [ "$engine" = chromium ]; then
        profile=$(mktemp -d)
        "$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
            --disable-background-networking --disable-component-update --disable-sync \
            --hide-scrollbars --force-device-scale-factor="$scale" --force-color-profile=srgb \
            --user-data-dir="$profile" --window-size="$w,$h" \
            --screenshot="$out" "$url" >/dev/null 2>&1 || true
        rm -rf "$profile"
    else
        profile=$work/firefox-$scale
        HOME="$profile" MOZ_HEADLESS=1 timeout 120 "$firefox" --headless --no-remote \
            --profile "$profile" --screenshot "$out" --window-size "$w,$h" "$url" \
            >/dev/null 2>&1 || true
    fi
}

# same SHOT EXPECTED WIDTH HEIGHT: whether the top-left WIDTH × HEIGHT pixels of the shot
# are the expected picture, pixel for pixel.
same() {
    [ -s "$1" ] || { echo "no screenshot"; return 1; }
    convert "$1" -crop "${3}x${4}+0+0" +repage "PNG24:$1.cropped.png"
    local diff
    diff=$(compare -metric AE "$1.cropped.png" "$2" null: 2>&1 || true)
    [ "$diff" = "0" ] || { echo "$diff pixels differ"; return 1; }
}

# close SHOT EXPECTED WIDTH HEIGHT: the same within a mean difference of 3 levels of 255.
close() {
    [ -s "$1" ] || { echo "no screenshot"; return 1; }
    convert "$1" -crop "${3}x${4}+0+0" +repage "PNG24:$1.cropped.png"
    local mean
    mean=$(compare -metric MAE "$1.cropped.png" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
    awk -v m="${mean:-1}" 'BEGIN { exit !(m * 255 < 3) }' ||
        { echo "mean difference $(awk -v m="${mean:-1}" 'BEGIN { printf "%.2f", m * 255 }') levels"; return 1; }
    echo "mean difference $(awk -v m="$mean" 'BEGIN { printf "%.2f", m * 255 }')"
}

# slice NAME LAYOUT FOLDER [OPTIONS...]: writes FOLDER/index.htm from the project NAME, and
# FOLDER/shot.htm, the page the browsers are shown: the same without decoding="async",
# which lets a browser draw a frame before an image is decoded, and so a loaded machine
# take the screenshot without it. The picture drawn once it is decoded is the same.
slice() {
    local name=$1 layout=$2 out=$3
    shift 3
    mkdir -p "$out"
    cp "$work/$name.cbc" "$work/$(cat "$work/$name.picture")" "$out/"
    # E-mail pages refuse BMP, which not every mail client shows: PNG is the lossless
    # format there.
    [ "$layout" = email ] && sed -i 's/^\(O[0-9_]*\)=3\r$/\1=1\r/' "$out/$name.cbc"
    "$slice" "$out/$name.cbc" --layout "$layout" --page "$out/index.htm" "$@" >/dev/null
    sed 's/ decoding="async"//' "$out/index.htm" >"$out/shot.htm"
}

# The region of the picture the grid covers, with the coloured boxes drawn in.
expected() {
    local name=$1 box draw=()
    read -r x0 x1 < <(awk -F= '/^X[0-9]/{v[++n]=$2} END{print v[1]+0, v[n]+0}' "$work/$name.cbc" | tr -d '\r')
    read -r y0 y1 < <(awk -F= '/^Y[0-9]/{v[++n]=$2} END{print v[1]+0, v[n]+0}' "$work/$name.cbc" | tr -d '\r')
    w=$((x1 - x0))
    h=$((y1 - y0))
    for box in $(cat "$work/$name.boxes"); do
        IFS=, read -r bx0 by0 bx1 by1 colour <<<"$box"
        draw+=(-fill "$colour" -draw "rectangle $((bx0 - x0)),$((by0 - y0)) $((bx1 - x0 - 1)),$((by1 - y0 - 1))")
    done
    convert "$work/$(cat "$work/$name.picture")" -crop "${w}x${h}+${x0}+${y0}" +repage \
        "${draw[@]}" "PNG24:$work/$name-expected.png"
}

for name in $names; do
    expected "$name"
    # Density 1: every layout pixel for pixel.
    for layout in div table grid email; do
        out="$work/$name-$layout"
        slice "$name" "$layout" "$out"
        boxes=floats
        grep -q 'position:absolute' "$out/index.htm" && boxes=placed
        [ "$layout" = table ] && boxes=table
        [ "$layout" = grid ] && boxes="css grid"
        [ "$layout" = email ] && boxes=e-mail
        if [ "$layout" = email ]; then
            found=$(grep -oiE '<style|class=|float' "$out/index.htm" | sort -u | tr '\n' ' ' || true)
            if [ -n "$found" ]; then
                fail "$name email: the page holds $found"
                continue
            fi
        fi
        for engine in $engines; do
            shoot "$engine" "file://$out/shot.htm" "$w" "$h" 1 "$out/$engine.png"
            if why=$(same "$out/$engine.png" "$work/$name-expected.png" "$w" "$h"); then
                pass "$name $layout $engine (${w}x${h}, $boxes)"
            else
                fail "$name $layout $engine: $why (see $out)"
            fi
        done
    done
    # Density 2: the full-size files where the browser draws two pixels per CSS pixel.
    case " $double_names " in *" $name "*) ;; *) continue ;; esac
    convert "$work/$name-expected.png" -filter Lanczos -resize "$((w / 2))x$((h / 2))!" \
        "PNG24:$work/$name-half.png"
    for layout in div table grid email; do
        out="$work/$name-$layout-double"
        slice "$name" "$layout" "$out" --double
        for engine in $engines; do
            # Taller than the page: in windows less than about 150 CSS pixels high,
            # Chromium at scale 2 captures before it has drawn the lower images.
            shoot "$engine" "file://$out/shot.htm" $(((w + 1) / 2)) $(((h + 1) / 2 + 100)) 2 \
                "$out/$engine.png"
            if [ "$engine" = chromium ]; then
                why=$(same "$out/$engine.png" "$work/$name-expected.png" "$w" "$h") &&
                    pass "$name $layout double $engine (${w}x${h} at scale 2)" ||
                    fail "$name $layout double $engine: $why (see $out)"
            else
                why=$(close "$out/$engine.png" "$work/$name-half.png" $((w / 2)) $((h / 2))) &&
                    pass "$name $layout double $engine ($why)" ||
                    fail "$name $layout double $engine: $why (see $out)"
            fi
        done
    done
done

# AVIF slices: lossy, so the picture within a mean difference of 3 levels.
expected worked
out="$work/worked-grid-avif"
slice worked grid "$out" --format avif
if ! ls "$out"/*.avif >/dev/null 2>&1 || ls "$out" | grep -v '^picture\.png$' | grep -qE '\.(jpg|png|gif|bmp|webp)$'; then
    fail "worked grid avif: not every slice is AVIF (see $out)"
fi
for engine in $engines; do
    shoot "$engine" "file://$out/shot.htm" "$w" "$h" 1 "$out/$engine.png"
    why=$(close "$out/$engine.png" "$work/worked-expected.png" "$w" "$h") &&
        pass "worked grid avif $engine ($why)" ||
        fail "worked grid avif $engine: $why (see $out)"
done

# Fluid grids. A copy of the page with a marker under it tells whether the document is
# wider than the window: green when it is not, magenta when it is.
for name in $fluid_names; do
    expected "$name"
    out="$work/$name-fluid"
    slice "$name" grid "$out" --fluid
    if [ "$name" = fluidwide ] && ! ls "$out"/*@half.* >/dev/null 2>&1; then
        fail "$name fluid: no half-size file for the wide areas (see $out)"
    fi
    sed 's|</body>|<script>var m=document.createElement("div");m.style.cssText="position:fixed;left:0;bottom:0;width:8px;height:8px;background:"+(document.documentElement.scrollWidth===innerWidth?"#00ff00":"#ff00ff");document.body.appendChild(m);</script></body>|' \
        "$out/shot.htm" >"$out/probe.htm"
    for engine in $engines; do
        shoot "$engine" "file://$out/shot.htm" "$w" "$h" 1 "$out/$engine-full.png"
        why=$(same "$out/$engine-full.png" "$work/$name-expected.png" "$w" "$h") &&
            pass "$name fluid $engine at ${w}px (pixel for pixel)" ||
            fail "$name fluid $engine at ${w}px: $why (see $out)"
        for width in 320 375 414 768; do
            sh=$((width * h / w))
            convert "$work/$name-expected.png" -filter Lanczos -resize "${width}x${sh}!" \
                "PNG24:$out/expected-$width.png"
            shot="$out/$engine-$width.png"
            shoot "$engine" "file://$out/probe.htm" "$width" $((sh + 20)) 1 "$shot"
            marker=$([ -s "$shot" ] && convert "$shot" -crop "1x1+3+$((sh + 16))" -depth 8 txt:- |
                grep -o '#[0-9A-F]\{6\}' | head -1 || true)
            if [ "$marker" != "#00FF00" ]; then
                fail "$name fluid $engine at ${width}px: the document is wider than the window ($marker)"
                continue
            fi
            why=$(close "$shot" "$out/expected-$width.png" "$width" "$sh") &&
                pass "$name fluid $engine at ${width}px (no sideways scrolling, $why)" ||
                fail "$name fluid $engine at ${width}px: $why (see $out)"
        done
    done
done
# Seams: on a magenta page, a page and the same picture as one image in the same box, shot
# alike, must show as many magenta pixels inside the picture (without its last row and
# column, which the picture's own edge may leave half covered): one more is background
# seen between two slices. Where edges fall between device pixels: a fluid grid with
# columns and rows of 1 to 3 pixels, scaled down, and DIV boxes at a device scale factor
# of 1.25 whose edges fall a quarter and a half pixel past a device pixel.
project seamfluid "0 1 3 333 334 700 703 999" "0 2 3 151 152 402 405 699" \
    "P4_4=1 P4_5=3 P5_5=1 P4_6=2 P8_3=2 P8_4=2" "" "[Colors] Background=16711935" "" wide.png
project seamdiv "0 101 150 153 419" "0 101 150 153 299" "" "" "[Colors] Background=16711935"

# magenta SHOT WIDTH HEIGHT: the pure magenta pixels in the top-left WIDTH × HEIGHT.
magenta() {
    convert "$1" -crop "${2}x${3}+0+0" +repage -fill black +opaque '#ff00ff' \
        -fill white -opaque '#ff00ff' -format '%[fx:round(mean*w*h)]' info:
}

# seams NAME ENGINE PAGE_FOLDER WIDTH HEIGHT SCALE IMAGE_CSS SHOWN_WIDTH SHOWN_HEIGHT LABEL:
# WIDTH × HEIGHT is the window, SHOWN_WIDTH × SHOWN_HEIGHT the picture's size in CSS pixels.
seams() {
    local name=$1 engine=$2 out=$3 w=$4 h=$5 scale=$6 css=$7 label=${10} ref tag pw ph
    tag=$engine-$w-$scale
    ref=$out/ref-$tag.htm
    pw=$(awk -v v="$8" -v s="$scale" 'BEGIN { print int(v * s) - 1 }')
    ph=$(awk -v v="$9" -v s="$scale" 'BEGIN { print int(v * s) - 1 }')
    cp "$work/$name-expected.png" "$out/expected.png"
    printf '<!DOCTYPE html><html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1"><style>body{margin:0;background:#ff00ff}img{display:block;%s}</style></head><body><img src="expected.png"></body></html>' \
        "$css" >"$ref"
    shoot "$engine" "file://$ref" "$w" "$h" "$scale" "$out/ref-$tag.png"
    shoot "$engine" "file://$out/shot.htm" "$w" "$h" "$scale" "$out/seams-$tag.png"
    if [ ! -s "$out/ref-$tag.png" ] || [ ! -s "$out/seams-$tag.png" ]; then
        fail "$label: no screenshot"
        return
    fi
    local page_count ref_count
    page_count=$(magenta "$out/seams-$tag.png" "$pw" "$ph")
    ref_count=$(magenta "$out/ref-$tag.png" "$pw" "$ph")
    if [ "$page_count" -le "$ref_count" ]; then
        pass "$label (no background between slices)"
    else
        fail "$label: $((page_count - ref_count)) pixels of background between slices (see $out)"
    fi
}

expected seamfluid
out="$work/seamfluid-fluid"
slice seamfluid grid "$out" --fluid
# The widths at which each browser's rounding showed background under the thinnest images
# when their height came from their width.
for width in 600 768; do
    seams seamfluid chromium "$out" $width 600 1 "width:100%;max-width:999px;height:auto" \
        $width $((width * 699 / 999)) "seams fluid chromium at ${width}px"
done
if [ -n "$firefox" ]; then
    seams seamfluid firefox "$out" 320 280 1 "width:100%;max-width:999px;height:auto" \
        320 $((320 * 699 / 999)) "seams fluid firefox at 320px"
fi
expected seamdiv
out="$work/seamdiv-div"
slice seamdiv div "$out"
seams seamdiv chromium "$out" 440 320 1.25 "width:419px;height:299px" 419 299 \
    "seams div chromium at scale 1.25"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
