#!/usr/bin/env bash
# Draws the bundled sample picture (a landscape of our own: sky with clouds, a sun and two
# hills) with ImageMagick, into resources/sample/sample.jpg.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 1200x800 gradient:'#3a6ea5'-'#f3d9b1' sky.png
convert -size 1200x800 -seed 7 plasma:fractal -blur 0x6 -colorspace gray -auto-level clouds.png
convert sky.png \( clouds.png -level 40%,100% \) -compose screen -composite skyc.png
convert -size 1200x800 xc:none -fill '#2f5d3a' \
    -draw "path 'M 0,560 C 200,470 380,520 560,500 C 760,470 900,420 1200,520 L 1200,800 L 0,800 Z'" hill1.png
convert -size 1200x800 xc:none -fill '#1f3f27' \
    -draw "path 'M 0,650 C 250,600 500,700 760,640 C 950,600 1080,620 1200,600 L 1200,800 L 0,800 Z'" hill2.png
convert -size 1200x800 -seed 3 plasma:fractal -blur 0x1 -colorspace gray -auto-level tex.png
convert skyc.png hill1.png -composite hill2.png -composite \( tex.png \) -compose softlight \
    -composite -fill '#fff6d0' -draw "circle 930,180 930,225" -blur 0x0.6 -quality 92 sample.jpg
cd - >/dev/null
cp "$work/sample.jpg" resources/sample/sample.jpg
