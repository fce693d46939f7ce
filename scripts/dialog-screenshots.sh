#!/usr/bin/env bash
# Takes the screenshots of the dialogs whose opening size follows their
# contents ("Set for Selected Rows", the import preview, "Program Several
# Radios"), in English and Chinese, as they open on a 1440 x 900 screen with
# a window manager's frame (needs xvfb and openbox; the tests are built).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/docs/screenshots
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home ZR_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1440x900x24" bash -c '
        openbox >/dev/null 2>&1 & wm=$!
        sleep 1
        build/bin/tst_gridlisttools setRowsDialogAsWideAsItsTitle
        build/bin/tst_importpreview notesShowWhole
        build/bin/tst_frmfleet everyColumnInView
        kill $wm'
echo "wrote $out/set-for-selected-rows-*.png, import-preview-notes-*.png and fleet-dialog-*.png"
