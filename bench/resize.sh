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

cp "$(bash bench/big-picture.sh)" "$work/big.jpg"
threads=$(nproc)
echo "Lanczos-3 resize of 6000 × 4000 ($threads cores)"

# Ours: the same decoded pixels go to Pillow, and our reduction is compared with its.
read -r ours_reduce ours_reduce_cpu ours_reduce_added reduce_dest reduce_band < <("$build/bench/resize_bench" \
    "$work/big.jpg" 3000 2000 --source-rgb "$work/source.rgb" --result-rgb "$work/ours.rgb")
read -r ours_enlarge ours_enlarge_cpu ours_enlarge_added enlarge_dest enlarge_band < <("$build/bench/resize_bench" \
    "$work/big.jpg" 9000 6000)

vips rawload "$work/source.rgb" "$work/source.v" 6000 4000 3
gm convert -size 6000x4000 -depth 8 "rgb:$work/source.rgb" "$work/source.miff"

# best COMMAND...: best wall time and best processor time (user + system) of three runs.
best() {
    local wall="" cpu="" t u
    for _ in 1 2 3; do
        /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>&1
        read -r t u <<<"$(awk '{ print $1, $2 + $3 }' "$work/time")"
        if [ -z "$wall" ] || awk -v a="$t" -v b="$wall" 'BEGIN{exit !(a<b)}'; then wall=$t; fi
        if [ -z "$cpu" ] || awk -v a="$u" -v b="$cpu" 'BEGIN{exit !(a<b)}'; then cpu=$u; fi
    done
    echo "$wall $cpu"
}
read -r vips_reduce vips_reduce_cpu < <(best vips resize "$work/source.v" "$work/out.v" 0.5 --kernel lanczos3)
read -r vips_enlarge vips_enlarge_cpu < <(best vips resize "$work/source.v" "$work/out.v" 1.5 --kernel lanczos3)
read -r gm_reduce gm_reduce_cpu < <(best gm convert "$work/source.miff" -filter Lanczos -resize '3000x2000!' "$work/out.miff")
read -r gm_enlarge gm_enlarge_cpu < <(best gm convert "$work/source.miff" -filter Lanczos -resize '9000x6000!' "$work/out.miff")
rm -f "$work/out.v" "$work/out.miff"

read -r pil_reduce pil_reduce_cpu pil_enlarge pil_enlarge_cpu mad < <(/usr/bin/python3 - "$work" <<'PY'
import sys, time
from PIL import Image, ImageChops
work = sys.argv[1]
with open(f"{work}/source.rgb", "rb") as f:
    source = Image.frombytes("RGB", (6000, 4000), f.read())
def best(size):
    walls, cpus = [], []
    for _ in range(3):
        start, cpu = time.perf_counter(), time.process_time()
        result = source.resize(size, Image.LANCZOS)
        walls.append(time.perf_counter() - start)
        cpus.append(time.process_time() - cpu)
    return f"{min(walls):.3f} {min(cpus):.3f}", result
reduce_time, reduced = best((3000, 2000))
enlarge_time, _ = best((9000, 6000))
with open(f"{work}/ours.rgb", "rb") as f:
    ours = Image.frombytes("RGB", (3000, 2000), f.read())
histogram = ImageChops.difference(ours, reduced).histogram()
total = sum((i % 256) * n for i, n in enumerate(histogram))
print(f"{reduce_time} {enlarge_time} {total / (3000 * 2000 * 3):.3f}")
PY
)

row() { printf '%-16s %8.3f s %8.3f s %10.3f s %8.3f s\n' "$@"; }
printf '%-16s %10s %10s %12s %10s\n' "" "reduce" "enlarge" "reduce cpu" "enlarge cpu"
row tavelin "$ours_reduce" "$ours_enlarge" "$ours_reduce_cpu" "$ours_enlarge_cpu"
row libvips "$vips_reduce" "$vips_enlarge" "$vips_reduce_cpu" "$vips_enlarge_cpu"
row GraphicsMagick "$gm_reduce" "$gm_enlarge" "$gm_reduce_cpu" "$gm_enlarge_cpu"
row Pillow "$pil_reduce" "$pil_enlarge" "$pil_reduce_cpu" "$pil_enlarge_cpu"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
echo
echo "wall time ratios (processor time in brackets):"
echo "libvips / tavelin:        reduce $(ratio "$vips_reduce" "$ours_reduce") × ($(ratio "$vips_reduce_cpu" "$ours_reduce_cpu") ×), enlarge $(ratio "$vips_enlarge" "$ours_enlarge") × ($(ratio "$vips_enlarge_cpu" "$ours_enlarge_cpu") ×) (target: reduce ≥ 1.2, enlarge > 1)"
echo "GraphicsMagick / tavelin: reduce $(ratio "$gm_reduce" "$ours_reduce") × ($(ratio "$gm_reduce_cpu" "$ours_reduce_cpu") ×), enlarge $(ratio "$gm_enlarge" "$ours_enlarge") × ($(ratio "$gm_enlarge_cpu" "$ours_enlarge_cpu") ×) (target ≥ 3)"
echo "Pillow / tavelin:         reduce $(ratio "$pil_reduce" "$ours_reduce") × ($(ratio "$pil_reduce_cpu" "$ours_reduce_cpu") ×), enlarge $(ratio "$pil_enlarge" "$ours_enlarge") × ($(ratio "$pil_enlarge_cpu" "$ours_enlarge_cpu") ×)"
echo "mean absolute difference from Pillow's reduction: $mad levels per channel (target ≤ 1.0)"
allowance() { awk -v d="$1" -v b="$2" -v t="$threads" 'BEGIN{printf "%.1f", d + b * t}'; }
echo "memory added by the resampling (the source is already there):"
echo "  reduce:  $ours_reduce_added MiB; destination + one band per thread = $(allowance "$reduce_dest" "$reduce_band") MiB"
echo "  enlarge: $ours_enlarge_added MiB; destination + one band per thread = $(allowance "$enlarge_dest" "$enlarge_band") MiB"
