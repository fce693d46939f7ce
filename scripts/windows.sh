#!/usr/bin/env bash
# The Windows programs, built on this Linux machine with MinGW-w64, from the
# same sources: installs what it needs (scripts/deps.sh --windows), builds
# Qt for Windows once into a cache that later runs reuse
# (scripts/windows-qt.sh), builds the programs into build-windows/ and makes
#
#   build-windows/package/zr740uv-VERSION-setup.exe    the installer
#   build-windows/package/zr740uv-VERSION-windows.zip  the portable folder
#
# both from one installed folder, whose DLLs and plugins
# scripts/check-windows-bundle.sh checks.
#
#   scripts/windows.sh            build and package
#   scripts/windows.sh --tests    also build the tests and run them under
#                                 Wine (scripts/test.sh does this):
#                                 tests/wine/run-tests.sh
#
# JOBS=N bounds the build's jobs (default: all processors); ZR_QT_JOBS the
# Qt build's (default 6).
set -euo pipefail
cd "$(dirname "$0")/.."
tests=false
case "${1:-}" in
"") ;;
--tests) tests=true ;;
*)
    echo "usage: scripts/windows.sh [--tests]" >&2
    exit 2
    ;;
esac
jobs=${JOBS:-$(nproc)}
started=$(date +%s)
scripts/deps.sh --windows
qt=$(scripts/windows-qt.sh)
qt_ready=$(date +%s)

# The icon of the executables is drawn by the icon program of this machine;
# the tests talk to the virtual radio of this machine.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zr740uv-icon $($tests && echo zr740uv-radio) --parallel "$jobs"
# A build folder made with another Qt (another recipe) starts again.
if [ "$(cat build-windows/qt-folder 2>/dev/null)" != "$qt" ]; then
    rm -rf build-windows
    mkdir -p build-windows
    echo "$qt" >build-windows/qt-folder
fi
# Compiled objects are kept in the same cache (ccache), so that a build in a
# new clone compiles only what changed.
export CCACHE_DIR=${ZR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zr740uv-windows}/ccache
export CCACHE_BASEDIR=$PWD CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-2G}
"$qt/bin/qt-cmake" -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DBUILD_TESTING="$($tests && echo ON || echo OFF)" \
    -DZR_HOST_ICON_TOOL="$PWD/build/bin/zr740uv-icon" >/dev/null
cmake --build build-windows --parallel "$jobs"
built=$(date +%s)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
package=build-windows/package
folder=zr740uv-$version
rm -rf "$package"
mkdir -p "$package"
cmake --install build-windows --prefix "$package/$folder" --strip >/dev/null
scripts/check-windows-bundle.sh "$package/$folder"
(cd "$package" && zip -q -r -9 "$folder-windows.zip" "$folder")
# The installer takes the same files, each listed, so that its uninstaller
# removes exactly what it put there.
(
    cd "$package/$folder"
    find . -type d | sort | while read -r dir; do
        dir=${dir#./}
        [ "$dir" = . ] && dir=
        printf 'SetOutPath "$INSTDIR%s"\n' "${dir:+\\${dir//\//\\}}"
        find "./$dir" -maxdepth 1 -type f | sort | while read -r file; do
            printf 'File "%s"\n' "$PWD/${file#./}"
        done
    done >../install-files.nsh
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|' >../uninstall-files.nsh
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|' \
        >>../uninstall-files.nsh
)
makensis -V2 -NOCD -DVERSION="$version" -DFILES="$package" \
    -DICON="$PWD/build-windows/windows/zr740uv.ico" \
    -DOUTFILE="$PWD/$package/$folder-setup.exe" res/windows/installer.nsi
packaged=$(date +%s)
for f in "$package/$folder-setup.exe" "$package/$folder-windows.zip"; do
    echo "windows: $f ($(stat -c %s "$f") bytes)"
done
echo "windows: Qt ready after $((qt_ready - started)) s, programs built after $((built - started)) s," \
     "packaged after $((packaged - started)) s"

if $tests; then
    QT=$qt tests/wine/run-tests.sh build-windows "$package/$folder-setup.exe"
    echo "windows: tests under Wine done after $(( $(date +%s) - started )) s"
fi
