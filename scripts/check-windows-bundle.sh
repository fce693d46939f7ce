#!/usr/bin/env bash
# Checks the installed folder of the Windows build (what the installer and
# the zip hold, scripts/windows.sh): every DLL that a program, a DLL or a
# plugin in it imports is in the folder or is one of Windows' own; every DLL
# in it is imported by something in it; the plugins are exactly those the
# window program loads; the window program opens no console and every
# program carries the icon and version information.
#
#   scripts/check-windows-bundle.sh FOLDER
set -euo pipefail
folder=$(cd "$1" && pwd)
objdump=x86_64-w64-mingw32-objdump
fail() { echo "check-windows-bundle: $*" >&2; exit 1; }

# Windows' own DLLs (lower case), which no program ships.
system_dlls=" advapi32.dll authz.dll comctl32.dll comdlg32.dll d3d11.dll d3d12.dll d3d9.dll
    dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll mpr.dll msvcrt.dll
    netapi32.dll ntdll.dll ole32.dll oleaut32.dll setupapi.dll shell32.dll shlwapi.dll
    user32.dll userenv.dll uxtheme.dll version.dll winmm.dll winspool.drv ws2_32.dll
    wtsapi32.dll cfgmgr32.dll shcore.dll "
system_dlls=$(tr -s ' \n' ' ' <<<"$system_dlls")
expected_plugins=$'plugins/platforms/qwindows.dll\nplugins/styles/qwindowsvistastyle.dll'

cd "$folder"
plugins=$(find plugins -type f | sort)
[ "$plugins" = "$expected_plugins" ] ||
    fail "the plugins are not the ones the program loads:"$'\n'"$plugins"
mapfile -t modules < <(find . -maxdepth 1 -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort;
                       find plugins -type f -iname '*.dll' | sort)
declare -A shipped=() imported=()
for f in ./*.dll; do
    [ -e "$f" ] || continue
    name=$(basename "$f")
    shipped[${name,,}]=$name
done
status=0
for module in "${modules[@]}"; do
    mapfile -t imports < <("$objdump" -p "$module" | sed -n 's/^\s*DLL Name: //p')
    [ ${#imports[@]} -gt 0 ] || fail "$module imports nothing: not a Windows program?"
    for dll in "${imports[@]}"; do
        lower=${dll,,}
        if [ -n "${shipped[$lower]:-}" ]; then
            imported[$lower]=1
        elif [[ $lower == api-ms-win-* || $system_dlls == *" $lower "* ]]; then
            :
        else
            echo "check-windows-bundle: $module imports $dll, which is not in the folder" >&2
            status=1
        fi
    done
done
for lower in "${!shipped[@]}"; do
    [ -n "${imported[$lower]:-}" ] || {
        echo "check-windows-bundle: ${shipped[$lower]} is in the folder but nothing imports it" >&2
        status=1
    }
done
[ $status -eq 0 ] || exit 1

subsystem() { "$objdump" -p "$1" | sed -n 's/^Subsystem\s\+[0-9a-f]\+\s\+(\(.*\))/\1/p'; }
[ "$(subsystem zr740uv.exe)" = "Windows GUI" ] || fail "zr740uv.exe would open a console window"
[ "$(subsystem zr740uv-cli.exe)" = "Windows CUI" ] || fail "zr740uv-cli.exe is not a console program"
for program in *.exe; do
    resources=$(wrestool -l "$program")
    grep -q -- '--type=14 ' <<<"$resources" || fail "$program has no icon"
    grep -q -- '--type=16 ' <<<"$resources" || fail "$program has no version information"
done
for file in ZR740_E.tlb ZR740_C.tlb qt.conf translations/qtbase_zh_CN.qm; do
    [ -f "$file" ] || fail "$file is missing"
done
echo "check-windows-bundle: ${#modules[@]} programs, DLLs and plugins; every import is in the" \
     "folder or Windows' own, and every DLL is used"
