#!/usr/bin/env bash
# The Windows command-line tool on a Wine COM port whose device is the
# virtual radio's pseudo-terminal (the radio of the Linux build): the port
# opens and the handshake goes out; Ctrl+C stops the transfer with its
# message and the end byte; a port that is not there gives the system's
# reason.
#
#   QT=QT_FOLDER tests/wine/com-port.sh BUILD_FOLDER PREFIX
#
# What Wine cannot do: the radio's answers never reach a Windows program
# under Wine. Qt SerialPort waits for serial events through an I/O
# completion port; Wine 8 completes that wait at once (a pseudo-terminal
# has no modem lines) or, with modem lines, only when a byte arrives, and
# posts no completion either way, so the program never starts reading.
# Nor does Wine keep a serial port to one program, as Windows does (a
# second program opens it as well), so a port in use cannot be shown here.
# Whole reads and writes, and ports in use, are tested on Linux
# (tst_clilines, tst_cliradio and others), the engine under Wine by
# tst_cloneengine and fuzz_clone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
export WINEPREFIX=$2
: "${QT:?QT must name the Windows Qt folder}"
. "$here/wine-env.sh"
radio_program=$(dirname "$build")/build/bin/zr740uv-radio
[ -x "$radio_program" ] || radio_program=${ZR_LINUX_RADIO:?"no virtual radio: build the Linux build first"}
fail() { echo "com-port: $*" >&2; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
winpath() { printf 'Z:%s' "${1//\//\\}"; }
cli=$build/bin/zr740uv-cli.exe

rm -rf "$WINEPREFIX"
zr_wine_prefix
"$radio_program" >"$work/radio.path" 2>"$work/radio.err" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/radio.path" ] && break; sleep 0.1; done
pty=$(head -n 1 "$work/radio.path")
[ -n "$pty" ] || fail "the virtual radio did not start: $(cat "$work/radio.err")"
ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"

# A port that is not there.
set +e
wine "$cli" read --port COM9 -o "$(winpath "$work/none.dat")" >/dev/null 2>"$work/none.err"
code=$?
err=$(tr -d '\r' <"$work/none.err")
[ "$code" -eq 1 ] || fail "a missing port ended with $code: $err"
set -e
grep -q '^zr740uv-cli: COM9: ' <<<"$err" || fail "no port COM9: $err"
[ ! -e "$work/none.dat" ] || fail "a file was written for a missing port"

# The program opens COM5, its handshake goes out, and it waits for the
# answer.
wine "$cli" read --port COM5 -o "$(winpath "$work/first.dat")" --trace "$(winpath "$work/trace.txt")" \
    >"$work/first.out" 2>"$work/first.err" &
first=$!
pids+=($first)
for _ in $(seq 100); do grep -q XONLINE "$work/trace.txt" 2>/dev/null && break; sleep 0.1; done
grep -q 'TX .*XONLINE' "$work/trace.txt" || fail "the handshake did not go out: $(cat "$work/first.err")"

# Ctrl+C stops the first one after the frame in flight, with the end byte.
kill -INT "$first"
set +e
wait "$first"
code=$?
set -e
[ "$code" -eq 1 ] || fail "the interrupted read ended with $code: $(cat "$work/first.err")"
grep -qF 'Interrupted: the read was stopped, no file was written.' "$work/first.err" ||
    fail "the interrupted read did not say so: $(cat "$work/first.err")"
[ ! -e "$work/first.dat" ] || fail "the interrupted read wrote a file"
tail -n 3 "$work/trace.txt" | grep -q 'TX .* 45 ' || fail "no end byte after the interrupt"
echo "com-port: the handshake goes out; a missing port and an interrupted read say so"
