#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets into corpus/<target>/ from the test
# fixtures, the hostile pictures and a few small texts. The seeds are kept in the
# repository; run this again after adding fixtures or targets.
#   make_corpora.sh [OUTPUT_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$here/corpus}
rm -rf "$out"
mkdir -p "$out"

# Picture families: the first byte of a seed picks the extension, as in the target.
grep '^[a-z]' "$here/picture-families.txt" | while read -r family extensions; do
    dir="$out/picture_$family"
    mkdir -p "$dir"
    index=0
    for ext in $extensions; do
        for file in "$root"/tests/core/picture/fixtures/*."$ext" \
            "$root"/tests/core/picture/hostile/*."$ext" \
            "$root"/tests/core/picture/fixtures/"$ext"/*."$ext"; do
            [ -f "$file" ] || continue
            [ "$(stat -c %s "$file")" -le 16384 ] || continue
            { printf "\\$(printf %03o "$index")"; cat "$file"; } >"$dir/$ext-$(basename "$file")"
        done
        index=$((index + 1))
    done
done
# A cel of 2 x 1 pixels with a grey ramp palette, for the animator readers.
{
    printf '\x00'  # the extension: cel
    printf '\x19\x91\x02\x00\x01\x00\x00\x00\x00\x00\x08\x00\x02\x00\x00\x00'
    head -c 16 /dev/zero
    for i in $(seq 0 255); do
        v=$(printf %03o $((i % 64)))
        printf "\\$v\\$v\\$v"
    done
    printf '\x05\x30'
} >"$out/picture_animator/cel-ramp.cel"

# Targa grey with alpha, 2 x 2 from the upper right corner, one run across both rows.
printf '\x00\x00\x00\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x02\x00\x10\x38\x82\x40\xff\x00\x20\x00' \
    >"$out/picture_targa/tga-grey-alpha-rle.tga"
# Colour-mapped Targa, 16-bit entries from index 2, 16-bit indices, from the lower right.
printf '\x00\x00\x01\x01\x02\x00\x02\x00\x10\x00\x00\x00\x00\x02\x00\x01\x00\x10\x10\x00\x7c\x1f\x00\x02\x00\x03\x00' \
    >"$out/picture_targa/tga-mapped16.tga"

mkdir -p "$out/project" "$out/inifile" "$out/konfiguracja" "$out/text" "$out/serverscript"
cp "$root/resources/sample/sample.cbc" "$out/project/sample.cbc"
printf '[File]\r\nFilename=p.png\r\nDir=/srv/www/index.htm\r\n[PPX]\r\nCount=3\r\nX1=0\r\nX2=30\r\nX3=59\r\n[PPY]\r\nCount=3\r\nY1=0\r\nY2=20\r\nY3=39\r\n[PPZ]\r\nP2_2=1\r\nP3_3=2\r\n[PPW]\r\nF2_1=naglowek\r\nO2_1=1\r\nC3_2=255\r\nD3_2=1\r\n[Colors]\r\nBackground=16777215\r\nLine=0\r\nSelLine=255\r\n[Options]\r\nFormat=2\r\nCellWidth=0\r\nCellVAlign=1\r\nImgWidth=0\r\n' \
    >"$out/project/merged.cbc"

printf '\xef\xbb\xbf; ustawienia\r\n[Quendivora]\r\nProfil=Quendivora\r\n[MRU_Tavelin]\r\nMRU1=/home/ala/zdjęcie.jpg\r\nMRU2=C:\\Obrazy\\a.png\r\n\r\n[TavelinToolbars]\r\ntbMenu_Panel=tbGlownyPanel\r\ntbMenu_Visible=1\r\ntbMenu_Floating=0\r\ntbMenu_Pos=0\r\ntbMenu_Row=1\r\ntbMenu_Left=0\r\ntbMenu_Top=0\r\ntbMenu_Width=300\r\ntbMenu_Height=22\r\ntbMenu_FLeft=10\r\ntbMenu_FTop=10\r\ntbMenu_FWidth=200\r\ntbMenu_VisibleClick=0\r\n' \
    >"$out/inifile/config.ini"

printf '[Tavelin]\r\nLewa=10\r\n; x\r\n#y\r\n\r\n  Gora=20  \r\nJPEGJakosc=12a\r\n[Inny_Program]\r\nklucz=wartość\r\nbez znaku równości\r\n' \
    >"$out/konfiguracja/config.ini"

printf '\x05a$$b$' >"$out/text/dollars"
printf '\x0aZa\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 G\xc4\x98\xc5\x9aL\xc4\x84 ja\xc5\xba\xc5\x84' >"$out/text/polish"
printf '\x02::Za\xbf\xf3\xb3\xe6::' >"$out/text/windows-1250"

printf 'I Dost\xc4\x99pna jest nowa wersja.\r\nX https://example.com/pobierz\r\nO https://example.com/info$Nowo\xc5\x9bci$2$true$10$5$-1$-1$600$400\nE exit('"'"'no'"'"');\r\nQ nieznane\r\n' \
    >"$out/serverscript/reply.txt"
