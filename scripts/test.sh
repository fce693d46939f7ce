#!/usr/bin/env bash
# Installs what is missing, builds, checks the installed files and the
# Debian package, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
scripts/build.sh
scripts/check-install.sh build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
