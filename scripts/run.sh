#!/usr/bin/env bash
# Installs what is missing, builds the program (only what it needs: no tests,
# no benchmarks) and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh zr740uv
exec build/bin/zr740uv "$@"
