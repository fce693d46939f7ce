#!/usr/bin/env bash
# Takes every picture of the documentation (docs/screenshots), in English and
# in Chinese: installs what it needs (scripts/deps.sh --screenshots), builds
# the program and its tests, then starts the program with a data file of a
# few channels and runs the screenshot tests, each offscreen or on an Xvfb
# screen of the size its pictures are meant for. Every run gets a throw-away
# home folder, so the user's own settings are not touched. With --windows it
# then takes the pictures of the Windows build under Wine as well
# (scripts/windows-screenshots.sh).
#
#   scripts/screenshots.sh [--windows]
set -euo pipefail
cd "$(dirname "$0")/.."
windows=false
for option in "$@"; do
    case "$option" in
    --windows) windows=true ;;
    *)
        echo "usage: scripts/screenshots.sh [--windows]" >&2
        exit 2
        ;;
    esac
done
scripts/deps.sh --screenshots
scripts/build.sh
out=$PWD/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A home folder for one run (its settings, data and cache inside it).
new_home() {
    mktemp -d "$work/home-XXXXXX"
}
# in_home HOME PROGRAM [ARGS...]: runs with that home, the pictures going to
# $out.
in_home() {
    local home=$1
    shift
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
        HOME="$home" ZR_SCREENSHOT_DIR="$out" "$@"
}
# offscreen PROGRAM [ARGS...]: a test on Qt's offscreen platform.
offscreen() {
    in_home "$(new_home)" env QT_QPA_PLATFORM=offscreen "$@"
}
# screen WxH PROGRAM [ARGS...]: a test on an Xvfb screen of that size.
screen() {
    local size=$1
    shift
    in_home "$(new_home)" env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24" "$@"
}
# framed WxH PROGRAM [ARGS...]: the same with a window manager, whose frames
# the pictures show.
framed() {
    local size=$1
    shift
    in_home "$(new_home)" env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
        openbox >/dev/null 2>&1 & wm=$!
        sleep 1
        status=0
        "$@" || status=$?
        kill $wm
        exit $status' sh "$@"
}

# The main window, with a data file of a few channels, as the whole screen.
printf '%s\n' \
    'Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode,Power' \
    '1,RPT1,145.600000,-,0.600000,Tone,88.5,88.5,FM,5.0W' \
    '2,CALL,145.500000,,0.000000,,88.5,88.5,FM,5.0W' \
    '3,RPT2,145.725000,-,0.600000,TSQL,88.5,110.9,FM,5.0W' \
    '4,UHF,433.500000,,0.000000,,88.5,88.5,NFM,1.0W' \
    '5,RPT70,439.900000,-,7.600000,Tone,88.5,88.5,NFM,5.0W' \
    '6,MARINE,156.800000,,0.000000,,88.5,88.5,FM,1.0W' \
    '7,PMR1,446.006250,,0.000000,,88.5,88.5,NFM,1.0W' \
    '8,DEPOT,438.125000,+,5.000000,TSQL,88.5,123.0,NFM,5.0W' \
    >"$work/channels.csv"
build/bin/zr740uv-cli new -o "$work/radio.dat"
build/bin/zr740uv-cli import-csv -q "$work/channels.csv" "$work/radio.dat"
main_window() { # language code, file
    local home
    home=$(new_home)
    mkdir -p "$home/.config/Nordal"
    printf '[General]\nLanguage=%s\n' "$1" >"$home/.config/Nordal/ZR740 UV.conf"
    in_home "$home" env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        build/bin/zr740uv "$1" & pid=$!
        sleep 3
        import -window root "$2"
        kill $pid' sh "$work/radio.dat" "$2"
}
main_window 0 "$out/main-en.png"
main_window 1 "$out/main-zh.png"

# The windows, dialogs and views, drawn by their tests.
offscreen build/bin/tst_settingsscreenshots
offscreen build/bin/tst_signallingscreens
offscreen build/bin/tst_gridediting screenshot
offscreen build/bin/tst_gridlisttools screenshot
offscreen build/bin/tst_importpreview screenshot
offscreen build/bin/tst_accessibility highContrastPictures
offscreen env QT_SCALE_FACTOR=2 build/bin/tst_accessibility highContrastPictures
screen 1920x1080 build/bin/tst_channelscreenshots
screen 1920x1080 build/bin/tst_shellscreenshots
screen 1920x1080 build/bin/tst_mdiform1text screenshots
screen 1920x1080 build/bin/tst_frmcompare screenshots
screen 1920x1080 build/bin/tst_frmfleet writeAllShowsEachRadio
screen 1280x800 build/bin/tst_frmadvance fitsTheScreen
# The dialogs whose opening size follows their contents, as they open on a
# 1440 x 900 screen with a window manager's frame.
framed 1440x900 build/bin/tst_gridlisttools setRowsDialogAsWideAsItsTitle
framed 1440x900 build/bin/tst_importpreview notesShowWhole
framed 1440x900 build/bin/tst_frmfleet everyColumnInView

if $windows; then
    scripts/windows-screenshots.sh
fi
echo "wrote the pictures in $out"
