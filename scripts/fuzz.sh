#!/usr/bin/env bash
# Fuzzes one libFuzzer target of the core for a number of seconds, starting from its
# committed seeds. A finding (crash, broken invariant, leak, an input slower than 5 s or
# over 1.5 GB) fails the run, and its input is printed and kept in build-fuzz/findings/.
#   scripts/fuzz.sh TARGET SECONDS      (TARGET: project, text, picture_jpeg, ...)
#   scripts/fuzz.sh --list              (the targets)
set -euo pipefail
cd "$(dirname "$0")/.."

configure() {
    if [ ! -f build-fuzz/build.ninja ]; then
        CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTAVELIN_FUZZ=ON -DTAVELIN_GUI=OFF -DTAVELIN_TESTS=OFF -DTAVELIN_BENCH=OFF >/dev/null
    fi
}

if [ "${1:-}" = "--list" ]; then
    configure
    ninja -C build-fuzz -t targets all | sed -n 's/^fuzz_\([a-z_]*\): phony$/\1/p' | sort -u
    exit 0
fi
if [ $# -ne 2 ]; then
    echo "usage: scripts/fuzz.sh TARGET SECONDS | --list" >&2
    exit 2
fi
target=$1
seconds=$2
configure
if ! cmake --build build-fuzz --target "fuzz_$target" --parallel "$(nproc)" \
    >build-fuzz/build.log 2>&1; then
    tail -40 build-fuzz/build.log >&2
    exit 1
fi

# New inputs go to a scratch corpus; the committed seeds are only read.
work=build-fuzz/corpus/$target
findings=build-fuzz/findings
mkdir -p "$work" "$findings"
log=build-fuzz/fuzz-$target.log
echo "fuzz: $target for $seconds s"
if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/tests/fuzz/fuzz_$target" -rss_limit_mb=1536 -timeout=5 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$log" | tail -1 || true
    exit 0
fi

echo "fuzz: $target found a problem" >&2
grep -E 'ERROR|invariant broken|SUMMARY|==[0-9]+==.*(timeout|leak|out-of-memory)|^ *#[0-9]+ .* in tavelin' "$log" | head -40 >&2
for input in $(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log"); do
    echo "fuzz: input $input ($(stat -c %s "$input") bytes):" >&2
    head -c 4096 "$input" | od -A d -t x1z -v | head -64 >&2
done
echo "fuzz: the whole report is in $log" >&2
exit 1
