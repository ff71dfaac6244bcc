#!/usr/bin/env bash
# Builds and runs the drag-step benchmark: one step of dragging a cut line on an
# 8000 x 6000 picture with a 30 x 30 grid, our redraw of the visible view against the
# reference that copies the whole picture twice. Prints ms per step and the ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-bench}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELIN_GUI=OFF \
        -DTAVELIN_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target drag_step >/dev/null
"$build/bench/drag_step" "$@"
