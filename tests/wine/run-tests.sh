#!/usr/bin/env bash
# Runs the tests of the Windows build under Wine (scripts/windows.sh --tests
# runs this):
#
#   QT=QT_FOLDER tests/wine/run-tests.sh BUILD_FOLDER SETUP.exe
#
# 1. every test program of the build (ctest), JOBS at a time (default: the
#    processors), each in a Wine prefix of its own under BUILD_FOLDER/wine;
# 2. the window program of the build started offscreen with a data file of
#    channels; the installer, installed and uninstalled in a fresh prefix,
#    and the installed window program started in a window on Xvfb
#    (tests/wine/installer.sh);
# 3. reads and writes of the virtual radio through a Wine COM port
#    (tests/wine/com-port.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
setup=$(realpath "$2")
: "${QT:?QT must name the Windows Qt folder}"
export QT
jobs=${JOBS:-$(nproc)}
prefixes=$build/wine
mkdir -p "$prefixes"
stop() {
    for p in "$prefixes"/*/; do
        [ -e "$p/system.reg" ] && WINEPREFIX=${p%/} wineserver -k 2>/dev/null || true
    done
}
trap stop EXIT

# The prefixes, made at once; each test takes one that is free
# (tests/wine/run-test.sh). Their servers stay up until the end, so that
# each test does not start one.
for i in $(seq 1 "$jobs"); do
    (
        export WINEPREFIX=$prefixes/$i
        . "$here/wine-env.sh"
        zr_wine_prefix
        wineserver -w
        wineserver -p
    ) &
done
wait
ctest --test-dir "$build" --parallel "$jobs" --output-on-failure --timeout 600

# The window program of the build, offscreen, with a data file of
# channels: it paints its filled channel grid.
(
    export WINEPREFIX=$prefixes/1
    . "$here/wine-env.sh"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    printf 'Location,Name,Frequency\r\n1,RPT1,145.500000\r\n2,CALL,146.520000\r\n' >"$work/list.csv"
    file='Z:'"${work//\//\\}"'\radio.dat'
    wine "$build/bin/zr740uv-cli.exe" new -o "$file" >/dev/null
    wine "$build/bin/zr740uv-cli.exe" import-csv -q 'Z:'"${work//\//\\}"'\list.csv' "$file"
    painted=$(ZR740UV_STARTUP_PROBE=1 timeout 120 wine "$build/bin/zr740uv.exe" "$file" 2>"$work/stderr" |
        tr -d '\r')
    grep -qx table <<<"$painted" || {
        cat "$work/stderr" >&2
        echo "run-tests: the window program painted no grid" >&2
        exit 1
    }
    echo "run-tests: the window program painted its channel grid offscreen"
)
"$here/installer.sh" "$setup" "$prefixes/installer"
"$here/com-port.sh" "$build" "$prefixes/com-port"
