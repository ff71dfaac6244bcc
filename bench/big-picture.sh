#!/usr/bin/env bash
# The 6000 × 4000 JPEG that several benchmarks share: made once in /tmp, outside the
# repository. Prints its path.
set -euo pipefail
picture=/tmp/tavelin-bench-big.jpg
if [ ! -f "$picture" ]; then
    echo "making the 6000 × 4000 picture (once)..." >&2
    convert -size 6000x4000 -seed 7 plasma:fractal -quality 92 "$picture"
fi
echo "$picture"
