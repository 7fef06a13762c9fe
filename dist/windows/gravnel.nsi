; gravnel-setup.exe: puts gravnel.scr into the system folder, where the screen saver settings list
; it, and an uninstaller into Programs and Features. The Windows build makes it:
;   makensis -DVERSION=x.y.z -DSCR=gravnel.scr -DICON=gravnel.ico -DOUTFILE=gravnel-setup.exe gravnel.nsi
; "gravnel-setup.exe /S" installs without a question (for administrators), and "uninstall.exe /S"
; removes it and keeps the users' settings.
Unicode true
; gravnel.scr is a 64-bit program: a 64-bit installer sees the real system folder and registry.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!ifndef VERSION | SCR | ICON | OUTFILE
  !error "makensis -DVERSION=... -DSCR=... -DICON=... -DOUTFILE=... gravnel.nsi"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gravnel"

Name "Gravnel"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\Gravnel"
ShowInstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Gravnel"
VIAddVersionKey /LANG=1033 "FileDescription" "Gravnel screen saver setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" ""

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

; The finish page offers what Explorer's Install does: the screen saver settings with it chosen.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Make Gravnel the screen saver"
!define MUI_FINISHPAGE_RUN_FUNCTION ChooseScreenSaver
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Gravnel"
  SetOutPath "$SYSDIR"
  File "/oname=gravnel.scr" "${SCR}"
  CreateDirectory "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Gravnel screen saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\gravnel.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; Kilobytes, for the size column.
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" 512
SectionEnd

Function ChooseScreenSaver
  Exec '"$SYSDIR\rundll32.exe" desk.cpl,InstallScreenSaver $SYSDIR\gravnel.scr'
FunctionEnd

Section "Uninstall"
  Delete "$SYSDIR\gravnel.scr"
  ; A screen saver that is gone is no longer the chosen one (NSIS compares without letter case).
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "$SYSDIR\gravnel.scr"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}

  ; The settings are the user's: kept unless they say otherwise, and always in silent mode.
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Remove the Gravnel settings too (the list of pictures and the options)?" /SD IDNO IDNO keep
    Delete "$WINDIR\Gravnel.ini"
    Delete "$LOCALAPPDATA\VirtualStore\Windows\Gravnel.ini"
  keep:

  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
