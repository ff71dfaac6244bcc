#!/usr/bin/env bash
# Writes the GIMP fixtures of the design import with GIMP itself (Debian's gimp, batch
# mode). Run once; the small files are kept in the repository.
#   make_xcf.sh OUTPUT_FOLDER
set -euo pipefail
out=$(cd "${1:-$(dirname "$0")}" && pwd)
run() {
    gimp -i -n -d -f -b "$1" -b '(gimp-quit 0)' >/dev/null 2>&1
}
# guides.xcf: 200 × 120, vertical guides at 50 and 120, horizontal ones at 30 and 90, and
# a layer of one colour.
run "(let* ((img (car (gimp-image-new 200 120 RGB)))
            (layer (car (gimp-layer-new img 200 120 RGB-IMAGE \"bg\" 100 LAYER-MODE-NORMAL))))
       (gimp-image-insert-layer img layer 0 0)
       (gimp-context-set-foreground '(40 120 200))
       (gimp-drawable-fill layer FILL-FOREGROUND)
       (gimp-image-add-vguide img 120)
       (gimp-image-add-vguide img 50)
       (gimp-image-add-hguide img 30)
       (gimp-image-add-hguide img 90)
       (gimp-xcf-save 0 img layer \"$out/guides.xcf\" \"$out/guides.xcf\"))"
# noguides.xcf: the same picture without guides.
run "(let* ((img (car (gimp-image-new 64 48 RGB)))
            (layer (car (gimp-layer-new img 64 48 RGB-IMAGE \"bg\" 100 LAYER-MODE-NORMAL))))
       (gimp-image-insert-layer img layer 0 0)
       (gimp-drawable-fill layer FILL-WHITE)
       (gimp-xcf-save 0 img layer \"$out/noguides.xcf\" \"$out/noguides.xcf\"))"
ls -l "$out"/*.xcf
