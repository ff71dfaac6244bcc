#!/usr/bin/env bash
# The bash completion of tavelin-slice, sourced on its own as bash-completion loads it:
# each case is the words typed (the last one being completed) and the candidates
# expected, in a folder with projects, pictures, a page and folders. Every option the
# program's --help lists must be offered.
#   check_completion.sh COMPLETION_FILE TAVELIN_SLICE WORK_FOLDER
set -uo pipefail
completion=$1
slice=$2
work=$3
rm -rf "$work"
mkdir -p "$work/photos" "$work/my folder"
cd "$work" || exit 1
touch a.cbc B.CBC x.jpg page.html old.HTM notes.txt "my folder/p.cbc"

complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tavelin_slice
             [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "' \
        _ "$completion" "$@"
}

failed=0
expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    if [ "$got" != "$want" ]; then
        echo "FAIL '$*': got '$got', want '$want'"
        failed=1
    fi
}

expect "B.CBC a.cbc my folder photos " tavelin-slice ""
expect "my folder " tavelin-slice "my"
expect "--layout " tavelin-slice --la
expect "--target-ssim --threads --title " tavelin-slice a.cbc --t
expect "grid " tavelin-slice a.cbc --layout g
expect "div email grid table " tavelin-slice a.cbc --layout ""
expect "png png8 " tavelin-slice a.cbc --format p
expect "auto avif bmp gif jpeg png png8 webp " tavelin-slice a.cbc --format ""
expect "my folder old.HTM page.html photos " tavelin-slice a.cbc --page ""
expect "my folder photos " tavelin-slice a.cbc --batch ""
expect "B.CBC a.cbc my folder notes.txt old.HTM page.html photos x.jpg " \
    tavelin-slice a.cbc --batch out ""
# Without --batch the project is the only word: nothing more to offer.
expect "" tavelin-slice a.cbc ""
# An option's value is not the project.
expect "B.CBC a.cbc my folder photos " tavelin-slice --layout grid ""
expect "" tavelin-slice a.cbc --quality ""

offered=$(complete_words tavelin-slice --)
for option in $("$slice" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    case " $offered " in
    *" $option "*) ;;
    *)
        echo "FAIL $option of --help is not offered"
        failed=1
        ;;
    esac
done
[ "$failed" -eq 0 ] && echo "completion: all cases pass"
exit "$failed"
