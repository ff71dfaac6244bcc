#!/usr/bin/env bash
# Batch slicing against peers in the same run: 200 pictures of 1920 × 1080 into a 4 × 4
# grid of quality-100 JPEG slices each, every command on the same CORES cores (taskset):
#  - tavelin-slice --batch over the folder, --threads CORES + 1 (what it takes by itself
#    on a machine of CORES cores: one picture more than the cores, as each picture ends
#    waiting for the disk);
#  - ImageMagick, `convert IN -crop 4x4@ +repage -quality 100`, per picture over CORES
#    processes (xargs -P CORES);
#  - libvips' tiler, `vips dzsave` at Q=100 with no overlap and depth one, per picture over
#    CORES processes. Its tiles are square: 480 × 480 tiles cut every pixel once, as the
#    4 × 4 grid's 480 × 270 slices do, in 4 × 3 tiles;
#  - the floor: bench/batch_floor, nothing but libjpeg-turbo decoding each picture and
#    encoding its 16 slices into memory, a picture per thread on CORES threads in one
#    process (the least work any slicer writing these JPEG files from the decoded picture
#    does), and the same with the rows left in YCbCr, without the two colour conversions.
#    ImageMagick's time over the floor's is about the most any such slicer can be faster
#    than ImageMagick here.
# Every one writes the same kind of JPEG as we do: baseline, 4:2:0 (both peers would keep
# full-resolution colour at quality 100 unless told), the standard Huffman tables
# (ImageMagick would compute its own), quality 100; bench/jpeg_kind.py checks one slice
# of each after the runs. The peers and the floor write no file to disk with fsync; we
# flush each picture's slices before its page.
# Prints the best wall time and the best CPU time (user + system) of each command over RUNS
# rounds (default 3; the commands take turns in each round, so that a machine whose speed
# drifts slows them alike), then the ratios against the targets: our CPU time at most 1.15
# times the floor's, our wall time below every peer's. The pictures are made once and kept
# in /tmp, outside the repository.
#   [CORES=N] [RUNS=R] bench/batch.sh [BUILD_FOLDER]
#   (BUILD_FOLDER default: build; CORES default: every core this process may use; the
#   commands run on the first CORES of them)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
available=$(nproc)
cores=${CORES:-$available}
if ! [[ $cores =~ ^[1-9][0-9]*$ ]] || [ "$cores" -gt "$available" ]; then
    echo "CORES must be a whole number from 1 to $available (the cores this process may use)" >&2
    exit 1
fi
# The first CORES cores of those this process may use, as taskset's list.
cpus=$(python3 -c 'import os, sys
print(",".join(map(str, sorted(os.sched_getaffinity(0))[:int(sys.argv[1])])))' "$cores")
pin=(taskset -c "$cpus")
count=200
pictures=/tmp/tavelin-bench-batch
work=$(mktemp -d /tmp/tavelin-bench-batch-out.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The real ImageMagick binary: a wrapper script in front of it would be timed too.
im=$(command -v convert-im6.q16 || command -v convert)
slice=$build/src/cli/tavelin-slice
floor=$build/bench/batch_floor

if [ "$(ls "$pictures" 2>/dev/null | wc -l)" -ne $count ]; then
    echo "making $count pictures of 1920 × 1080 in $pictures (once)..."
    rm -rf "$pictures" && mkdir -p "$pictures"
    "$im" -size 2120x1280 -seed 11 plasma:fractal -quality 95 "$work/base.jpg"
    seq 0 $((count - 1)) | xargs -P 2 -I{} sh -c \
        'i={}; vips crop "$1" "$2/p$(printf %03d $i).jpg[Q=92]" $((i % 200)) $((i * 7 % 200)) 1920 1080' \
        _ "$work/base.jpg" "$pictures"
fi
first=$(ls "$pictures" | head -1)
{
    printf '[File]\r\nFilename=%s\r\nDir=index.htm\r\n' "$pictures/$first"
    printf '[PPX]\r\nCount=5\r\nX1=0\r\nX2=480\r\nX3=960\r\nX4=1440\r\nX5=1919\r\n'
    printf '[PPY]\r\nCount=5\r\nY1=0\r\nY2=270\r\nY3=540\r\nY4=810\r\nY5=1079\r\n'
    printf '[Options]\r\nFormat=0\r\n'
} >"$work/batch.cbc"

declare -A seconds cpu
# once NAME COMMAND...: one run on the chosen cores; NAME keeps its best wall time and its
# best CPU time so far (each the least of the rounds, not necessarily of the same round).
once() {
    local name=$1 t u s
    shift
    rm -rf "$work/out" && mkdir -p "$work/out"
    /usr/bin/time -f "%e %U %S" -o "$work/time" "${pin[@]}" "$@" >/dev/null 2>"$work/err" || {
        echo "$name failed:" && cat "$work/err" && exit 1
    }
    rm -rf "$work/out"
    read -r t u s <"$work/time"
    local c
    c=$(awk -v u="$u" -v s="$s" 'BEGIN{print u + s}')
    if [ -z "${seconds[$name]:-}" ] || awk -v a="$t" -v b="${seconds[$name]}" 'BEGIN{exit !(a<b)}'; then
        seconds[$name]=$t
    fi
    if [ -z "${cpu[$name]:-}" ] || awk -v a="$c" -v b="${cpu[$name]}" 'BEGIN{exit !(a<b)}'; then
        cpu[$name]=$c
    fi
}
show() {
    printf '  | %-11s | %7.2f s | %7.2f s | %5.0f %% |\n' "$1" "${seconds[$1]}" "${cpu[$1]}" \
        "$(awk -v c="${cpu[$1]}" -v t="${seconds[$1]}" 'BEGIN{print 100*c/t}')"
}
# ratio KIND A B [LIMIT]: A's wall or cpu time over B's, and whether it is at most LIMIT.
ratio() {
    local -n times=$1
    awk -v a="${times[$2]}" -v b="${times[$3]}" -v limit="${4:-}" 'BEGIN{
        printf "%.2f ×", a / b
        if (limit != "") printf "  (target ≤ %s: %s)", limit, a / b <= limit ? "met" : "NOT met"
    }'
}
export im work cores

echo "$count pictures of 1920 × 1080 into 4 × 4 JPEG slices at quality 100, on $cores of" \
    "$(nproc --all) cores (taskset -c $cpus), best of $runs"
imoptions='-quality 100 -sampling-factor 2x2 -define jpeg:optimize-coding=false'
vipssuffix='.jpg[Q=100,subsample-mode=on,optimize-coding=false]'
export imoptions vipssuffix
for round in $(seq "$runs"); do
    once tavelin "$slice" "$work/batch.cbc" --batch "$work/out" --threads $((cores + 1)) \
        "$pictures"
    once imagemagick sh -c 'ls "$1"/*.jpg | xargs -P "$cores" -n 1 sh -c \
        '\''n=${1##*/}; "$im" "$1" -crop 4x4@ +repage $imoptions "$work/out/${n%.jpg}_%d.jpg"'\'' _' \
        _ "$pictures"
    once vips sh -c 'ls "$1"/*.jpg | xargs -P "$cores" -n 1 sh -c \
        '\''n=${1##*/}; vips dzsave "$1" "$work/out/${n%.jpg}" --tile-size 480 --overlap 0 \
            --depth one --suffix "$vipssuffix"'\'' _' _ "$pictures"
    once floor "$floor" "$cores" 4 4 rgb "$pictures"/*.jpg
    once floor-ycc "$floor" "$cores" 4 4 ycc "$pictures"/*.jpg
done
echo "  | command     |      wall |       CPU | CPU use |"
echo "  |-------------|-----------|-----------|---------|"
for name in tavelin imagemagick vips floor floor-ycc; do show "$name"; done
echo "  tavelin / floor CPU:        $(ratio cpu tavelin floor 1.15)"
echo "  tavelin / floor wall:       $(ratio seconds tavelin floor)"
echo "  tavelin / ImageMagick wall: $(ratio seconds tavelin imagemagick 1) (CPU $(ratio cpu tavelin imagemagick))"
echo "  tavelin / vips wall:        $(ratio seconds tavelin vips 1) (CPU $(ratio cpu tavelin vips))"
echo "  ImageMagick / floor wall:   $(ratio seconds imagemagick floor); without colour conversions: $(ratio seconds imagemagick floor-ycc)"
# The same kind of JPEG from each: one slice of the first picture.
mkdir -p "$work/kind"
"$slice" "$work/batch.cbc" --batch "$work/kind" "$pictures/$first" >/dev/null 2>&1
# shellcheck disable=SC2086
"$im" "$pictures/$first" -crop 4x4@ +repage $imoptions "$work/kind/im_%d.jpg"
vips dzsave "$pictures/$first" "$work/kind/vips" --tile-size 480 --overlap 0 --depth one \
    --suffix "$vipssuffix"
echo "  the JPEG each writes (Huffman and quantization tables compared with ours):"
python3 bench/jpeg_kind.py "$work/kind/${first%.jpg}/1-1.jpg" "$work/kind/im_0.jpg" \
    "$work/kind/vips_files/0/0_0.jpg" | sed "s|$work/kind/|    |"
