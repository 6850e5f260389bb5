; The Windows installer: the game's folder for the player alone, in
; %LOCALAPPDATA%\Programs\Quorvalen, with no administrator's rights asked; a Start menu entry that
; starts the game in that folder; an entry in Apps & features whose uninstaller removes what was
; installed and keeps the player's high score (hiscr.dat), with the folder that holds it.
; make_packages.cmake compiles it with makensis, defining VERSION, FILE_VERSION, OUTFILE and FILES,
; an include of two macros that install and remove each of the package's files.

; A 64-bit installer for a 64-bit game: it runs where the game runs, Wine without its 32-bit half too.
Target amd64-unicode
SetCompressor /SOLID lzma
; Files get the time they are installed at, and the installer holds none of the build's: the same
; sources make the same installer.
SetDateSave off

!include "MUI2.nsh"
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvalen"

Name "Quorvalen"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Quorvalen"
BrandingText "Quorvalen ${VERSION}"
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Quorvalen"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Quorvalen ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT licence"

!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvalen.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section
  ; The folder the files go to is also the one the shortcut and the finish page start the game in.
  SetOutPath "$INSTDIR"
  !insertmacro INSTALL_FILES
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quorvalen.lnk" "$INSTDIR\quorvalen.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quorvalen"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Quorvalen developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvalen.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !insertmacro REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Quorvalen.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Removed only when empty: the player's hiscr.dat stays, and the folder with it.
  RMDir "$INSTDIR"
SectionEnd
