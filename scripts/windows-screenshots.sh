#!/usr/bin/env bash
# Takes the pictures of the Windows window program, in English and in
# Chinese, under Wine on Xvfb with Qt's Windows platform: builds the installer
# (scripts/windows.sh) and installs the program with it into a throw-away Wine
# prefix, then starts it with a data file of a few channels. Installs what it
# needs through scripts/deps.sh (--screenshots; scripts/windows.sh adds
# --windows). JOBS=N bounds the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --screenshots
scripts/windows.sh
setup=$(ls build-windows/package/zr740uv-*-setup.exe | head -n 1)
out=docs/screenshots
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
export LC_ALL=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineboot --init >/dev/null 2>&1
wine "$setup" /S
wineserver -w
printf 'Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode\r\n1,RPT1,145.500000,-,0.600000,Tone,88.5,FM\r\n2,CALL,146.520000,,0.000000,,88.5,FM\r\n3,UHF,438.500000,+,5.000000,Tone,123.0,NFM\r\n' \
    >"$work/list.csv"
program='C:\users\'"$(id -un)"'\AppData\Local\Programs\ZR740 UV'
wine "$program\\zr740uv-cli.exe" new -o 'Z:'"${work//\//\\}"'\radio.dat' >/dev/null
wine "$program\\zr740uv-cli.exe" import-csv -q 'Z:'"${work//\//\\}"'\list.csv' 'Z:'"${work//\//\\}"'\radio.dat'
wineserver -k 2>/dev/null || true
wineserver -w
shoot() { # language code, file
    wine reg add 'HKCU\Software\Nordal\ZR740 UV' /v Language /d "$1" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    wineserver -w
    xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        wine "$1\\zr740uv.exe" "$2" & pid=$!
        sleep 8
        import -window root "$3"
        kill $pid' sh "$program" 'Z:'"${work//\//\\}"'\radio.dat' "$2"
}
shoot 0 "$out/windows-en.png"
shoot 1 "$out/windows-zh.png"
echo "wrote $out/windows-en.png and $out/windows-zh.png"
