#!/usr/bin/env bash
# Installs the Debian packages the build needs, when missing; with --tests
# also those the tests and the install check use; with --windows those of the
# Windows build (scripts/windows.sh): the MinGW-w64 cross compiler, Wine, the
# installer maker, and Debian's source packages of Qt and yaml-cpp, for which
# a source entry is added to the package sources when there is none; with
# --screenshots those of the screenshot scripts (scripts/screenshots.sh).
#
#   scripts/deps.sh [--tests] [--windows] [--screenshots]
set -euo pipefail
# qt6-base-private-dev: the accessibility test turns the platform's
# accessibility on through it.
packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-translations-l10n
          fonts-noto-cjk libgl-dev libyaml-cpp-dev qt6-base-private-dev)
windows=false
for option in "$@"; do
    case "$option" in
    --tests)
        # The install check: the desktop entry and metainfo validators, the MIME
        # database, the Debian package tools (dpkg-shlibdeps and the file type
        # check it needs) and the man page formatter; the fuzz replay: clang and
        # its sanitizer and libFuzzer runtimes; the format check: clang-format;
        # the keyboard session (scripts/keyboard-session.sh): Xvfb, a window
        # manager and its property reader, the accessibility bus and its Python
        # client, a D-Bus session, and xdotool for the keys.
        packages+=(desktop-file-utils appstream shared-mime-info dpkg-dev file groff-base
                   clang libclang-rt-14-dev clang-format-14
                   xvfb xauth openbox x11-utils at-spi2-core python3-pyatspi dbus-daemon xdotool)
        ;;
    --windows)
        # The cross compiler (POSIX threads, which Qt's std::thread needs)
        # and a compile cache, Wine to run the programs and tests, the
        # installer maker, zip for the portable folder, the resource lister
        # (icoutils) for the bundle check, the source package tools, Qt's
        # build tools of this machine, and Xvfb for the installed program's
        # window under Wine.
        packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 ccache wine wine64 nsis
                   zip icoutils dpkg-dev qt6-base-dev-tools xvfb xauth)
        windows=true
        ;;
    --screenshots)
        # Xvfb for the screen, a window manager for the frames of the
        # dialogs, and ImageMagick's import for the pictures of the whole
        # screen.
        packages+=(xvfb xauth openbox imagemagick)
        ;;
    *)
        echo "usage: scripts/deps.sh [--tests] [--windows] [--screenshots]" >&2
        exit 2
        ;;
    esac
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
updated=false
update() {
    $updated || "${as_root[@]}" apt-get update -qq
    updated=true
}
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    update
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi

if $windows; then
    # Source entries beside the system's own package entries (the same
    # places, suites, components and keys), so that apt-get source finds
    # Debian's Qt and yaml-cpp.
    if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
        lines=$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
                    sed -n 's/^deb\([[:space:]]\)/deb-src\1/p')
        stanzas=$(for f in /etc/apt/sources.list.d/*.sources; do
                      [ -e "$f" ] || continue
                      awk 'function flush() { if (keep) printf "%s\n", text; keep = 0; text = "" }
                           /^[[:space:]]*$/ { flush(); next }
                           /^Types:/ { keep = ($0 ~ /[ \t]deb([ \t]|$)/); $0 = "Types: deb-src" }
                           { text = text $0 "\n" }
                           END { flush() }' "$f"
                  done)
        [ -n "$lines$stanzas" ] || { echo "deps: no package entries to add source entries for" >&2; exit 1; }
        [ -z "$lines" ] || "${as_root[@]}" tee /etc/apt/sources.list.d/zr740uv-deb-src.list \
            <<<"$lines" >/dev/null
        [ -z "$stanzas" ] || "${as_root[@]}" tee /etc/apt/sources.list.d/zr740uv-deb-src.sources \
            <<<"$stanzas" >/dev/null
        updated=false
        update
    fi
fi
