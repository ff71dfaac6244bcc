#!/usr/bin/env bash
# Lists a folder of 10,000 empty .jpg files into the browser's list, filled and painted,
# against a naive listing that asks about every entry and inserts into a sorting list.
# Prints the best time of each and the ratio. Usage: bench/browse.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
cmake --build "$build" --target folder_listing >/dev/null
folder=$build/bench-work/browse-10000
if [ ! -d "$folder" ]; then
  mkdir -p "$folder"
  (cd "$folder" && seq -f 'zdjecie-%05g.jpg' 1 10000 | xargs touch)
fi
echo "load average $(cut -d' ' -f1 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$build/bench/folder_listing" "$folder" "$runs"
