#!/usr/bin/env bash
# Slicing benchmarks against peers, each peer in the same run, with wall time and peak
# memory (best of RUNS runs, default 3) and every ratio printed:
#  1. a photo-like 6000 × 4000 JPEG into a 10 × 10 grid of quality-100 JPEG slices, against
#     ImageMagick, libvips' tiler, djpeg's decode alone (the limit on many cores: one
#     baseline JPEG decodes on one thread) and a minimal C program (the floor: one decode,
#     then 100 encodes on two threads);
#  2. a 20000 × 20000 JPEG (1.5 GiB decoded) into 10 × 10 quality-100 JPEG slices, against
#     libvips' tiler, djpeg's decode alone, the floor, that decode plus the floor's
#     encodes, and ImageMagick when asked;
#  3. the 6000 × 4000 picture as PNG into 10 × 10 PNG slices, against libvips' tiler;
#  4. the 6000 × 4000 JPEG into 10 × 10 lossy WebP slices at quality 90, against
#     ImageMagick and libvips' tiler writing WebP at the same quality.
# Each figure also comes as CPU time (user + system), which a machine loaded by other work
# disturbs less than wall time. The pictures are made once and kept in /tmp.
# Every command runs on the same cores: CORES=N pins them all (taskset) to the first N
# cores, so that one machine gives the figures of smaller ones; our processor use (CPU time
# over wall time) shows how much of them we keep busy. Before each run the output of the
# last is removed and the file system flushed, so that no run pays for another's files.
#   bench/slice.sh [BUILD_FOLDER]   (default: build)
#   SECTIONS="3" bench/slice.sh      runs only the sections named (default: 1 2 3 4)
#   CORES=4 bench/slice.sh           on cores 0-3 only (default: every core)
#   HUGE_IMAGEMAGICK=1 bench/slice.sh  ImageMagick on the 20000 × 20000 picture too
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
sections=" ${SECTIONS:-1 2 3 4} "
pin=()
cores=$(nproc)
if [ -n "${CORES:-}" ]; then
    pin=(taskset -c "0-$((CORES - 1))")
    cores=$CORES
fi
section() { [[ $sections == *" $1 "* ]]; }
work=$(mktemp -d /tmp/tavelin-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The real ImageMagick binary: a wrapper script in front of it would be timed too.
im=$(command -v convert-im6.q16 || command -v convert)

big=$(bash bench/big-picture.sh)
bigpng=/tmp/tavelin-bench-big.png
huge=/tmp/tavelin-bench-huge.jpg
if [ ! -f $bigpng ]; then
    echo "making the 6000 × 4000 PNG (once)..."
    vips copy $big $bigpng
fi
if [ ! -f $huge ] && section 2; then
    echo "making the 20000 × 20000 picture (once)..."
    vips replicate $big "$work/huge.v" 4 5
    vips extract_area "$work/huge.v" "$huge[Q=92]" 0 0 20000 20000
    rm -f "$work/huge.v"
fi
cp $big "$work/big.jpg"
cp $bigpng "$work/big.png"
ln -s $huge "$work/huge.jpg" # missing when section 2 is not run

# project NAME PICTURE WIDTH HEIGHT FORMAT: a 10 × 10 grid over the whole picture.
project() {
    local name=$1 picture=$2 w=$3 h=$4 format=$5 i
    {
        printf '[File]\r\nFilename=%s\r\n[PPX]\r\nCount=11\r\n' "$picture"
        for i in $(seq 0 10); do printf 'X%d=%d\r\n' $((i + 1)) $((i == 10 ? w - 1 : i * w / 10)); done
        printf '[PPY]\r\nCount=11\r\n'
        for i in $(seq 0 10); do printf 'Y%d=%d\r\n' $((i + 1)) $((i == 10 ? h - 1 : i * h / 10)); done
        printf '[Options]\r\nFormat=%d\r\n' "$format"
    } >"$work/$name.cbc"
}
project big big.jpg 6000 4000 0
project huge huge.jpg 20000 20000 0
project bigpng big.png 6000 4000 1
project bigwebp big.jpg 6000 4000 4

# run NAME COMMAND...: best wall time of the runs, the peak memory and CPU time of that
# run, and its stderr in $work/NAME.err.
declare -A seconds memory cpu
run() {
    local name=$1 best="" bestmem="" bestcpu="" t m u s i
    shift
    for i in $(seq "$runs"); do
        rm -rf "$work/out" && mkdir -p "$work/out" && sync
        /usr/bin/time -f "%e %M %U %S" -o "$work/time" "${pin[@]}" "$@" >/dev/null 2>"$work/err" || {
            echo "$name failed:" && cat "$work/err" && exit 1
        }
        read -r t m u s <"$work/time"
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then
            best=$t
            bestmem=$m
            bestcpu=$(awk -v u="$u" -v s="$s" 'BEGIN{print u + s}')
            cp "$work/err" "$work/$name.err"
        fi
    done
    rm -rf "$work/out"
    seconds[$name]=$best
    memory[$name]=$bestmem
    cpu[$name]=$bestcpu
    printf '  %-16s %7.3f s  (CPU %7.3f s, %4.0f %% busy)  %8.1f MiB peak\n' "$name" "$best" \
        "$bestcpu" "$(awk -v c="$bestcpu" -v t="$best" 'BEGIN{print (t > 0) ? 100 * c / t : 0}')" \
        "$(awk -v m="$bestmem" 'BEGIN{print m/1024}')"
}
# wall-time ratio alone
wall() { awk -v a="${seconds[$1]}" -v b="${seconds[$2]}" 'BEGIN{printf "%.2f ×", a/b}'; }
# wall-time ratio, with the CPU-time ratio after it
ratio() {
    awk -v a="${seconds[$1]}" -v b="${seconds[$2]}" -v c="${cpu[$1]}" -v d="${cpu[$2]}" \
        'BEGIN{printf "%.2f × (CPU %.2f ×)", a/b, c/d}'
}
memratio() { awk -v a="${memory[$1]}" -v b="${memory[$2]}" 'BEGIN{printf "%.2f", a/b}'; }
# decoded MiB of a picture of W × H, and a peak's share of it
share() { awk -v m="${memory[$1]}" -v w="$2" -v h="$3" 'BEGIN{printf "%.2f", m*1024/(w*h*4)}'; }
slice=$build/src/cli/tavelin-slice
floor=$build/bench/slice_floor
have_vips=$(command -v vips >/dev/null && echo 1 || echo "")

if section 1; then
    echo "1. 6000 × 4000 JPEG into 10 × 10 JPEG slices at quality 100 ($cores cores)"
    run tavelin "$slice" "$work/big.cbc" --page "$work/out/index.htm"
    run djpeg djpeg -outfile /dev/null "$work/big.jpg"
    run floor "$floor" "$work/big.jpg" "$work/out" 10 10
    run imagemagick "$im" "$work/big.jpg" -crop 10x10@ +repage -quality 100 "$work/out/tile_%d.jpg"
    [ -n "$have_vips" ] && run vips vips dzsave "$work/big.jpg" "$work/out/tiles" --tile-size 600 \
        --overlap 0 --depth one --suffix '.jpg[Q=100]'
    echo "  ImageMagick / tavelin: $(ratio imagemagick tavelin)"
    [ -n "$have_vips" ] && echo "  vips / tavelin:        $(ratio vips tavelin) (target ≥ 1.5)"
    echo "  tavelin / floor:       $(ratio tavelin floor) (target ≤ 0.85)"
    echo "  tavelin / djpeg alone: $(wall tavelin djpeg) (target ≤ 1.2 on 8 or more cores)"
    echo "  tavelin peak memory / decoded picture: $(share tavelin 6000 4000) × (target ≤ 0.35)"
    echo
fi

if section 2; then
    echo "2. 20000 × 20000 JPEG into 10 × 10 JPEG slices at quality 100 ($cores cores)"
    run tavelin-huge "$slice" "$work/huge.cbc" --page "$work/out/index.htm"
    run djpeg-huge djpeg -outfile /dev/null "$work/huge.jpg"
    run floor-huge "$floor" "$work/huge.jpg" "$work/out" 10 10
    [ -n "$have_vips" ] && run vips-huge vips dzsave "$work/huge.jpg" "$work/out/tiles" \
        --tile-size 2000 --overlap 0 --depth one --suffix '.jpg[Q=100]'
    # ImageMagick holds the picture whole at 16 bits a channel (3 GiB): only when asked.
    [ -n "${HUGE_IMAGEMAGICK:-}" ] && run imagemagick-huge "$im" "$work/huge.jpg" -crop 10x10@ \
        +repage -quality 100 "$work/out/tile_%d.jpg"
    # The floor's encodes on two threads: the decode on one core plus the encodes on the second.
    encodes=$(awk '{print $5}' "$work/floor-huge.err")
    limit=$(awk -v d="${seconds[djpeg-huge]}" -v e="$encodes" 'BEGIN{print d + e}')
    echo "  djpeg decode + floor's encodes: ${seconds[djpeg-huge]} s + $encodes s = $limit s"
    echo "  tavelin / (djpeg + encodes): $(awk -v a="${seconds[tavelin-huge]}" -v b="$limit" 'BEGIN{printf "%.2f", a/b}') × (target ≤ 1.3)"
    echo "  tavelin / djpeg alone:       $(wall tavelin-huge djpeg-huge) (target ≤ 1.2 on 8 or more cores)"
    echo "  tavelin peak memory: $(awk -v m="${memory[tavelin-huge]}" 'BEGIN{printf "%.0f", m/1024}') MiB (target < 400), $(share tavelin-huge 20000 20000) × the decoded picture"
    echo "  tavelin / floor:     $(ratio tavelin-huge floor-huge), peak memory $(memratio tavelin-huge floor-huge) ×"
    [ -n "${HUGE_IMAGEMAGICK:-}" ] && echo "  ImageMagick / tavelin: $(ratio imagemagick-huge tavelin-huge)"
    if [ -n "$have_vips" ]; then
        echo "  vips / tavelin:      time $(ratio vips-huge tavelin-huge) (target ≥ 1.5), peak memory $(memratio vips-huge tavelin-huge) ×"
    fi
    echo
fi

# The slices' bytes when libpng wrote them with its default filters and level, before our
# own PNG encoder: 34,437,228 bytes for the 100 slices of the picture with this MD5 sum.
pngbefore=34437228
pngpicture=1eeb67c69b65eb890314c75337deb447
if [ -n "$have_vips" ] && section 3; then
    echo "3. 6000 × 4000 PNG into 10 × 10 PNG slices"
    run tavelin-png "$slice" "$work/bigpng.cbc" --page "$work/out/index.htm"
    run vips-png vips dzsave "$work/big.png" "$work/out/tiles" --tile-size 600 --overlap 0 \
        --depth one --suffix .png
    echo "  vips / tavelin: $(ratio vips-png tavelin-png) (target ≥ 1)"
    echo "  tavelin peak memory / decoded picture: $(share tavelin-png 6000 4000) ×"
    mkdir -p "$work/png"
    "$slice" "$work/bigpng.cbc" --page "$work/png/index.htm" >/dev/null
    ours=$(find "$work/png" -name '*.png' -printf '%s\n' | awk '{s += $1} END {print s}')
    vips dzsave "$work/big.png" "$work/png/tiles" --tile-size 600 --overlap 0 --depth one --suffix .png
    theirs=$(find "$work/png/tiles_files" -name '*.png' -printf '%s\n' | awk '{s += $1} END {print s}')
    if [ "$(md5sum <"$work/big.png" | cut -d' ' -f1)" = $pngpicture ]; then
        before="$(awk -v a="$ours" -v b=$pngbefore 'BEGIN{printf "%.3f", a/b}') × the $pngbefore bytes of libpng's defaults (target ≤ 1.05)"
    else
        before="another picture than the one measured with libpng's defaults"
    fi
    echo "  tavelin slices: $ours bytes, $before; libvips' tiles: $theirs bytes"
    echo
fi

if section 4; then
    echo "4. 6000 × 4000 JPEG into 10 × 10 WebP slices at quality 90"
    run tavelin-webp "$slice" "$work/bigwebp.cbc" --page "$work/out/index.htm"
    run imagemagick-webp "$im" "$work/big.jpg" -crop 10x10@ +repage -quality 90 "$work/out/tile_%d.webp"
    [ -n "$have_vips" ] && run vips-webp vips dzsave "$work/big.jpg" "$work/out/tiles" --tile-size 600 \
        --overlap 0 --depth one --suffix '.webp[Q=90]'
    echo "  ImageMagick / tavelin: $(ratio imagemagick-webp tavelin-webp)"
    [ -n "$have_vips" ] && echo "  vips / tavelin:        $(ratio vips-webp tavelin-webp)"
fi
