#!/usr/bin/env bash
# Opens the 6000 × 4000 JPEG of bench/slice.sh in the window on the offscreen platform
# and prints, best of three runs: from OtworzPlik to the first finished paint, a switch
# to the cut tool and one zoom step, beside the decode alone (PictureReader, as
# tavelin-slice decodes), with the peak resident memory of each, and the ratios against
# the targets.
#   bench/open.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target open_window >/dev/null
picture=$(bash bench/big-picture.sh)
work=$(mktemp -d /tmp/tavelin-open.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The window keeps its settings in the program folder: give it a temporary one.
export TAVELIN_PROGRAM_FOLDER=$work TAVELIN_DOCUMENTS_FOLDER=$work

best() { sort -n -k"$1" | head -n 1; }
for i in 1 2 3; do "$build/bench/open_window" --decode "$picture"; done >"$work/decode"
for i in 1 2 3; do QT_QPA_PLATFORM=offscreen "$build/bench/open_window" "$picture" 2>/dev/null; done >"$work/open"
decode=$(best 2 <"$work/decode")
open=$(best 2 <"$work/open")
cat "$work/decode" "$work/open"
echo
awk -v d="$decode" -v o="$open" 'BEGIN {
    split(d, a, " "); split(o, b, " ");
    dms = a[2]; dpeak = a[6];
    oms = b[2]; tool = b[5]; zoom = b[8]; opeak = b[11]; empty = b[14];
    decoded = 6000 * 4000 * 4 / 1048576;
    printf "decode alone          %8.1f ms  peak %6.1f MiB\n", dms, dpeak;
    printf "open to first paint   %8.1f ms  = %.2f × decode %+.1f ms (target ≤ 1.3 × decode + 50 ms = %.1f ms)\n",
        oms, oms / dms, oms - dms, 1.3 * dms + 50;
    printf "tool switch           %8.1f ms  (target < 30 ms)\n", tool;
    printf "zoom step             %8.1f ms  (target < 30 ms)\n", zoom;
    printf "peak while opening    %8.1f MiB = empty window %.1f MiB + %.2f × the decoded picture (%.1f MiB; target ≤ 1.3 ×)\n",
        opeak, empty, (opeak - empty) / decoded, decoded;
}'
