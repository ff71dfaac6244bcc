#!/usr/bin/env bash
# Writes the picture-reader fixtures: two small reference pictures as binary PPM and the
# same pictures in every format that ImageMagick or GraphicsMagick can write here.
# The tests compare each decoded file with its reference. Run it again after changing
# a reference; the files are kept in the repository so the tests need neither tool.
set -euo pipefail
out=${1:-$(dirname "$0")/fixtures}
mkdir -p "$out"
cd "$out"
im=$(command -v convert-im6.q16 || command -v convert)
nodate="-define png:exclude-chunks=date,time" # the same files on every run

# colour.ppm: 48 x 32, every pixel different. palette.ppm: 12 x 8 blocks of 4 x 4,
# 96 colours, for the formats that hold a palette.
awk 'BEGIN { print "P3\n48 32\n255";
  for (y = 0; y < 32; y++) for (x = 0; x < 48; x++)
    printf "%d %d %d\n", x * 5, y * 8, (x * 7 + y * 3) % 256 }' >colour.txt
awk 'BEGIN { print "P3\n48 32\n255";
  for (y = 0; y < 32; y++) for (x = 0; x < 48; x++)
    printf "%d %d %d\n", int(x / 4) * 21, int(y / 4) * 33, 255 - int(x / 4) * 9 }' >palette.txt
"$im" colour.txt colour.ppm
"$im" palette.txt palette.ppm
rm colour.txt palette.txt

# Lossless, full colour.
"$im" colour.ppm -quality 100 $nodate colour.png
"$im" colour.ppm $nodate PNG48:colour16.png
"$im" colour.ppm -interlace PNG $nodate colour-interlaced.png
"$im" colour.ppm BMP3:colour.bmp
"$im" colour.ppm -compress None colour.tif
"$im" colour.ppm -compress LZW colour-lzw.tif
# ImageMagick 6 writes TGA rows top-down under a bottom-up mark, so its run-length file
# is made from the picture upside down; GraphicsMagick writes no run-length TGA.
gm convert colour.ppm colour.tga
"$im" colour.ppm -flip -compress RLE colour-rle.tga
"$im" colour.ppm colour.sgi
"$im" colour.ppm colour.psd
"$im" colour.ppm -compress None colour-raw.psd
"$im" colour.ppm -depth 16 colour16.psd
"$im" palette.ppm -type Palette palette.psd
"$im" palette.ppm -colorspace Gray palette-grey.psd
"$im" colour.ppm -colorspace CMYK colour-cmyk.psd
"$im" colour.ppm colour.pcx
# JPEG: compared within a tolerance.
"$im" colour.ppm -quality 95 colour.jpg
"$im" colour.ppm -quality 95 -interlace JPEG colour-progressive.jpg
"$im" colour.ppm -quality 95 -colorspace Gray colour-grey.jpg
"$im" colour.ppm -quality 95 -colorspace CMYK colour-cmyk.jpg

# Palette.
"$im" palette.ppm palette.gif
"$im" palette.ppm -type Palette -compress None BMP3:palette8.bmp
"$im" palette.ppm -type Palette -compress RLE BMP3:palette-rle8.bmp
"$im" palette.ppm -type Palette BMP2:palette-os2.bmp
"$im" palette.ppm -type Palette palette8.pcx
"$im" palette.ppm -type Palette $nodate palette8.png
"$im" palette.ppm -type Palette palette.ico
gm convert palette.ppm -type Palette palette.tga
"$im" palette.ppm -colorspace Gray palette-grey.pgm

# Black and white: a fax page and a bitmap.
"$im" palette.ppm -threshold 50% -type Bilevel bilevel.pbm
"$im" bilevel.pbm -compress Fax bilevel-g3.tif
"$im" bilevel.pbm -compress Group4 bilevel-g4.tif
cp bilevel-g3.tif bilevel-g3.fax
"$im" bilevel.pbm FAX:bilevel-raw.fax

# Transparency: 8 x 4, columns of alpha 255, 128 and 0 over red, green, blue and white.
# Decoded over white.
awk 'BEGIN { print "# ImageMagick pixel enumeration: 8,4,255,srgba";
  split("255 0 0|0 255 0|0 0 255|255 255 255", colour, "|");
  split("255 255 128 128 0 0 255 128", alpha, " ");
  for (y = 0; y < 4; y++) for (x = 0; x < 8; x++) {
    split(colour[y + 1], c, " ");
    printf "%d,%d: (%d,%d,%d,%d)\n", x, y, c[1], c[2], c[3], alpha[x + 1] } }' >alpha.txt
"$im" txt:alpha.txt $nodate alpha.png
"$im" txt:alpha.txt $nodate PNG32:alpha-rgba.png
"$im" txt:alpha.txt $nodate PNG64:alpha16.png
"$im" txt:alpha.txt alpha.tif
"$im" txt:alpha.txt alpha.psd
"$im" txt:alpha.txt -background none alpha.ico
# Grey with alpha: rows of grey 0, 64, 160 and 255 under the same columns of alpha.
awk 'BEGIN { print "# ImageMagick pixel enumeration: 8,4,255,graya";
  split("0 64 160 255", grey, " ");
  split("255 255 128 128 0 0 255 128", alpha, " ");
  for (y = 0; y < 4; y++) for (x = 0; x < 8; x++)
    printf "%d,%d: (%d,%d)\n", x, y, grey[y + 1], alpha[x + 1] }' >alpha-grey.txt
"$im" txt:alpha-grey.txt -type GrayscaleAlpha alpha-grey.tif
"$im" txt:alpha-grey.txt -type GrayscaleAlpha -interlace plane alpha-grey-planar.tif
rm alpha-grey.txt
"$im" txt:alpha.txt -channel A -threshold 50% +channel alpha.gif
rm alpha.txt
gm convert alpha.png alpha.tga

# Seeds for the fuzz targets of the newer formats, by the formats' own encoders (the
# tests make their own files at run time).
"$im" alpha-rgba.png -define png:exclude-chunk=gAMA,cHRM,bKGD,date,time plain-alpha.png
cwebp -quiet -q 50 plain-alpha.png -o alpha.webp
cwebp -quiet -lossless plain-alpha.png -o alpha-lossless.webp
avifenc -s 10 plain-alpha.png alpha.avif >/dev/null
heif-enc -q 30 plain-alpha.png -o alpha.heic >/dev/null
cjxl plain-alpha.png alpha.jxl -d 1 >/dev/null 2>&1
cjxl plain-alpha.png alpha-lossless.jxl -d 0 >/dev/null 2>&1
rm plain-alpha.png
