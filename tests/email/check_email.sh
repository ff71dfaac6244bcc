#!/usr/bin/env bash
# E-mail pages as mail clients take them:
# - caniemail's data (check_email.mjs): no HTML or CSS feature that Apple Mail, Gmail,
#   Outlook, Yahoo, Samsung Email or Thunderbird does not support, and only image formats
#   all of them show, on every e-mail page written here (density 1 and 2, fluid, auto);
# - headless Chromium with images blocked: each image cell shows its area's mean colour;
# - fluid pages at 320, 375 and 414 CSS pixels: no sideways scrolling, and the picture
#   scaled to that width within a mean difference of 3 levels;
# - the .eml of --eml: Python's email library reads it without defects, every cid: of its
#   HTML has its part, and the HTML with its parts shown in Chromium is the picture.
#   check_email.sh TAVELIN_SLICE WORK_FOLDER
set -euo pipefail
source "$(dirname "$0")/../lib/write_project.sh"
slice=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
if [ ! -d "$here/node_modules/@jsx-email/doiuse-email" ] || [ ! -d "$here/node_modules/caniemail" ]; then
    echo "caniemail's packages are not installed in $here (scripts/setup.sh installs them)" >&2
    exit 1
fi
chromium=$(command -v chromium || command -v chromium-browser)

passed=0
failures=0
pass() { echo "ok   $*"; passed=$((passed + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

convert -size 420x300 -seed 5 plasma:fractal -blur 0x1 "PNG24:$work/picture.png"
convert -size 1000x700 -seed 7 plasma:fractal -blur 0x1 "PNG24:$work/wide.png"

# project NAME PICTURE "X..." "Y..." "P-keys" "W-keys": as the browser check writes them.
project() {
    write_project "$work/$1.cbc" "$2" "$3" "$4" "$5" "$6"
}
# Merged blocks, a linked area with an alternative text.
project blocks picture.png "0 60 150 240 330 419" "0 40 110 180 250 299" \
    "P2_2=2 P2_3=2 P3_3=3 P4_3=2 P3_4=1 P5_2=1 P6_4=2 P3_5=2" \
    "Link2_1=https://example.com/a Alt2_1=Góry Link3_2=https://example.com/b"
# Fluid: a merged block over two rows and columns, odd lengths, a column 1 pixel wide.
project fluid wide.png "0 333 600 601 871 999" "0 151 402 699" "P2_3=3 P3_3=2 P2_4=1 P4_2=2" ""

shoot() { # URL WIDTH HEIGHT OUT [CHROMIUM OPTIONS...]
    local url=$1 w=$2 h=$3 out=$4 profile
    shift 4
    profile=$(mktemp -d)
    rm -f "$out"
    "$chromium" --headless --no-sandbox --disable-gpu --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --hide-scrollbars --force-device-scale-factor=1 --force-color-profile=srgb \
        --user-data-dir="$profile" --window-size="$w,$h" "$@" \
        --screenshot="$out" "$url" >/dev/null 2>&1 || true
    rm -rf "$profile"
}
pixel() { # SHOT X Y: "#RRGGBB"
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}
mean_of() { # PICTURE W H X Y: the mean colour of that region, "#RRGGBB"
    convert "$1" -crop "${2}x${3}+${4}+${5}" +repage -scale 1x1\! -depth 8 txt:- |
        grep -o '#[0-9A-F]\{6\}' | head -1
}
near() { # two "#RRGGBB" within 2 levels a channel (the mean rounds; the scale filter too)
    python3 -c "import sys; a,b=sys.argv[1][1:],sys.argv[2][1:]; sys.exit(0 if all(abs(int(a[i:i+2],16)-int(b[i:i+2],16))<=2 for i in (0,2,4)) else 1)" "$1" "$2"
}

pages=()
make_page() { # NAME FOLDER OPTIONS...
    local name=$1 out=$2
    shift 2
    mkdir -p "$out"
    cp "$work/$name.cbc" "$work/picture.png" "$work/wide.png" "$out/"
    "$slice" "$out/$name.cbc" --layout email --page "$out/index.htm" --title "Lato w górach" "$@" \
        >"$out/summary.txt"
    pages+=("$out/index.htm")
}
make_page blocks "$work/blocks" --eml "$work/blocks/message.eml"
make_page blocks "$work/blocks-double" --double
make_page blocks "$work/blocks-auto" --format auto
make_page blocks "$work/blocks-hosted" --image-base https://cdn.example.com/m/ --eml "$work/blocks-hosted/message.eml"
make_page fluid "$work/fluid" --fluid
make_page fluid "$work/fluid-double" --fluid --double

# caniemail's data over every page written.
if node "$here/check_email.mjs" "${pages[@]}"; then
    pass "caniemail: ${#pages[@]} e-mail pages use what every client supports"
else
    fail "caniemail: see above"
fi
grep -q 'HTML [0-9]* bytes, images [0-9]* bytes' "$work/blocks/summary.txt" &&
    pass "the summary gives the HTML's and the images' bytes" ||
    fail "the summary lacks the HTML's and the images' bytes: $(cat "$work/blocks/summary.txt")"

# Images blocked: Chromium gives each image cell's box, and at its middle (away from an
# alternative text and the frame Chromium draws for a blocked image) the shot must show
# the mean colour of the area's slice.
out=$work/blocks
shoot "file://$out/index.htm" 419 299 "$out/blocked.png" --blink-settings=imagesEnabled=false
sed 's|</body>|<script>var t="";for(const i of document.images){const r=i.closest("td").getBoundingClientRect(),o=i.closest("table").getBoundingClientRect();t+=[r.left-o.left,r.top-o.top,r.width,r.height,i.getAttribute("src")].join(" ")+"\\n";}var p=document.createElement("pre");p.id="boxes";p.textContent=t;document.body.appendChild(p);</script></body>|' \
    "$out/index.htm" >"$out/boxes.htm"
"$chromium" --headless --no-sandbox --disable-gpu --window-size=419,299 \
    --blink-settings=imagesEnabled=false --dump-dom "file://$out/boxes.htm" 2>/dev/null |
    python3 -c 'import re, sys; m = re.search(r"<pre id=\"boxes\">(.*?)</pre>", sys.stdin.read(), re.S); print(m.group(1) if m else "")' \
        >"$out/boxes.txt"
blocked_bad=""
blocked_count=0
while read -r x y w h src; do
    [ -n "$src" ] || continue
    x=${x%.*} y=${y%.*} w=${w%.*} h=${h%.*}
    want=$(convert "$out/$src" -scale 1x1\! -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1)
    got=$(pixel "$out/blocked.png" $((x + w / 2)) $((y + h / 2)))
    near "$want" "$got" || blocked_bad="$blocked_bad $src shows $got, its mean is $want;"
    blocked_count=$((blocked_count + 1))
done <"$out/boxes.txt"
if [ -z "$blocked_bad" ] && [ "$blocked_count" -gt 0 ]; then
    pass "images blocked: each of $blocked_count image cells shows its area's mean colour"
else
    fail "images blocked:${blocked_bad:- no image boxes} (see $out)"
fi

# Fluid pages on telephones.
out=$work/fluid
sed 's|</body>|<script>var m=document.createElement("div");m.style.cssText="position:fixed;left:0;bottom:0;width:8px;height:8px;background:"+(document.documentElement.scrollWidth===innerWidth?"#00ff00":"#ff00ff");document.body.appendChild(m);</script></body>|' \
    "$out/index.htm" >"$out/probe.htm"
for width in 320 375 414; do
    sh=$((width * 699 / 999))
    convert "$work/wide.png" -crop 999x699+0+0 +repage -filter Lanczos -resize "${width}x${sh}!" \
        "PNG24:$out/expected-$width.png"
    shot=$out/shot-$width.png
    shoot "file://$out/probe.htm" "$width" $((sh + 20)) "$shot"
    marker=$(pixel "$shot" 3 $((sh + 16)) || true)
    if [ "$marker" != "#00FF00" ]; then
        fail "fluid at ${width}px: the document is wider than the window ($marker)"
        continue
    fi
    convert "$shot" -crop "${width}x${sh}+0+0" +repage "PNG24:$shot.cropped.png"
    mean=$(compare -metric MAE "$shot.cropped.png" "$out/expected-$width.png" null: 2>&1 |
        sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' || true)
    if awk -v m="${mean:-1}" 'BEGIN { exit !(m * 255 < 3) }'; then
        pass "fluid at ${width}px: no sideways scrolling, mean difference $(awk -v m="$mean" 'BEGIN { printf "%.2f", m * 255 }')"
    else
        fail "fluid at ${width}px: mean difference $(awk -v m="${mean:-1}" 'BEGIN { printf "%.2f", m * 255 }') levels (see $out)"
    fi
done

# The message: read back, its cid: parts, and what it shows.
if python3 "$here/read_eml.py" "$work/blocks/message.eml" "$work/eml" >"$work/eml.txt" 2>&1; then
    pass "message: $(cat "$work/eml.txt")"
    convert "$work/picture.png" -crop 419x299+0+0 +repage "PNG24:$work/eml/expected.png"
    shoot "file://$work/eml/index.htm" 419 299 "$work/eml/shot.png"
    convert "$work/eml/shot.png" -crop 419x299+0+0 +repage "PNG24:$work/eml/shot-cropped.png"
    diff=$(compare -metric AE "$work/eml/shot-cropped.png" "$work/eml/expected.png" null: 2>&1 || true)
    [ "$diff" = 0 ] && pass "message: its HTML with its parts shows the picture pixel for pixel" ||
        fail "message: $diff pixels differ from the picture (see $work/eml)"
else
    fail "message: $(cat "$work/eml.txt")"
fi
if python3 "$here/read_eml.py" "$work/blocks-hosted/message.eml" "$work/eml-hosted" --hosted \
    >"$work/eml-hosted.txt" 2>&1; then
    pass "message with an image address: $(cat "$work/eml-hosted.txt")"
else
    fail "message with an image address: $(cat "$work/eml-hosted.txt")"
fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
