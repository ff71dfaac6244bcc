#!/usr/bin/env bash
# Times the Lanczos-3 resampler on the 6000 × 4000 picture of bench/slice.sh in two jobs,
# reduce to 3000 × 2000 and enlarge to 9000 × 6000, and in the same run the peers on the
# same work: libvips (vips resize --kernel lanczos3, .v to .v, so no codec is timed),
# GraphicsMagick (gm convert -filter Lanczos -resize, .miff to .miff) and Pillow
# (Image.resize with LANCZOS, timed in-process). Ours is timed in-process from decoded
# to resampled pixels. Best of three each. Prints the ratios, the mean absolute
# difference from Pillow's reduction, and the memory the resampling added.
#   bench/resize.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target resize_bench >/dev/null
for tool in vips gm /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "$tool not found (scripts/setup.sh installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "python3-pil not found" >&2; exit 1; }
work=$(mktemp -d /tmp/tavelin-resize.XXXXXX)
trap 'rm -rf "$work"' EXIT

if [ ! -f /tmp/tavelin-bench-big.jpg ]; then
    echo "making the 6000 × 4000 picture (once)..."
    convert -size 6000x4000 -seed 7 plasma:fractal -quality 92 /tmp/tavelin-bench-big.jpg
fi
cp /tmp/tavelin-bench-big.jpg "$work/big.jpg"
threads=$(nproc)
echo "Lanczos-3 resize of 6000 × 4000 ($threads cores)"

# Ours: the same decoded pixels go to Pillow, and our reduction is compared with its.
read -r ours_reduce ours_reduce_added reduce_dest reduce_band < <("$build/bench/resize_bench" \
    "$work/big.jpg" 3000 2000 --source-rgb "$work/source.rgb" --result-rgb "$work/ours.rgb")
read -r ours_enlarge ours_enlarge_added enlarge_dest enlarge_band < <("$build/bench/resize_bench" \
    "$work/big.jpg" 9000 6000)

vips rawload "$work/source.rgb" "$work/source.v" 6000 4000 3
gm convert -size 6000x4000 -depth 8 "rgb:$work/source.rgb" "$work/source.miff"

# best NAME COMMAND...: best wall time of three runs.
best() {
    local best="" t
    for _ in 1 2 3; do
        /usr/bin/time -f "%e" -o "$work/time" "$@" >/dev/null 2>&1
        t=$(cat "$work/time")
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; fi
    done
    echo "$best"
}
vips_reduce=$(best vips resize "$work/source.v" "$work/out.v" 0.5 --kernel lanczos3)
vips_enlarge=$(best vips resize "$work/source.v" "$work/out.v" 1.5 --kernel lanczos3)
gm_reduce=$(best gm convert "$work/source.miff" -filter Lanczos -resize '3000x2000!' "$work/out.miff")
gm_enlarge=$(best gm convert "$work/source.miff" -filter Lanczos -resize '9000x6000!' "$work/out.miff")
rm -f "$work/out.v" "$work/out.miff"

read -r pil_reduce pil_enlarge mad < <(/usr/bin/python3 - "$work" <<'PY'
import sys, time
from PIL import Image, ImageChops
work = sys.argv[1]
with open(f"{work}/source.rgb", "rb") as f:
    source = Image.frombytes("RGB", (6000, 4000), f.read())
def best(size):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        result = source.resize(size, Image.LANCZOS)
        times.append(time.perf_counter() - start)
    return min(times), result
reduce_time, reduced = best((3000, 2000))
enlarge_time, _ = best((9000, 6000))
with open(f"{work}/ours.rgb", "rb") as f:
    ours = Image.frombytes("RGB", (3000, 2000), f.read())
histogram = ImageChops.difference(ours, reduced).histogram()
total = sum((i % 256) * n for i, n in enumerate(histogram))
print(f"{reduce_time:.3f} {enlarge_time:.3f} {total / (3000 * 2000 * 3):.3f}")
PY
)

row() { printf '%-16s %8.3f s %8.3f s\n' "$1" "$2" "$3"; }
printf '%-16s %10s %10s\n' "" "reduce" "enlarge"
row tavelin "$ours_reduce" "$ours_enlarge"
row libvips "$vips_reduce" "$vips_enlarge"
row GraphicsMagick "$gm_reduce" "$gm_enlarge"
row Pillow "$pil_reduce" "$pil_enlarge"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
echo
echo "libvips / tavelin:        reduce $(ratio "$vips_reduce" "$ours_reduce") ×, enlarge $(ratio "$vips_enlarge" "$ours_enlarge") × (target > 1)"
echo "GraphicsMagick / tavelin: reduce $(ratio "$gm_reduce" "$ours_reduce") ×, enlarge $(ratio "$gm_enlarge" "$ours_enlarge") × (target ≥ 3)"
echo "Pillow / tavelin:         reduce $(ratio "$pil_reduce" "$ours_reduce") ×, enlarge $(ratio "$pil_enlarge" "$ours_enlarge") ×"
echo "mean absolute difference from Pillow's reduction: $mad levels per channel (target ≤ 1.0)"
allowance() { awk -v d="$1" -v b="$2" -v t="$threads" 'BEGIN{printf "%.1f", d + b * t}'; }
echo "memory added by the resampling (the source is already there):"
echo "  reduce:  $ours_reduce_added MiB; destination + one band per thread = $(allowance "$reduce_dest" "$reduce_band") MiB"
echo "  enlarge: $ours_enlarge_added MiB; destination + one band per thread = $(allowance "$enlarge_dest" "$enlarge_band") MiB"
