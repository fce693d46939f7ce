# Sourced by the Wine test scripts: the environment in which the Windows
# programs run under Wine, given QT (the Windows Qt's folder) and WINEPREFIX.
# Wine says nothing of its own, installs no .NET or HTML engine into a new
# prefix and makes no Linux menu entries for Windows shortcuts; the programs
# find Qt's and the compiler's DLLs through WINEPATH.
export WINEDEBUG=${WINEDEBUG:--all}
# Wine reads the Linux command line in the locale's character set.
export LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
zr_gcc_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
zr_pthread_dlls=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="Z:$QT/bin;Z:$zr_gcc_dlls;Z:$zr_pthread_dlls"

# Wine hands no QT_ variable of Linux to Windows programs, so Qt's settings
# are the prefix user's environment (HKEY_CURRENT_USER\Environment): Qt's
# plugins, the offscreen platform (a program started with "-platform
# windows" draws in real windows), a font folder for it (on Windows it
# draws with FreeType from one folder), and Qt's messages and a test's results on the
# standard streams, not in the debugger's log that Windows programs without
# a console write to.
zr_wine_qt_environment() {
    cat <<ENV
REGEDIT4

[HKEY_CURRENT_USER\\Environment]
"QT_PLUGIN_PATH"="Z:$QT/plugins"
"QT_QPA_PLATFORM"="offscreen"
"QT_QPA_FONTDIR"="Z:$WINEPREFIX/offscreen-fonts"
"QT_FORCE_STDERR_LOGGING"="1"
ENV
}

# Makes the prefix WINEPREFIX when it is not there yet and gives it the
# environment above.
zr_wine_prefix() {
    if [ ! -e "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$(dirname "$WINEPREFIX")"
        wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
    # The offscreen platform's fonts: Latin and Chinese, as on Linux.
    mkdir -p "$WINEPREFIX/offscreen-fonts"
    find /usr/share/fonts \( -name 'DejaVu*.ttf' -o -name 'NotoSansCJK-*.ttc' \) \
        -exec ln -sf {} "$WINEPREFIX/offscreen-fonts/" \;
    if ! zr_wine_qt_environment | cmp -s - "$WINEPREFIX/qt-environment.reg"; then
        zr_wine_qt_environment >"$WINEPREFIX/qt-environment.reg"
        wine regedit /S 'Z:'"${WINEPREFIX//\//\\}"'\qt-environment.reg' >/dev/null 2>&1
    fi
}

# Takes away what the programs and tests keep for the user: the settings
# (HKEY_CURRENT_USER\Software\Nordal), the application data and temporary
# files, so that the next program starts as on a new account.
zr_wine_fresh_user() {
    wine reg delete 'HKCU\Software\Nordal' /f >/dev/null 2>&1 || true
    local user
    for user in "$WINEPREFIX"/drive_c/users/*/; do
        rm -rf "$user/AppData/Roaming/Nordal" "$user/AppData/Local/Nordal"
        find "$user/AppData/Local/Temp" -mindepth 1 -delete 2>/dev/null || true
    done
}
