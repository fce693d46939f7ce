#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [ -x build/bin/zr740uv ]; then
    exec build/bin/zr740uv "$@"
else
    exec build/bin/zr740uv-cli --help
fi
