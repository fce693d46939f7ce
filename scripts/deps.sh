#!/usr/bin/env bash
# Installs the Debian packages the build needs, when missing; with --tests
# also those the tests and the install check use; with --windows those of the
# Windows build (scripts/windows.sh): the MinGW-w64 cross compiler, Wine, the
# installer maker, and Debian's source packages of Qt and yaml-cpp, for which
# a source entry is added to the package sources when there is none.
#
#   scripts/deps.sh [--tests] [--windows]
set -euo pipefail
packages=(cmake ninja-build g++ qt6-base-dev qt6-serialport-dev qt6-translations-l10n
          fonts-noto-cjk libgl-dev libyaml-cpp-dev)
windows=false
for option in "$@"; do
    case "$option" in
    --tests)
        # The install check: the desktop entry and metainfo validators, the MIME
        # database, the Debian package tools (dpkg-shlibdeps and the file type
        # check it needs) and the man page formatter; the fuzz replay: clang and
        # its sanitizer and libFuzzer runtimes; the format check: clang-format.
        packages+=(desktop-file-utils appstream shared-mime-info dpkg-dev file groff-base
                   clang libclang-rt-14-dev clang-format-14)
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
    *)
        echo "usage: scripts/deps.sh [--tests] [--windows]" >&2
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
    # Source entries beside the system's own package entries (same places,
    # same suites), so that apt-get source finds Debian's Qt and yaml-cpp.
    list=/etc/apt/sources.list.d/zr740uv-deb-src.sources
    if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources &&
            [ ! -e "$list" ]; then
        entries=$(
            {
                # One-line entries: "deb [options] URI SUITE COMPONENTS".
                cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
                    sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) \([^ ]*\) \(.*\)$/\2|\3|\4/p'
                # deb822 stanzas: their URIs, Suites and Components.
                for f in /etc/apt/sources.list.d/*.sources; do
                    [ -e "$f" ] || continue
                    awk 'function flush() { if (deb && uris != "") print uris "|" suites "|" comps
                                            deb = 0; uris = suites = comps = "" }
                         /^[[:space:]]*$/ { flush(); next }
                         /^Types:/ { deb = ($0 ~ /[ \t]deb([ \t]|$)/) }
                         /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
                         /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
                         /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
                         END { flush() }' "$f"
                done
            } | sort -u)
        [ -n "$entries" ] || { echo "deps: no package sources to add source entries for" >&2; exit 1; }
        while IFS='|' read -r uris suites comps; do
            printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uris" "$suites" "$comps"
            [ ! -e /usr/share/keyrings/debian-archive-keyring.gpg ] ||
                printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
            printf '\n'
        done <<<"$entries" | "${as_root[@]}" tee "$list" >/dev/null
        updated=false
        update
    fi
fi
