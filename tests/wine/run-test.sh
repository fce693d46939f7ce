#!/usr/bin/env bash
# Runs one test program of the Windows build under Wine; ctest's launcher
# there (cmake/Windows.cmake):
#
#   run-test.sh QT PREFIXES PROGRAM.exe [ARGUMENTS...]
#
# The test gets a Wine prefix under PREFIXES, the one ctest's resource
# "wineprefix" names (tests/wine/run-tests.sh gives ctest one per job), else
# the first, and has it to itself while it runs; it starts as a new user
# would (tests/wine/wine-env.sh: zr_wine_fresh_user).
set -euo pipefail
if [ "${1:-}" != --locked ]; then
    prefixes=$2
    id=1
    if [ -n "${CTEST_RESOURCE_GROUP_0_WINEPREFIX:-}" ]; then
        id=${CTEST_RESOURCE_GROUP_0_WINEPREFIX#id:}
        id=${id%%,*}
    fi
    mkdir -p "$prefixes"
    # Held by flock itself, not passed on to Wine and the servers it starts.
    exec flock --close "$prefixes/$id.lock" "$0" --locked "$id" "$@"
fi
id=$2
QT=$3
export WINEPREFIX=$4/$id
shift 4
. "$(dirname "$0")/wine-env.sh"
zr_wine_prefix
zr_wine_fresh_user
exec wine "$@"
