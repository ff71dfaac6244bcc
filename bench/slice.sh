#!/usr/bin/env bash
# Slices a photo-like 6000 × 4000 JPEG into a 10 × 10 grid of quality-100 JPEG slices with
# tavelin-slice, and in the same run does the same work with ImageMagick, libvips' tiler
# and a minimal C program (the floor: one decode, 100 encodes on two threads). Then the
# same grid as lossy WebP slices at quality 90, beside ImageMagick and libvips writing
# WebP at the same quality. Prints wall time and peak memory of each, and the ratios.
#   bench/slice.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d /tmp/tavelin-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

if [ ! -f /tmp/tavelin-bench-big.jpg ]; then
    echo "making the 6000 × 4000 picture (once)..."
    convert -size 6000x4000 -seed 7 plasma:fractal -quality 92 /tmp/tavelin-bench-big.jpg
fi
cp /tmp/tavelin-bench-big.jpg "$work/big.jpg"

{
    printf '[File]\r\nFilename=big.jpg\r\n[PPX]\r\nCount=11\r\n'
    for i in $(seq 0 10); do x=$((i * 600)); [ $i -eq 10 ] && x=5999; printf 'X%d=%d\r\n' $((i + 1)) $x; done
    printf '[PPY]\r\nCount=11\r\n'
    for i in $(seq 0 10); do y=$((i * 400)); [ $i -eq 10 ] && y=3999; printf 'Y%d=%d\r\n' $((i + 1)) $y; done
    printf '[Options]\r\nFormat=0\r\n'
} >"$work/big.cbc"
sed 's/^Format=0/Format=4/' "$work/big.cbc" >"$work/big-webp.cbc"

# run NAME COMMAND...: best wall time of three runs, and the peak memory of the best.
declare -A seconds memory
run() {
    local name=$1 best="" bestmem="" t m i
    shift
    for i in 1 2 3; do
        rm -rf "$work/out" && mkdir -p "$work/out"
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1
        read -r t m <"$work/time"
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then
            best=$t
            bestmem=$m
        fi
    done
    seconds[$name]=$best
    memory[$name]=$bestmem
    printf '%-17s %7.3f s  %8.1f MiB peak\n' "$name" "$best" "$(awk -v m="$bestmem" 'BEGIN{print m/1024}')"
}

echo "slicing 6000 × 4000 into 10 × 10 JPEG slices at quality 100 ($(nproc) cores)"
run tavelin "$build/src/cli/tavelin-slice" "$work/big.cbc" --page "$work/out/index.htm"
run floor "$build/bench/slice_floor" "$work/big.jpg" "$work/out" 10 10
run imagemagick convert "$work/big.jpg" -crop 10x10@ +repage -quality 100 "$work/out/tile_%d.jpg"
if command -v vips >/dev/null; then
    run vips vips dzsave "$work/big.jpg" "$work/out/tiles" --tile-size 600 --overlap 0 \
        --depth one --suffix '.jpg[Q=100]'
fi

ratio() { awk -v a="${seconds[$1]}" -v b="${seconds[$2]}" 'BEGIN{printf "%.2f", a/b}'; }
echo
echo "ImageMagick / tavelin: $(ratio imagemagick tavelin) × (target ≥ 4)"
[ -n "${seconds[vips]:-}" ] && echo "vips / tavelin:        $(ratio vips tavelin) × (target > 1)"
echo "tavelin / floor:       $(ratio tavelin floor) × (target ≤ 1.25)"
echo "tavelin peak memory / decoded picture: $(awk -v m="${memory[tavelin]}" 'BEGIN{printf "%.2f", m*1024/(6000*4000*4)}') × (target < 1.5)"

echo
echo "the same grid as WebP slices at quality 90"
run tavelin-webp "$build/src/cli/tavelin-slice" "$work/big-webp.cbc" --page "$work/out/index.htm"
run imagemagick-webp convert "$work/big.jpg" -crop 10x10@ +repage -quality 90 "$work/out/tile_%d.webp"
if command -v vips >/dev/null; then
    run vips-webp vips dzsave "$work/big.jpg" "$work/out/tiles" --tile-size 600 --overlap 0 \
        --depth one --suffix '.webp[Q=90]'
fi
echo
echo "ImageMagick / tavelin (WebP): $(ratio imagemagick-webp tavelin-webp) ×"
[ -n "${seconds[vips-webp]:-}" ] && echo "vips / tavelin (WebP):        $(ratio vips-webp tavelin-webp) ×"
echo "tavelin WebP / tavelin JPEG:   $(ratio tavelin-webp tavelin) ×"
