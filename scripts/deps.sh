#!/usr/bin/env bash
# Installs the Debian packages the build needs, when missing; with --tests
# also those the tests and the install check use.
set -euo pipefail
# qt6-base-private-dev: the accessibility test turns the platform's
# accessibility on through it.
packages=(cmake ninja-build g++ qt6-base-dev libqt6serialport6-dev qt6-translations-l10n
          fonts-noto-cjk libgl-dev libyaml-cpp-dev qt6-base-private-dev)
if [ "${1:-}" = "--tests" ]; then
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
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
