#!/usr/bin/env bash
# Makes the README's two pictures again: docs/img/window.png (the window in the cut tool on
# the sample picture, under Xvfb) and docs/img/page.png (the sample's page, as headless
# Chromium shows it, scaled to 800 pixels wide). Needs a build (scripts/build.sh), Xvfb, xdotool, ImageMagick,
# chromium and pngquant.
# Usage: scripts/readme-pictures.sh [DISPLAY_NUMBER]   (default 167)
set -euo pipefail
cd "$(dirname "$0")/.."
number=${1:-167}
gui=build/src/gui/tavelin
cli=build/src/cli/tavelin-slice
for tool in Xvfb xdotool import identify convert chromium pngquant; do
    command -v "$tool" >/dev/null || { echo "readme-pictures: $tool is missing" >&2; exit 1; }
done
[ -x "$gui" ] && [ -x "$cli" ] || { echo "readme-pictures: build first (scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/tavelin-readme.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p docs/img "$work/program" "$work/documents"

# Keep the picture small: fewer colours, then the smallest PNG filters.
shrink() { pngquant --force --skip-if-larger --quality 70-95 --output "$1" -- "$1" || true; }

# The window, with settings of its own so that nothing of the user's shows or changes.
Xvfb ":$number" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$number"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
cp resources/sample/sample.jpg resources/sample/sample.cbc "$work/"
TAVELIN_LANG=pl TAVELIN_PROGRAM_FOLDER="$work/program" TAVELIN_DOCUMENTS_FOLDER="$work/documents" \
    QT_QPA_PLATFORM=xcb "$gui" "$work/sample.jpg" >"$work/gui.log" 2>&1 &
gui_pid=$!
pids+=("$gui_pid")
# The main window's title is "Tavelin v…" and it opens at 835 × 686, centred; a smaller
# window of that name comes and goes before it.
window=
for _ in $(seq 150); do
    for candidate in $(xdotool search --onlyvisible --pid "$gui_pid" --name '^Tavelin v' 2>/dev/null); do
        width=$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | sed -n 's/^WIDTH=//p')
        [ "${width:-0}" -ge 600 ] && window=$candidate
    done
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "readme-pictures: the window did not appear" >&2; cat "$work/gui.log" >&2; exit 1; }
sleep 2 # the first paint
xdotool windowsize "$window" 1280 860
xdotool windowmove "$window" 0 0
xdotool windowfocus "$window" 2>/dev/null || true
xdotool key --window "$window" ctrl+F1   # the cut tool
sleep 0.5
xdotool key --window "$window" ctrl+minus # one zoom step out: the whole picture in sight
sleep 3 # the page weight, computed 300 ms after the cut tool is chosen
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/window.png"
cp "$work/window.png" docs/img/window.png
shrink docs/img/window.png

# The page tavelin-slice writes from the sample project.
mkdir -p "$work/page"
"$cli" resources/sample/sample.cbc --page "$work/page/index.html"
size=$(identify -format '%wx%h' resources/sample/sample.jpg)
chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars \
    --window-size="${size/x/,}" --screenshot="$work/page.png" "file://$work/page/index.html" \
    >"$work/chromium.log" 2>&1
# Scaled to 800 pixels wide for the README: half the bytes, still the whole page.
convert "$work/page.png" -resize 800x docs/img/page.png
shrink docs/img/page.png

ls -l docs/img/window.png docs/img/page.png
