#!/usr/bin/env bash
# The program used by keyboard alone, as a screen reader user would, read
# through the accessibility tree (AT-SPI): scripts/keyboard_session.py, in
# Xvfb and a D-Bus session of its own. Usage: scripts/keyboard-session.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
# Debian's pyatspi is for the system's own Python.
exec timeout 180 xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- /usr/bin/python3 scripts/keyboard_session.py "$build/bin"
