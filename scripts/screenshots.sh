#!/usr/bin/env bash
# Takes the README's screenshots of the main window, in English and in
# Chinese, under Xvfb (needs xvfb and imagemagick). Uses a throw-away
# settings folder, so the user's own language setting is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/screenshots
mkdir -p "$out"
shoot() { # language code, file
    local cfg
    cfg=$(mktemp -d)
    mkdir -p "$cfg/Nordal"
    printf '[General]\nLanguage=%s\n' "$1" >"$cfg/Nordal/ZR740 UV.conf"
    XDG_CONFIG_HOME="$cfg" xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        build/bin/zr740uv & pid=$!
        sleep 3
        import -window root "$0"
        kill $pid' "$2"
    rm -rf "$cfg"
}
shoot 0 "$out/main-en.png"
shoot 1 "$out/main-zh.png"
echo "wrote $out/main-en.png and $out/main-zh.png"
