#!/usr/bin/env bash
# Installs what is missing, checks the form of the sources, builds, checks
# the installed files and the Debian package, runs every test and the
# keyboard session, replays the fuzz inputs through a sanitizer build, then
# builds the Windows programs, their installer and zip, and runs their tests
# under Wine (scripts/windows.sh --tests; ZR_SKIP_WINDOWS=1 leaves that out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests --windows
scripts/check-format.sh
scripts/build.sh
scripts/check-install.sh build
# Four tests a core: most of the link tests wait on a 9600-baud line or a
# 2-second watchdog, not on the processor.
jobs=$(($(nproc) * 4))
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 600)
# The program by keyboard alone, read through the accessibility tree.
scripts/keyboard-session.sh build
# The fuzz targets' corpora and regression inputs, through the sanitizers.
scripts/fuzz.sh replay
# The Windows build and its tests under Wine.
[ -n "${ZR_SKIP_WINDOWS:-}" ] || scripts/windows.sh --tests
