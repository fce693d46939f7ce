; The installer of the Windows programs, made by scripts/windows.sh:
;
;   makensis -NOCD -DVERSION=1.0.3 -DFILES=FOLDER -DICON=FILE.ico -DOUTFILE=SETUP.exe installer.nsi
;
; FOLDER holds install-files.nsh and uninstall-files.nsh, the lists of the
; installed folder's files. For the user who runs it, without
; administrator rights: the programs in %LOCALAPPDATA%\Programs\ZR740 UV, a
; Start-menu entry, data files (.dat) opening in the program, and an
; uninstaller that Windows' list of programs knows. /S installs silently.

; A 64-bit installer for the 64-bit programs.
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "ZR740 UV"
!define COMPANY "Nordal"
!define PROGID "Nordal.ZR740UV.DataFile"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "Software\${COMPANY}\${PRODUCT} Setup" "InstallFolder"
RequestExecutionLevel user
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COMPANY}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\zr740uv.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

Function .onInit
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Section "Install"
    SetShellVarContext current
    !include "${FILES}\install-files.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zr740uv.exe" "" "$INSTDIR\zr740uv.exe" 0

    ; Data files open in the program; .dat is taken only when nothing else
    ; has it, and is offered under "Open with" in any case.
    WriteRegStr HKCU "Software\Classes\${PROGID}" "" "${PRODUCT} data file"
    WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\zr740uv.exe,0"
    WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\zr740uv.exe" "%1"'
    WriteRegStr HKCU "Software\Classes\.dat\OpenWithProgids" "${PROGID}" ""
    ReadRegStr $0 HKCU "Software\Classes\.dat" ""
    StrCmp $0 "" 0 +2
        WriteRegStr HKCU "Software\Classes\.dat" "" "${PROGID}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    WriteRegStr HKCU "Software\${COMPANY}\${PRODUCT} Setup" "InstallFolder" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zr740uv.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    !include "${FILES}\uninstall-files.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    ReadRegStr $0 HKCU "Software\Classes\.dat" ""
    StrCmp $0 "${PROGID}" 0 +2
        DeleteRegValue HKCU "Software\Classes\.dat" ""
    DeleteRegValue HKCU "Software\Classes\.dat\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKCU "Software\Classes\.dat\OpenWithProgids"
    DeleteRegKey /ifempty HKCU "Software\Classes\.dat"
    DeleteRegKey HKCU "Software\Classes\${PROGID}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "Software\${COMPANY}\${PRODUCT} Setup"
    DeleteRegKey /ifempty HKCU "Software\${COMPANY}"
SectionEnd
