#!/usr/bin/env bash
# Times the effects engine against libvips in one run: our box blur of radius 5 on a
# 6000 x 4000 picture, its plain per-pixel version, and libvips' separable integer
# convolution with an 11-tap box (its filter time = convsep minus a plain copy of the
# same file). Wall time and processor time (all threads) are both shown: on a busy
# machine the processor time is the fairer comparison. Also prints the throughput of
# Contrast, Saturation, Negative and Noise, and the seven effects of the effects dialog
# as the dialog runs them (a preview recompute at 320 x 240, median of many; "Zastosuj"
# on 6000 x 4000, best of three), each beside its plain per-pixel version.
# Usage: bench/effects.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target effects_bench >/dev/null
command -v vips >/dev/null || { echo "vips not found (package libvips-tools)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "running our engine (the plain blur takes a while)..."
"$build/bench/effects_bench" --raw "$tmp/big.raw" | tee "$tmp/ours.txt"
vips rawload "$tmp/big.raw" "$tmp/big.v" 6000 4000 4
rm "$tmp/big.raw"
printf '11 1 11 0\n1 1 1 1 1 1 1 1 1 1 1\n' >"$tmp/box11.mat"

# Best wall time and best processor time (user + system) of three runs: "wall cpu".
best_of_three() {
    local bestWall="" bestCpu="" line wall cpu
    for _ in 1 2 3; do
        line=$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>&1; } 2>&1)
        wall=$(awk '{ print $1 }' <<<"$line")
        cpu=$(awk '{ print $2 + $3 }' <<<"$line")
        if [[ -z $bestWall ]] || awk -v a="$wall" -v b="$bestWall" 'BEGIN { exit !(a < b) }'; then
            bestWall=$wall
        fi
        if [[ -z $bestCpu ]] || awk -v a="$cpu" -v b="$bestCpu" 'BEGIN { exit !(a < b) }'; then
            bestCpu=$cpu
        fi
    done
    echo "$bestWall $bestCpu"
}

read -r convsepWall convsepCpu < <(best_of_three vips convsep "$tmp/big.v" "$tmp/out.v" \
    "$tmp/box11.mat" --precision integer)
read -r copyWall copyCpu < <(best_of_three vips copy "$tmp/big.v" "$tmp/out.v")
value() { awk -v k="$1" '$1 == k { print $2 }' "$tmp/ours.txt"; }

awk -v fast="$(value blur_fast_seconds)" -v fastCpu="$(value blur_fast_cpu_seconds)" \
    -v plain="$(value blur_plain_seconds)" -v plainCpu="$(value blur_plain_cpu_seconds)" \
    -v cw="$convsepWall" -v cc="$convsepCpu" -v pw="$copyWall" -v pc="$copyCpu" 'BEGIN {
    vw = cw - pw; vc = cc - pc
    if (vw <= 0) vw = 0.0001
    if (vc <= 0) vc = 0.0001
    printf "\nBlur radius 5, 6000 x 4000, four channels        wall s    cpu s\n"
    printf "  ours (running sums, all cores)                %7.3f  %7.3f\n", fast, fastCpu
    printf "  ours, plain per-pixel version                 %7.3f  %7.3f\n", plain, plainCpu
    printf "  libvips convsep box 11, filter only           %7.3f  %7.3f\n", vw, vc
    printf "    (convsep %.3f / %.3f s minus copy %.3f / %.3f s)\n", cw, cc, pw, pc
    printf "  plain / ours                                  %7.1fx %7.1fx\n", plain / fast, plainCpu / fastCpu
    printf "  libvips filter / ours (above 1: ours faster)  %7.2fx %7.2fx\n", vw / fast, vc / fastCpu
}'
printf '\nThroughput on the same picture, megapixels per second of wall / processor time\n'
for op in contrast saturation negative noise; do
    printf '  %-12s %6s %6s\n' "$op" "$(value ${op}_mpix_per_s)" "$(value ${op}_mpix_per_cpu_s)"
done

printf '\nEffects dialog, preview recompute at 320 x 240 (median ms; target under 5 ms)\n'
printf '  %-12s %8s %8s %8s\n' effect ours plain plain/ours
for op in adjust blur brightness contrast negative noise saturation; do
    awk -v op="$op" -v f="$(value preview_${op}_ms)" -v p="$(value preview_plain_${op}_ms)" \
        'BEGIN { printf "  %-12s %8.3f %8.3f %9.1fx\n", op, f, p, p / f }'
done
printf '\nEffects dialog, "Zastosuj" on 6000 x 4000 (s; target under 0.5 s)\n'
printf '  %-12s %8s %8s %8s %8s %11s\n' effect wall cpu "plain wall" "plain cpu" "plain/ours"
for op in adjust blur brightness contrast negative noise saturation; do
    awk -v op="$op" -v f="$(value apply_${op}_seconds)" -v fc="$(value apply_${op}_cpu_seconds)" \
        -v p="$(value apply_plain_${op}_seconds)" -v pc="$(value apply_plain_${op}_cpu_seconds)" \
        'BEGIN { printf "  %-12s %8.3f %8.3f %10.3f %9.3f %5.1fx/%.1fx\n", op, f, fc, p, pc, p / f, pc / fc }'
done
