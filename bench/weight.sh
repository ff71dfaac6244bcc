#!/usr/bin/env bash
# Page weight of "Automatyczny" against the ways a picture is put on a web page today,
# side by side in one run, on the pictures of bench/weight-pictures.sh (4 × 4 grids; the
# sample its own grid, every area "Automatyczny"), grainy photographs among them:
#   auto      the page with "Automatyczny" at the default target (0.985): its weight, the
#             lowest SSIM of a slice by our measure, and the CPU time of tavelin-slice
#   no AVIF   the same page with AVIF kept out of "Automatyczny" (the environment variable
#             TAVELIN_BENCH_NO_AVIF=1, which only this benchmark sets), and the ratio
#             auto / no AVIF: what AVIF gains on the picture
#   page SSIM the slices put back together against the picture, judged independently by
#             skimage.metrics.structural_similarity on BT.601 luma (Gaussian windows,
#             σ = 1.5)
#   jpeg100   today's default page: every area JPEG at quality 100 (the sample: its
#             project as it is)
#   cjpeg85   the whole picture as one JPEG, cjpeg -quality 85
#   same look the whole picture as one JPEG at the lowest cjpeg quality whose SSIM (same
#             judge) is at least the page's: bisection over 1..100
#   cwebp80   the whole picture as one WebP, cwebp -q 80
#   areas80   every area through cwebp -q 80 on its own (slices only)
# Page weights are slices plus the HTML file. Then the targets, each a ratio of this run:
# auto ≤ 1.0 × same look on every picture, ≤ 0.5 × on the mock-up, auto ≤ 1.0 × jpeg100
# on every picture, page SSIM ≥ 0.985, and
# "Automatyczny" on the 6000 × 4000 picture of bench/slice.sh into 10 × 10 slices in at
# most 3 s wall time (best of RUNS runs, default 3; its CPU time beside it, which a machine
# loaded by other work disturbs less).
#   bench/weight.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-3}
slice=$build/src/cli/tavelin-slice
judge="/usr/bin/python3 bench/weight_judge.py"
target=0.985
[ -x "$slice" ] || { echo "no $slice: build tavelin-slice first" >&2; exit 1; }
pictures=$(bash bench/weight-pictures.sh)
work=$(mktemp -d /tmp/tavelin-weight-run.XXXXXX)
trap 'rm -rf "$work"' EXIT

# bytes SUMMARY_LINE: the byte count of tavelin-slice's summary.
bytes() { sed -E 's/.* ([0-9]+) bytes.*/\1/' <<<"$1"; }
kb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

declare -A auto_b noavif_b lowest page_ssim cpu jpeg100_b cjpeg85_b same_b same_q cwebp80_b areas_b
names=(sample photo mockup banner grain-g1 grain-g2 grain-p1 grain-p2)
for name in "${names[@]}"; do
    picture=$(ls "$pictures/$name".* | grep -v '\.cbc$' | head -n 1)
    project=$pictures/$name.cbc
    auto_project=$project
    [ -f "$pictures/$name-auto.cbc" ] && auto_project=$pictures/$name-auto.cbc
    mkdir -p "$work/$name"/{auto,noavif,grid,jpeg100,judge}

    /usr/bin/time -f '%U %S' -o "$work/$name/time" \
        "$slice" "$auto_project" --picture "$picture" --page "$work/$name/auto/index.htm" \
        --format auto >"$work/$name/auto.txt"
    line=$(cat "$work/$name/auto.txt")
    auto_b[$name]=$(bytes "$line")
    lowest[$name]=$(sed -nE 's/.*lowest SSIM ([0-9.]+).*/\1/p' <<<"$line")
    lowest[$name]=${lowest[$name]:-1.0000}
    cpu[$name]=$(awk '{ printf "%.2f", $1 + $2 }' "$work/$name/time")
    line=$(TAVELIN_BENCH_NO_AVIF=1 "$slice" "$auto_project" --picture "$picture" \
        --page "$work/$name/noavif/index.htm" --format auto)
    noavif_b[$name]=$(bytes "$line")
    # The same slices in the grid layout, whose page states where each one goes.
    "$slice" "$auto_project" --picture "$picture" --page "$work/$name/grid/index.htm" \
        --format auto --layout grid >/dev/null
    page_ssim[$name]=$($judge page "$picture" "$work/$name/grid/index.htm")

    line=$("$slice" "$project" --picture "$picture" --page "$work/$name/jpeg100/index.htm")
    jpeg100_b[$name]=$(bytes "$line")

    convert "$picture" "$work/$name/judge/whole.ppm"
    cjpeg -quality 85 "$work/$name/judge/whole.ppm" >"$work/$name/judge/q85.jpg"
    cjpeg85_b[$name]=$(stat -c %s "$work/$name/judge/q85.jpg")
    read -r same_b[$name] same_q[$name] _ < <($judge samelook "$picture" "${page_ssim[$name]}" \
        "$work/$name/judge")
    cwebp -quiet -q 80 "$work/$name/judge/whole.ppm" -o "$work/$name/judge/whole.webp" 2>/dev/null ||
        { convert "$picture" "$work/$name/judge/whole.png" &&
          cwebp -quiet -q 80 "$work/$name/judge/whole.png" -o "$work/$name/judge/whole.webp"; }
    cwebp80_b[$name]=$(stat -c %s "$work/$name/judge/whole.webp")
    areas_b[$name]=$($judge areas "$picture" "$work/$name/grid/index.htm" "$work/$name/judge")
done

printf '\n%-8s %9s %7s %7s %6s | %9s %6s | %9s %6s | %8s | %13s %6s | %8s %8s\n' picture \
    "auto KB" lowest "page" "CPU s" "no AVIF" ratio "jpeg100" "ratio" cjpeg85 "same look (q)" \
    ratio cwebp80 areas80
for name in "${names[@]}"; do
    printf '%-8s %9s %7s %7s %6s | %9s %6s | %9s %6s | %8s | %8s (%3s) %6s | %8s %8s\n' \
        "$name" "$(kb "${auto_b[$name]}")" "${lowest[$name]}" "${page_ssim[$name]}" \
        "${cpu[$name]}" "$(kb "${noavif_b[$name]}")" \
        "$(ratio "${auto_b[$name]}" "${noavif_b[$name]}")" \
        "$(kb "${jpeg100_b[$name]}")" "$(ratio "${auto_b[$name]}" "${jpeg100_b[$name]}")" \
        "$(kb "${cjpeg85_b[$name]}")" "$(kb "${same_b[$name]}")" "${same_q[$name]}" \
        "$(ratio "${auto_b[$name]}" "${same_b[$name]}")" "$(kb "${cwebp80_b[$name]}")" \
        "$(kb "${areas_b[$name]}")"
done

# The speed target: the 6000 × 4000 picture into 10 × 10, as bench/slice.sh cuts it.
big=$(bash bench/big-picture.sh)
{
    printf '[File]\r\nFilename=%s\r\n[PPX]\r\nCount=11\r\n' "$big"
    for i in $(seq 0 10); do printf 'X%d=%d\r\n' $((i + 1)) $((i == 10 ? 5999 : i * 600)); done
    printf '[PPY]\r\nCount=11\r\n'
    for i in $(seq 0 10); do printf 'Y%d=%d\r\n' $((i + 1)) $((i == 10 ? 3999 : i * 400)); done
} >"$work/big.cbc"
best_wall=999999
best_cpu=0
for i in $(seq "$runs"); do
    rm -rf "$work/big" && mkdir "$work/big"
    /usr/bin/time -f '%e %U %S' -o "$work/big.time" \
        "$slice" "$work/big.cbc" --page "$work/big/index.htm" --format auto >"$work/big.txt"
    read -r wall user sys <"$work/big.time"
    if awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
        best_wall=$wall
        best_cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    fi
done
echo
echo "6000 × 4000 into 10 × 10, Automatyczny: $(cat "$work/big.txt")"
echo "  best of $runs: ${best_wall} s wall, ${best_cpu} s CPU on $(nproc) cores"

echo
echo "targets:"
verdict() { if awk "BEGIN { exit !($1) }"; then echo "met"; else echo "NOT MET"; fi; }
for name in "${names[@]}"; do
    r=$(ratio "${auto_b[$name]}" "${same_b[$name]}")
    limit=1.0
    [ "$name" = mockup ] && limit=0.5
    [ "${same_b[$name]}" = 0 ] && r=none # no JPEG reaches the page's look: lossless slices
    p=$(ratio "${auto_b[$name]}" "${jpeg100_b[$name]}")
    echo "  $name: auto / same look = $r (≤ $limit: $( [ "$r" = none ] && echo met || verdict "$r <= $limit")), auto / jpeg100 = $p (≤ 1.0: $(verdict "${auto_b[$name]} <= ${jpeg100_b[$name]}")), page SSIM ${page_ssim[$name]} (≥ $target: $(verdict "${page_ssim[$name]} >= $target"))"
done
echo "  6000 × 4000: ${best_wall} s wall (≤ 3 s: $(verdict "$best_wall <= 3"))"
