#!/usr/bin/env bash
# Lighthouse (installed by scripts/setup.sh into tests/lighthouse/node_modules) with its
# default mobile settings on the fluid density-2 "Automatyczny" GRID page of the sample and
# of a photograph, served over HTTP from 127.0.0.1: Performance 100, and the image audits
# pass (score 1, or not applicable to the page).
#   check_lighthouse.sh TAVELIN_SLICE WORK_FOLDER
set -euo pipefail
slice=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
lighthouse=$here/node_modules/lighthouse/cli/index.js
if [ ! -f "$lighthouse" ]; then
    echo "Lighthouse is not installed (scripts/setup.sh installs it into tests/lighthouse)" >&2
    exit 1
fi
export CHROME_PATH=${CHROME_PATH:-$(command -v chromium || command -v chromium-browser)}
rm -rf "$work"
mkdir -p "$work/sample" "$work/photo"

# The sample with its own grid; a photograph-like picture (a smooth fractal with mild grain)
# cut by an even 4 × 4 grid.
cp "$repo/resources/sample/sample.jpg" "$repo/resources/sample/sample.cbc" "$work/sample/"
convert -size 1600x1000 -seed 11 plasma:fractal -blur 0x4 -attenuate 0.2 +noise Gaussian \
    -type TrueColor -depth 8 "$work/photo/photo.png"
{
    printf '[File]\r\nFilename=photo.png\r\n[PPX]\r\nCount=5\r\n'
    for i in 0 1 2 3 4; do printf 'X%d=%d\r\n' $((i + 1)) $((i == 4 ? 1599 : i * 400)); done
    printf '[PPY]\r\nCount=5\r\n'
    for i in 0 1 2 3 4; do printf 'Y%d=%d\r\n' $((i + 1)) $((i == 4 ? 999 : i * 250)); done
} >"$work/photo/photo.cbc"
"$slice" "$work/sample/sample.cbc" --layout grid --fluid --double --format auto \
    --page "$work/sample/index.html" >/dev/null
"$slice" "$work/photo/photo.cbc" --layout grid --fluid --double --format auto \
    --page "$work/photo/index.html" >/dev/null

# A free port, then the server; stopped on exit.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" \
        2>/dev/null && break
    sleep 0.1
done

failures=0
for page in sample photo; do
    report=$work/$page.json
    if ! node "$lighthouse" "http://127.0.0.1:$port/$page/index.html" --quiet \
        --only-categories=performance --output=json --output-path="$report" \
        --chrome-flags="--headless=new --no-sandbox" >"$work/$page.log" 2>&1; then
        echo "FAIL $page: Lighthouse did not finish (see $work/$page.log)"
        failures=$((failures + 1))
        continue
    fi
    # One line per check: "ok ..." or "FAIL ...".
    if ! python3 - "$report" "$page" <<'PY'; then
import json
import sys

report = json.load(open(sys.argv[1]))
page = sys.argv[2]
ok = True
performance = report["categories"]["performance"]["score"]
if performance == 1:
    print(f"ok   {page}: Performance 100")
else:
    ok = False
    print(f"FAIL {page}: Performance {round((performance or 0) * 100)}")
for name in ("modern-image-formats", "uses-responsive-images", "uses-optimized-images",
             "unsized-images"):
    audit = report["audits"][name]
    mode = audit.get("scoreDisplayMode")
    if audit.get("score") == 1 or mode in ("notApplicable", "informative"):
        print(f"ok   {page}: {name} ({'score 1' if audit.get('score') == 1 else mode})")
    else:
        ok = False
        savings = audit.get("details", {}).get("overallSavingsBytes")
        print(f"FAIL {page}: {name} score {audit.get('score')}"
              + (f", {savings / 1024:.0f} KiB to save" if savings else "")
              + f": {audit.get('displayValue', '')}")
        for item in audit.get("details", {}).get("items", []):
            print(f"       {item.get('url')}: {item.get('wastedBytes', 0) / 1024:.1f} KiB")
sys.exit(0 if ok else 1)
PY
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
