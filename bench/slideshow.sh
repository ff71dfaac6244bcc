#!/usr/bin/env bash
# Draws slideshow transitions on a 1920 x 1080 offscreen surface from a 6000 x 4000 JPEG:
# ours from the picture fitted once on a worker (decoding the next one meanwhile), the
# naive peer from the full-size picture at every frame. Prints the median and 95th
# percentile of the frame time of both, the ratio, and the decode + fit time.
# Usage: bench/slideshow.sh [build folder] [transitions]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
transitions=${2:-4}
cmake --build "$build" --target slideshow_frames >/dev/null
im=$(command -v convert-im6.q16 || command -v convert)
work=$build/bench-work
mkdir -p "$work"
if [ ! -f "$work/big.jpg" ]; then
  echo "making the test picture (once)..." >&2
  "$im" -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.3 \
      +noise Gaussian -quality 90 "$work/big.jpg"
fi
echo "load average $(cut -d' ' -f1 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen "$build/bench/slideshow_frames" "$work/big.jpg" "$transitions"
