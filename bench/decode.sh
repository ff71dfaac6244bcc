#!/usr/bin/env bash
# Decodes a 6000 x 4000 JPEG with our reader and with djpeg (libjpeg-turbo's own tool),
# and the same picture as PNG with our reader and with ImageMagick's convert, best of
# several runs each, in the same run of this script. Ours is timed inside the process
# (file reading and the whole bitmap included, library loading not); the peers as whole
# processes writing to /dev/null. Prints wall and CPU (user + system) times and the
# ratios ours / theirs. Usage: bench/decode.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
decoder=$build/bench/picture_decode
cmake --build "$build" --target picture_decode >/dev/null
# The real ImageMagick binary: a wrapper script in front of it would be timed too.
im=$(command -v convert-im6.q16 || command -v convert)
work=$build/bench-work
mkdir -p "$work"
if [ ! -f "$work/big.jpg" ]; then
  echo "making the test pictures (once)..." >&2
  "$im" -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.3 \
      +noise Gaussian -quality 90 "$work/big.jpg"
  "$im" "$work/big.jpg" "$work/big.png"
fi

# best_of COMMAND...: prints "wall_ms cpu_ms", each the smallest over the runs.
best_of() {
  local best_wall=999999999 best_cpu=999999999 start end wall cpu
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time.txt" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    wall=$(( (end - start) / 1000000 ))
    cpu=$(awk '{ printf "%d", ($1 + $2) * 1000 }' "$work/time.txt")
    (( wall < best_wall )) && best_wall=$wall
    (( cpu < best_cpu )) && best_cpu=$cpu
  done
  echo "$best_wall $best_cpu"
}

row() { # label peer file -- peer command...
  local label=$1 peer=$2 file=$3
  shift 4
  read -r ow oc < <("$decoder" "$file" "$runs" 2>/dev/null)
  read -r tw tc < <(best_of "$@")
  printf '%-5s ours %6d ms wall %6d ms cpu | %-8s %6d ms wall %6d ms cpu | ratio wall %.2f cpu %.2f\n' \
      "$label" "$ow" "$oc" "$peer" "$tw" "$tc" \
      "$(awk -v a="$ow" -v b="$tw" 'BEGIN { print a / (b > 0 ? b : 1) }')" \
      "$(awk -v a="$oc" -v b="$tc" 'BEGIN { print a / (b > 0 ? b : 1) }')"
}

echo "6000 x 4000, best of $runs runs, load average $(cut -d' ' -f1 /proc/loadavg)"
row JPEG djpeg "$work/big.jpg" -- djpeg -outfile /dev/null "$work/big.jpg"
row PNG convert "$work/big.png" -- sh -c "\"$im\" \"$work/big.png\" ppm:- >/dev/null"
echo "targets: JPEG ratio at most 1.2; PNG ratio below 1"
