#!/usr/bin/env bash
# Builds the Windows libraries the programs link (Qt Base, Qt SerialPort and
# yaml-cpp, from Debian's own source packages of the versions the Linux build
# uses) with MinGW-w64, once, into a cache outside the clone that later runs
# and other clones reuse; prints the folder they are installed in.
#
#   scripts/windows-qt.sh            (ZR_WINDOWS_CACHE, ZR_QT_JOBS: see below)
#
# The cache is ${ZR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zr740uv-windows}.
# A folder there is named after the Qt version and a hash of this recipe
# (this script and the toolchain file), so a changed recipe builds anew; its
# build log stays beside it. Only what the programs use is built: Qt Core,
# Gui, Widgets, PrintSupport and Test, the Windows and offscreen platform
# plugins and the Windows style; no OpenGL, SQL, network, D-Bus, XML,
# graphics view or image format plugins; no examples, tests or tools (the
# build machine's moc, rcc and uic are used). ZR_QT_JOBS (default: 6, or
# fewer processors) bounds the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${ZR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zr740uv-windows}
jobs=${ZR_QT_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
serialport_version=$(dpkg-query -W -f='${source:Version}' libqt6serialport6)
yaml_version=$(dpkg-query -W -f='${source:Version}' libyaml-cpp-dev)
recipe=$(cat "$0" "$toolchain" | sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-$recipe
log() { echo "windows-qt: $*" >&2; }

mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9
if [ -e "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
fi
log "building Qt $qt_version, Qt SerialPort $serialport_version and yaml-cpp $yaml_version" \
    "for Windows into $prefix ($jobs jobs; once)"
started=$(date +%s)
rm -rf "$prefix" "$prefix.work"
work=$prefix.work
mkdir -p "$work" "$prefix"
# Qt records its toolchain file: a copy in the cache outlives the clone.
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
buildlog=$prefix.log
: >"$buildlog"
step() { # what, command...
    local what=$1
    shift
    log "$what"
    if ! "$@" >>"$buildlog" 2>&1; then
        tail -n 40 "$buildlog" >&2
        log "failed: $what (the whole log: $buildlog)"
        exit 1
    fi
}

cd "$work"
step "fetching the source packages" \
    apt-get source -qq qt6-base="$qt_version" qt6-serialport="$serialport_version" \
    yaml-cpp="$yaml_version"
qtbase=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
serialport=$(find . -maxdepth 1 -type d -name 'qt6-serialport-*' | head -n 1)
yaml=$(find . -maxdepth 1 -type d -name 'yaml-cpp-*' | head -n 1)

# Qt Base: shared libraries; the third-party libraries Qt carries (zlib,
# PCRE2, FreeType, HarfBuzz, libpng) built in, none from the system; no
# tablet events (Debian's source leaves out the header the Windows plugin
# needs for them).
step "configuring Qt Base" \
    cmake -S "$qtbase" -B qtbase-build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_zstd=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF -DFEATURE_graphicsview=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF
step "building Qt Base" cmake --build qtbase-build --parallel "$jobs"
step "installing Qt Base" cmake --install qtbase-build
step "configuring Qt SerialPort" \
    "$prefix/bin/qt-cmake" -S "$serialport" -B serialport-build -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
step "building Qt SerialPort" cmake --build serialport-build --parallel "$jobs"
step "installing Qt SerialPort" cmake --install serialport-build
# yaml-cpp as a static library, linked into the programs.
step "configuring yaml-cpp" \
    "$prefix/bin/qt-cmake" -S "$yaml" -B yaml-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DYAML_BUILD_SHARED_LIBS=OFF -DYAML_CPP_BUILD_TESTS=OFF \
    -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=ON
step "building yaml-cpp" cmake --build yaml-build --parallel "$jobs"
step "installing yaml-cpp" cmake --install yaml-build

cd "$cache"
rm -rf "$work"
touch "$prefix/complete"
log "done in $(( $(date +%s) - started )) s ($(du -sh "$prefix" | cut -f1) installed)"
echo "$prefix"
