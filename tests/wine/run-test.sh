#!/usr/bin/env bash
# Runs one test program of the Windows build under Wine; ctest's launcher
# there (cmake/Windows.cmake):
#
#   run-test.sh QT PREFIXES PROGRAM.exe [ARGUMENTS...]
#
# The test gets the first Wine prefix under PREFIXES (1, 2, ...) that no
# other test has at the moment, made when it is not there yet, and has it to
# itself while it runs; so ctest may run tests side by side. It starts as a
# new user would (tests/wine/wine-env.sh: zr_wine_fresh_user).
set -euo pipefail
# What flock answers when the prefix is taken (no test fails 254 times).
taken=254
if [ "${1:-}" != --locked ]; then
    prefixes=$2
    mkdir -p "$prefixes"
    for id in $(seq 1 64); do
        # Held by flock itself, not passed on to Wine and the servers it
        # starts.
        status=0
        flock --nonblock --conflict-exit-code $taken --close "$prefixes/$id.lock" \
            "$0" --locked "$id" "$@" || status=$?
        [ $status -eq $taken ] || exit $status
    done
    echo "run-test: every Wine prefix is taken" >&2
    exit 1
fi
id=$2
QT=$3
export WINEPREFIX=$4/$id
shift 4
. "$(dirname "$0")/wine-env.sh"
zr_wine_prefix
zr_wine_fresh_user
exec wine "$@"
