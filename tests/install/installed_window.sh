#!/usr/bin/env bash
# Runs the installed window on the X server of DISPLAY (Xvfb) as a user with a fresh
# home, and checks what a desktop sees: the titles are exactly the captions (the window
# manager shows _NET_WM_NAME), the settings go to the desktop's data folder, and nothing
# is written under the prefix, not even by root.
#   installed_window.sh PREFIX WORK_FOLDER
set -uo pipefail
prefix=$1
work=$2
home=$work/home
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
find "$prefix" | sort >"$work/prefix-before.txt"

status=0
fail() {
    echo "$*"
    status=1
}

title_of() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

env -u XDG_DATA_HOME -u TAVELIN_PROGRAM_FOLDER -u TAVELIN_DOCUMENTS_FOLDER \
    HOME="$home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb \
    "$prefix/bin/tavelin" "$prefix/share/tavelin/sample/sample.jpg" >"$work/window-log.txt" 2>&1 &
pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavelin v' | head -n 1)
if [ -z "$main" ]; then
    fail "no main window appeared"
else
    got=$(title_of "$main")
    [ "$got" = "Tavelin v1.9.5" ] || fail "main window title: '$got'"
    # A dialog of the program: "Zmiana wielkości" (Ctrl+T).
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool key ctrl+t
    dialog=$(timeout 15 xdotool search --sync --onlyvisible --name '^Wielko' | head -n 1)
    if [ -z "$dialog" ]; then
        fail "the resize dialog did not open"
    else
        got=$(title_of "$dialog")
        [ "$got" = "Wielkość obrazka" ] || fail "dialog title: '$got'"
    fi
fi

data=$home/.local/share/QuendivoraData/data/profile
for f in "$data/global.ini" "$data/Quendivora/config.ini"; do
    [ -s "$f" ] || fail "settings not written: ${f#"$work/"}"
done

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

find "$prefix" | sort >"$work/prefix-after.txt"
if ! diff "$work/prefix-before.txt" "$work/prefix-after.txt" >"$work/prefix-diff.txt"; then
    fail "written under the prefix:"
    sed 's/^/  /' "$work/prefix-diff.txt"
fi
[ "$status" -eq 0 ] || sed 's/^/  log: /' "$work/window-log.txt"
exit "$status"
