#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a desktop would see it: the
# files in their places, the menu entry accepted by desktop-file-validate, the MIME
# package parsed (and compiled by update-mime-database when present), and the installed
# tavelin-slice writing the page of the installed sample project.
#   check_install.sh BUILD_FOLDER WORK_FOLDER
set -uo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
desktop_entry=share/applications/example.tavelin.Tavelin.desktop

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@" >"$work/out.txt" 2>&1; then
        echo "ok   $what"
        passed=$((passed + 1))
    else
        echo "FAIL $what:"
        sed 's/^/     /' "$work/out.txt"
        failed=$((failed + 1))
    fi
}

check "cmake --install" cmake --install "$build" --prefix "$prefix"

files=(bin/tavelin bin/tavelin-slice "$desktop_entry"
    share/mime/packages/tavelin.xml share/icons/hicolor/scalable/apps/tavelin.svg
    share/tavelin/licencja.txt share/tavelin/guide/pl/index.html share/tavelin/guide/en/index.html
    share/tavelin/guide/pl/img/cut.png share/tavelin/guide/en/img/cut.png
    share/tavelin/sample/sample.cbc share/tavelin/sample/sample.jpg)
for size in 16 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x${size}/apps/tavelin.png")
done
all_there() {
    local f status=0
    for f in "${files[@]}"; do
        [ -s "$prefix/$f" ] || { echo "missing $f"; status=1; }
    done
    [ -x "$prefix/bin/tavelin" ] && [ -x "$prefix/bin/tavelin-slice" ] || status=1
    return $status
}
check "installed files" all_there

icon_sizes() {
    local size got status=0
    for size in 16 32 48 64 128 256; do
        got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/tavelin.png")
        [ "$got" = "${size}x${size}" ] || { echo "${size}: $got"; status=1; }
    done
    return $status
}
check "icons in their sizes" icon_sizes

check "desktop entry is valid" desktop-file-validate "$prefix/$desktop_entry"
desktop_names() {
    local entry=$prefix/$desktop_entry
    grep -q '^MimeType=.*application/x-tavelin-project;' "$entry" &&
        grep -q '^MimeType=.*image/jpeg;' "$entry" && grep -q '^Exec=tavelin %f$' "$entry" &&
        grep -q '^Comment=Tnie rysunek' "$entry"
}
check "desktop entry opens pictures and projects" desktop_names
# Every picture type the program reads is offered, as the system's MIME data names it.
desktop_types() {
    local entry=$prefix/$desktop_entry ext type status=0
    local globs=/usr/share/mime/globs2
    [ -r "$globs" ] || { echo "no $globs: skipped"; return 0; }
    for ext in jpg png gif bmp tif tga pcx ppm pgm pbm psd ico cur ani pcd rgb sgi eps wmf emf xcf; do
        type=$(grep -m 1 ":\*\.$ext\$" "$globs" | cut -d: -f2)
        [ -n "$type" ] || continue
        grep -q "^MimeType=\(.*;\)\?$type;" "$entry" || { echo ".$ext: $type missing"; status=1; }
    done
    return $status
}
check "desktop entry offers every picture type read" desktop_types

mime_parses() {
    python3 - "$prefix/share/mime/packages/tavelin.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET
ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
root = ET.parse(sys.argv[1]).getroot()
types = root.findall("m:mime-type", ns)
assert [t.get("type") for t in types] == ["application/x-tavelin-project"], types
globs = [g.get("pattern") for g in types[0].findall("m:glob", ns)]
assert globs == ["*.cbc"], globs
PY
}
check "MIME package parses" mime_parses
if command -v update-mime-database >/dev/null; then
    compiled() {
        cp -r "$prefix/share/mime" "$work/mime" &&
            update-mime-database "$work/mime" &&
            grep -q '^application/x-tavelin-project:\*\.cbc$' "$work/mime/globs"
    }
    check "MIME package compiles" compiled
fi

slice_sample() {
    cp "$prefix/share/tavelin/sample/sample.cbc" "$prefix/share/tavelin/sample/sample.jpg" "$work/"
    "$prefix/bin/tavelin-slice" "$work/sample.cbc" --layout grid --page "$work/page/index.htm" &&
        grep -q 'display:grid' "$work/page/index.htm" && [ -s "$work/page/niebo.jpg" ]
}
mkdir -p "$work/page"
check "installed tavelin-slice slices the sample" slice_sample

if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
    check "installed window: titles, data folder, nothing under the prefix" \
        xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$(dirname "$0")/installed_window.sh" "$prefix" "$work/window"
else
    echo "skip installed window: xvfb-run, xdotool or xprop missing"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
