#!/usr/bin/env bash
# Installs the Windows installer silently into a new Wine prefix as a user
# would and checks what it left: the programs and every file of the
# installed folder, the Start-menu entry, data files (.dat) opening in the
# program, the uninstaller in Windows' list of programs; the installed
# command-line tool makes a data file with channels from a channel list with
# CR LF line ends, and the installed window program opens it and paints its
# channel grid in a real window (Xvfb, Qt's Windows platform, only the DLLs
# and plugins of the installed folder); then uninstalls and checks that
# nothing of it is left.
#
#   tests/wine/installer.sh SETUP.exe PREFIX
set -euo pipefail
setup=$(realpath "$1")
export WINEPREFIX=$2
export WINEDEBUG=-all
# Wine reads the Linux command line in the locale's character set.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
fail() { echo "installer: $*" >&2; exit 1; }
trap 'wineserver -k 2>/dev/null || true' EXIT

rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
wineboot --init >/dev/null 2>&1
wineserver -w
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -n 1)
home=$WINEPREFIX/drive_c/users/$user
folder="$home/AppData/Local/Programs/ZR740 UV"
link="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZR740 UV.lnk"
query() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }

wine "$setup" /S
wineserver -w
for file in zr740uv.exe zr740uv-cli.exe uninstall.exe Qt6Core.dll Qt6Widgets.dll qt.conf \
        ZR740_E.tlb ZR740_C.tlb plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll \
        translations/qtbase_zh_CN.qm; do
    [ -f "$folder/$file" ] || fail "$file was not installed"
done
[ -f "$link" ] || fail "no Start-menu entry"
query 'HKCU\Software\Classes\.dat' /ve | grep -q 'Nordal.ZR740UV.DataFile' ||
    fail ".dat does not open in the program"
query 'HKCU\Software\Classes\Nordal.ZR740UV.DataFile\shell\open\command' /ve |
    grep -qF 'ZR740 UV\zr740uv.exe" "%1"' || fail "the data file type does not start the program"
query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZR740 UV' /v UninstallString |
    grep -qF 'uninstall.exe' || fail "the uninstaller is not in the list of programs"

# The installed tools, as a user runs them: a channel list with CR LF line
# ends into a data file, which the window program opens; in a folder whose
# name is not ASCII.
top=$(mktemp -d)
work="$top/Funkgeräte 电台"
mkdir "$work"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$top"' EXIT
printf 'Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,Mode\r\n1,RPT1,145.500000,-,0.600000,Tone,88.5,FM\r\n2,CALL,146.520000,,0.000000,,88.5,FM\r\n' \
    >"$work/list.csv"
cli() { wine "C:\\users\\$user\\AppData\\Local\\Programs\\ZR740 UV\\zr740uv-cli.exe" "$@"; }
cli new -o 'Z:'"${work//\//\\}"'\radio.dat' >/dev/null
cli import-csv -q 'Z:'"${work//\//\\}"'\list.csv' 'Z:'"${work//\//\\}"'\radio.dat'
channels=$(cli channels 'Z:'"${work//\//\\}"'\radio.dat' | tr -d '\r')
[ "$(wc -l <<<"$channels")" -eq 2 ] && grep -q '145.50000' <<<"$channels" &&
    grep -q CALL <<<"$channels" || fail "the channel list did not reach the data file: $channels"
# Wine's desktop started for the tools without a display would serve the
# window program too: a new one with the display.
wineserver -k 2>/dev/null || true
wineserver -w
painted=$(ZR740UV_STARTUP_PROBE=1 timeout 120 xvfb-run -a -s "-screen 0 1280x800x24" \
    wine "C:\\users\\$user\\AppData\\Local\\Programs\\ZR740 UV\\zr740uv.exe" \
    'Z:'"${work//\//\\}"'\radio.dat' 2>"$work/stderr" | tr -d '\r') || true
grep -qx table <<<"$painted" || {
    cat "$work/stderr" >&2
    fail "the installed program painted no channel grid (it said: $painted)"
}

wine "$folder/uninstall.exe" /S
wineserver -w
sleep 1
wineserver -w
[ ! -e "$folder" ] || fail "the uninstaller left $(cd "$folder" && find . -type f | head -n 5)"
[ ! -e "$link" ] || fail "the uninstaller left the Start-menu entry"
! query 'HKCU\Software\Classes\Nordal.ZR740UV.DataFile' >/dev/null || fail "the file type is left"
! query 'HKCU\Software\Classes\.dat' /ve | grep -q 'Nordal' || fail ".dat still opens the program"
! query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZR740 UV' >/dev/null ||
    fail "the uninstaller is still in the list of programs"
echo "installer: installed, ran and uninstalled in order"
