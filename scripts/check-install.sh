#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks that every file is
# where it belongs and nothing else is there, that the desktop entry, the
# metainfo, the MIME type and the man pages are accepted by their tools, and
# that the installed program starts and finds its layout files; then builds
# the Debian package and lists it.
#
#   scripts/check-install.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
id=org.nordal.zr740uv
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "check-install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/zr740uv
    bin/zr740uv-cli
    bin/zr740uv-radio
    share/applications/$id.desktop
    share/icons/hicolor/scalable/apps/$id.svg
    share/metainfo/$id.metainfo.xml
    share/mime/packages/$id.xml
    share/man/man1/zr740uv.1.gz
    share/man/man1/zr740uv-cli.1.gz
    share/man/man1/zr740uv-radio.1.gz
    share/zr740uv/ZR740_C.tlb
    share/zr740uv/ZR740_E.tlb
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) \
    || fail "installed files differ from the list above (< missing, > unexpected)"
for program in zr740uv zr740uv-cli zr740uv-radio; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    [ "$("$prefix/bin/$program" --version)" = "$program $version" ] \
        || fail "$program --version does not say $version"
done
for size in 16 22 24 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" \
        || fail "the ${size}px icon is not a ${size}x${size} PNG"
done
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$id.svg"

desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx 'Exec=zr740uv %f' "$prefix/share/applications/$id.desktop" || fail "Exec line"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo names another release than $version"

# The MIME type: the database built from the package file knows *.dat.
cp -r "$prefix/share/mime" "$work/mime"
update-mime-database "$work/mime"
grep -q 'application/x-zr740uv-data:\*\.dat' "$work/mime/globs" || fail "no *.dat glob"
grep -q 'MimeType=application/x-zr740uv-data;' "$prefix/share/applications/$id.desktop" \
    || fail "the desktop entry does not open the data files"

for page in zr740uv zr740uv-cli zr740uv-radio; do
    warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
    # The package installs under another prefix than the build's.
    ! zcat "$prefix/share/man/man1/$page.1.gz" | grep -q -e /usr/local -e "$prefix" \
        || fail "man page $page names an install prefix"
done

# The installed program starts, finds its layout files in the data folder
# (no warning) and paints its channel grid.
home=$work/home
mkdir -p "$home"
if ! out=$(cd "$work" && HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        QT_QPA_PLATFORM=offscreen ZR740UV_STARTUP_PROBE=1 timeout 60 "$prefix/bin/zr740uv" \
        2>"$work/stderr"); then
    cat "$work/stderr" >&2
    fail "the installed program did not start"
fi
grep -qx table <<<"$out" || fail "the installed program painted no channel grid"
if grep -q 'layout file' "$work/stderr"; then
    cat "$work/stderr" >&2
    fail "the installed program did not find its layout files"
fi

# The Debian package.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libqt6serialport6 libqt6printsupport6 qt6-translations-l10n fonts-noto-cjk; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed"
done
dpkg-deb --contents "$deb"
[ "$(dpkg-deb --contents "$deb" | grep -c '^-')" -eq ${#expected[@]} ] \
    || fail "the package holds other files than the install"
echo "check-install: $(basename "$deb") and ${#expected[@]} installed files are in order"
