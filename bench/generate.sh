#!/usr/bin/env bash
# "Generuj stronę" in the window (offscreen) from the 6000 × 4000 JPEG of bench/slice.sh
# into 10 × 10 quality-100 JPEG slices, beside the page generator alone on the same
# decoded picture (one picture in memory, the floor). Best of three runs each: the
# generation's wall time, the memory resident when it starts, its peak while it runs (the
# peak is reset before it starts) and the memory it adds, with the ratios.
#   bench/generate.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target generate_window >/dev/null
picture=$(bash bench/big-picture.sh)
work=$(mktemp -d /tmp/tavelin-generate.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The window keeps its settings in the program folder: give it a temporary one.
export TAVELIN_PROGRAM_FOLDER=$work TAVELIN_DOCUMENTS_FOLDER=$work
mkdir -p "$work/core" "$work/window"

best() { sort -n -k"$1" | head -n 1; }
for i in 1 2 3; do "$build/bench/generate_window" --core "$picture" "$work/core"; done >"$work/core.txt"
for i in 1 2 3; do QT_QPA_PLATFORM=offscreen "$build/bench/generate_window" "$picture" "$work/window" 2>/dev/null; done >"$work/window.txt"
cat "$work/core.txt" "$work/window.txt"
echo
core=$(best 3 <"$work/core.txt")
win=$(best 3 <"$work/window.txt")
awk -v c="$core" -v w="$win" 'BEGIN {
    split(c, a, " "); split(w, b, " ");
    cms = a[3]; cres = a[9]; cpeak = a[12];
    wms = b[3]; empty = b[6]; wopen = b[9]; wres = b[12]; wpeak = b[15];
    decoded = 6000 * 4000 * 4 / 1048576;
    printf "page generator alone  %8.1f ms  resident %6.1f MiB, peak while generating %6.1f MiB (%+.1f MiB)\n",
        cms, cres, cpeak, cpeak - cres;
    printf "in the window         %8.1f ms  resident %6.1f MiB, peak while generating %6.1f MiB (%+.1f MiB); empty window %.1f MiB, opening peak %.1f MiB\n",
        wms, wres, wpeak, wpeak - wres, empty, wopen;
    printf "time %.2f × the generator alone; memory added by the generation %.1f MiB against %.1f MiB (%.2f × the decoded picture of %.1f MiB against %.2f ×)\n",
        wms / cms, wpeak - wres, cpeak - cres, (wpeak - wres) / decoded, decoded, (cpeak - cres) / decoded;
}'
