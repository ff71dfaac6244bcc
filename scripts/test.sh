#!/usr/bin/env bash
# Installs what is missing, builds Tavelin and runs every test: the whole suite on the
# normal build, then the core tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Debian package's install check, then every fuzz
# target for 20 seconds on its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

bash scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVELIN_SANITIZE=ON \
    -DTAVELIN_GUI=OFF -DTAVELIN_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

# The Debian package: built, checked by lintian, installed and purged in a clean chroot
# (skips with a message without root or the tools).
bash scripts/check-package.sh

# Fuzzing, built with clang apart from the builds above. Every target runs even when one
# finds something; any finding fails the run.
fuzz_failed=0
for target in $(bash scripts/fuzz.sh --list); do
    bash scripts/fuzz.sh "$target" 20 || fuzz_failed=1
done
[ "$fuzz_failed" -eq 0 ]
