#!/usr/bin/env bash
# Makes the pictures of bench/weight.sh in OUTDIR (default /tmp/tavelin-weight), each
# with a 4 × 4 project beside it, and the bundled sample with its own project:
#   sample.jpg    the bundled sample, 1200 × 800, its own grid (sample-auto.cbc: the
#                 same without the formats its areas set for themselves)
#   photo.png     1920 × 1080, photograph-like: a smooth fractal with grain
#   mockup.png    1440 × 2560, an interface mock-up: flat panels, thin lines, text
#   banner.png    1200 × 628, a banner: gradients and text
#   grain-g1.png, grain-g2.png, grain-p1.png, grain-p2.png
#                 1600 × 1000, photographs with heavy grain, 8 bits a channel: Gaussian
#                 (g) and Poisson (p) noise, light (1) and strong (2)
# The pictures are lossless, so that no earlier JPEG pass decides what keeps their look.
#   bench/weight-pictures.sh [OUTDIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/tavelin-weight}
mkdir -p "$out"
cd "$out"
font=DejaVu-Sans
bold=DejaVu-Sans-Bold

cp "$repo/resources/sample/sample.jpg" "$repo/resources/sample/sample.cbc" .
# The sample's grid with no area keeping a format of its own, for "Automatyczny" on all.
grep -v '^O[0-9]*_[0-9]*=' sample.cbc >sample-auto.cbc

if [ ! -f photo.png ]; then
    convert -size 1920x1080 -seed 11 plasma:fractal -blur 0x4 \
        -attenuate 0.2 +noise Gaussian photo.png
fi

# gaussian NAME ATTENUATION: ImageMagick's Gaussian noise over a plasma fractal.
gaussian() {
    [ -f "$1.png" ] || convert -size 1600x1000 -seed 29 plasma:fractal -attenuate "$2" \
        +noise Gaussian -type TrueColor -depth 8 "$1.png"
}
gaussian grain-g1 0.2
gaussian grain-g2 0.4
# poisson NAME PHOTONS: shot noise, each channel a Poisson count of PHOTONS per level
# (ImageMagick's Poisson noise leaves an 8-bit picture a few hundred colours).
poisson() {
    [ -f "$1.png" ] && return
    convert -size 1600x1000 -seed 7 plasma:fractal -depth 8 "$1-clean.png"
    /usr/bin/python3 -c '
import sys
import numpy as np
from PIL import Image
clean = np.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=np.float64)
photons = float(sys.argv[3])
counts = np.random.default_rng(7).poisson(clean * photons) / photons
Image.fromarray(np.clip(np.rint(counts), 0, 255).astype(np.uint8)).save(sys.argv[2])
' "$1-clean.png" "$1.png" "$2"
    rm -f "$1-clean.png"
}
poisson grain-p1 1
poisson grain-p2 0.25

if [ ! -f mockup.png ]; then
    args=(-size 1440x2560 xc:'#f4f6f8'
        # top bar with a title and menu entries
        -fill '#1f2937' -draw 'rectangle 0,0 1439,119'
        -fill white -font $bold -pointsize 44 -annotate +60+78 'Tavelin Studio'
        -font $font -pointsize 26)
    x=760
    for entry in Produkty Cennik Pomoc Kontakt; do
        args+=(-annotate +$x+72 "$entry")
        x=$((x + 170))
    done
    # side menu with thin separators
    args+=(-fill white -stroke '#d0d5dd' -strokewidth 1 -draw 'rectangle 0,120 359,2559'
        -stroke none -fill '#374151' -pointsize 28)
    for i in $(seq 0 13); do
        y=$((200 + i * 90))
        args+=(-annotate +48+$y "Pozycja menu $((i + 1))"
            -stroke '#e5e7eb' -draw "line 24,$((y + 36)) 335,$((y + 36))" -stroke none)
    done
    args+=(-fill '#2563eb' -draw 'rectangle 24,1480 335,1560' -fill white
        -annotate +80+1532 'Nowy projekt')
    # cards with headings, body text, a thin border and a button
    for row in 0 1 2 3; do
        for col in 0 1; do
            x0=$((400 + col * 520)); y0=$((170 + row * 590))
            x1=$((x0 + 480)); y1=$((y0 + 550))
            args+=(-fill white -stroke '#d0d5dd' -strokewidth 1
                -draw "roundrectangle $x0,$y0 $x1,$y1 10,10" -stroke none
                -fill '#e8eef9' -draw "rectangle $((x0 + 1)),$((y0 + 60)) $((x1 - 1)),$((y0 + 240))"
                -fill '#111827' -font $bold -pointsize 30
                -annotate +$((x0 + 30))+$((y0 + 44)) "Karta $((row * 2 + col + 1))"
                -font $font -pointsize 22 -fill '#4b5563')
            for line in 0 1 2 3 4 5; do
                args+=(-annotate +$((x0 + 30))+$((y0 + 290 + line * 34))
                    "Tekst opisu w wierszu $((line + 1)), krótki i czytelny.")
            done
            args+=(-fill '#10b981' -draw "roundrectangle $((x0 + 30)),$((y1 - 80)) $((x0 + 200)),$((y1 - 30)) 8,8"
                -fill white -annotate +$((x0 + 62))+$((y1 - 46)) 'Otwórz')
        done
    done
    args+=(-fill '#1f2937' -draw 'rectangle 360,2500 1439,2559' -fill '#9ca3af'
        -pointsize 20 -annotate +400+2536 '© Tavelin — stopka strony')
    convert "${args[@]}" mockup.png
fi

if [ ! -f banner.png ]; then
    convert -size 1200x628 gradient:'#ff7a59'-'#6a5acd' -rotate 90 -resize 1200x628! \
        \( -size 1200x628 radial-gradient:'rgba(255,255,255,0.55)'-'rgba(255,255,255,0)' \) \
        -compose over -composite \
        -fill white -font $bold -pointsize 72 -annotate +80+250 'Wyprzedaż zimowa' \
        -font $font -pointsize 34 -annotate +84+320 'Do 50% taniej na wszystkie plakaty' \
        -fill '#1f2937' -draw 'roundrectangle 84,400 384,480 14,14' \
        -fill white -font $bold -pointsize 30 -annotate +132+452 'Kupuję teraz' \
        banner.png
fi

# project NAME PICTURE WIDTH HEIGHT: a 4 × 4 grid over the whole picture.
project() {
    local name=$1 picture=$2 w=$3 h=$4 i
    {
        printf '[File]\r\nFilename=%s\r\n[PPX]\r\nCount=5\r\n' "$picture"
        for i in 0 1 2 3 4; do printf 'X%d=%d\r\n' $((i + 1)) $((i == 4 ? w - 1 : i * w / 4)); done
        printf '[PPY]\r\nCount=5\r\n'
        for i in 0 1 2 3 4; do printf 'Y%d=%d\r\n' $((i + 1)) $((i == 4 ? h - 1 : i * h / 4)); done
    } >"$name.cbc"
}
project photo photo.png 1920 1080
project mockup mockup.png 1440 2560
project banner banner.png 1200 628
for name in grain-g1 grain-g2 grain-p1 grain-p2; do
    project $name $name.png 1600 1000
done
echo "$out"
