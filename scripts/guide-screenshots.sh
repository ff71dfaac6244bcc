#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/guide/<language>/img/) from the real window:
# starts the built program under its own Xvfb display in each language, drives it with
# xdotool through the job the guide describes, and captures the window (or the dialog
# in front of it) with ImageMagick's import. Run it again whenever the window changes.
#
#   bash scripts/guide-screenshots.sh [BUILD_DIR]      (default: build)
#
# Needs Xvfb, xdotool, imagemagick; pngquant and optipng make the files small when
# present. DISPLAY_NUMBER (default 157) picks the display; LANGUAGES (default "pl en")
# the languages.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
program=$build/src/gui/tavelin
display=:${DISPLAY_NUMBER:-157}
languages=${LANGUAGES:-pl en}
for tool in Xvfb xdotool import; do
    command -v "$tool" > /dev/null || { echo "guide-screenshots: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "guide-screenshots: build the program first ($program)" >&2; exit 1; }

work=$(mktemp -d /tmp/tavelin-guide.XXXXXX)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

# The window is moved to the screen's corner at this size; the picture of the sample is
# shown at 64 % (two steps down), so picture pixel p lies at 1 + 0.64 p across and
# 60 + 0.64 p down (below the menu bar and the toolbar).
width=1120
height=740
at() { # picture x y -> screen x y
    awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", 1 + 0.64 * x, 60 + 0.64 * y }'
}
pause() { sleep "${1:-0.6}"; }
key() { xdotool key --delay 80 "$@"; pause; }
click() { # button picture-x picture-y
    # shellcheck disable=SC2046
    xdotool mousemove $(at "$2" "$3") click "$1"
    pause
}
clickScreen() { xdotool mousemove "$1" "$2" click 1; pause; }
optimise() {
    if command -v pngquant > /dev/null; then
        pngquant --force --skip-if-larger --nofs --quality 50-85 --speed 1 --output "$1" "$1" || true
    fi
    if command -v optipng > /dev/null; then optipng -quiet -o2 "$1" || true; fi
}
# The main window, menus open over it included.
shot() {
    pause 0.8
    import -window root -crop "${width}x${height}+0+0" +repage "$out/$1.png"
    optimise "$out/$1.png"
    echo "  $1.png"
}
# The program's window in front that is not the main window (a dialog, the preview).
shotDialog() {
    pause 1
    local best= bestArea=0 w geometry WIDTH HEIGHT X Y WINDOW SCREEN
    for _ in $(seq 20); do
        for w in $(xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null); do
            [ "$w" = "$main" ] && continue
            geometry=$(xdotool getwindowgeometry --shell "$w" 2> /dev/null) || continue
            eval "$geometry"
            if [ $((WIDTH * HEIGHT)) -gt "$bestArea" ]; then
                bestArea=$((WIDTH * HEIGHT))
                best="${WIDTH}x${HEIGHT}+${X}+${Y}"
            fi
        done
        [ -n "$best" ] && break
        sleep 0.5
    done
    if [ -z "$best" ]; then
        echo "guide-screenshots: no window in front for $1; its picture is kept as it was" >&2
        return
    fi
    pause 1
    import -window root -crop "$best" +repage "$out/$1.png"
    optimise "$out/$1.png"
    echo "  $1.png"
}
# Closes a dialog and gives the keyboard back to the main window.
back() {
    key Escape
    xdotool windowfocus "$main"
    pause
}
# Opens the n-th menu of the menu bar (1 = the first) with the keyboard.
menu() {
    key alt
    key Down
    for _ in $(seq 2 "$1"); do key Right; done
}

for language in $languages; do
    echo "guide-screenshots: $language"
    out=$root/docs/guide/$language/img
    mkdir -p "$out"
    job=$work/$language
    mkdir -p "$job/program" "$job/documents" "$job/home" "$job/pictures"
    cp "$root/resources/sample/sample.jpg" "$root/resources/sample/sample.cbc" "$job/pictures/"
    # Two more pictures for the browser: the sample mirrored and darker.
    if command -v convert > /dev/null; then
        convert "$job/pictures/sample.jpg" -flop "$job/pictures/sample-mirrored.jpg"
        convert "$job/pictures/sample.jpg" -modulate 70 "$job/pictures/sample-evening.jpg"
    fi
    cd "$job/pictures"
    TAVELIN_LANG=$language TAVELIN_PROGRAM_FOLDER=$job/program \
        TAVELIN_DOCUMENTS_FOLDER=$job/documents HOME=$job/home XDG_DATA_HOME=$job/home/data \
        "$program" "$job/pictures/sample.jpg" > "$job/log" 2>&1 &
    app_pid=$!
    # The first window of that title is the splash; the main window stays.
    main=
    for _ in $(seq 100); do
        sleep 0.2
        candidate=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Tavelin v' 2> /dev/null | tail -1) || true
        [ -n "$candidate" ] || continue
        if [ "$candidate" = "$main" ] && xdotool getwindowgeometry "$main" > /dev/null 2>&1; then break; fi
        main=$candidate
        sleep 1
    done
    [ -n "$main" ] || { echo "guide-screenshots: the window did not show" >&2; cat "$job/log" >&2; exit 1; }
    # No window manager gives the focus: the script does.
    pause 2
    xdotool windowsize "$main" "$width" "$height"
    xdotool windowmove "$main" 0 0
    xdotool windowfocus "$main"
    pause 1.5
    key ctrl+minus ctrl+minus
    shot open

    # The open dialog.
    key ctrl+o
    shotDialog open-dialog
    back

    # The cut tool with the sample's project: its lines and the page's settings.
    key ctrl+F1
    shot cut
    # A right click adds a vertical and a horizontal line through the point.
    click 3 1050 650
    shot cut-add
    # A left click on a piece of a line selects it: " Linia ".
    click 1 900 340
    shot line
    # "Usuń linie" (Delete) merges the two areas beside it.
    key Delete
    shot merge
    # A left click in an area selects it: " Obszar ".
    click 1 150 100
    shot area
    # Back to the page's tab; its format list open.
    clickScreen 850 91
    clickScreen 962 359
    shot formats
    key Escape
    # "Tryb <GRID>", then "Tryb e-mail" with its address of the pictures.
    clickScreen 849 438
    shot page-grid
    clickScreen 849 464
    shot page-email
    clickScreen 849 386

    # Generating the page: the save dialog, a name, Enter.
    key ctrl+g
    shotDialog generate
    xdotool type --delay 40 "$job/pictures/sample.htm"
    key Return
    xdotool windowfocus "$main"
    pause 2
    shot generated

    # The preview of the page.
    key F9
    pause 3
    shotDialog preview
    back

    # The menus, one by one.
    for entry in "1 menu-file" "2 menu-edit" "3 menu-tools" "4 menu-operations" \
        "5 menu-effects" "6 menu-view" "7 menu-help"; do
        read -r number name <<< "$entry"
        menu "$number"
        shot "$name"
        key Escape Escape
    done
    # The recent files and the language: submenus of "Plik" and "Widok".
    menu 1
    key Down
    key Right
    shot menu-recent
    key Escape Escape Escape
    menu 6
    key Up
    key Right
    shot menu-language
    key Escape Escape Escape

    # "Podziel na równe części…": the last but one entry of "Edycja".
    menu 2
    key Up Up Return
    shotDialog divide
    back

    # Effects: the first one, "Dostosuj kolory".
    key shift+F1
    shotDialog effects
    back
    # Resizing.
    key ctrl+t
    shotDialog resize
    back

    # The crop tool with a rectangle dragged over the picture.
    key ctrl+F2
    # shellcheck disable=SC2046
    xdotool mousemove $(at 250 150) mousedown 1 mousemove $(at 700 350) mousemove $(at 950 600) mouseup 1
    shot crop
    # The browser over the folder.
    key ctrl+F3
    shot browser

    # The about window.
    menu 7
    key Up Return
    shotDialog about
    back

    kill "$app_pid" 2> /dev/null || true
    wait "$app_pid" 2> /dev/null || true
    app_pid=
    cd "$root"
done

total=$(du -cb "$root"/docs/guide/*/img/*.png | tail -1 | cut -f1)
echo "guide-screenshots: $(ls "$root"/docs/guide/*/img/*.png | wc -l) pictures, $((total / 1024)) KiB"
