#!/usr/bin/env bash
# Installs what is missing, builds Tavelin and starts it on the bundled sample picture.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/src/gui/tavelin ]; then
    exec build/src/gui/tavelin "$PWD/resources/sample/sample.jpg"
fi
out=$(mktemp -d /tmp/tavelin-page.XXXXXX)
build/src/cli/tavelin-slice resources/sample/sample.cbc --page "$out/index.htm"
echo "Page written to $out/index.htm"
