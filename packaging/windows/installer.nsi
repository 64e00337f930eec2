; Quillon's setup program for 64-bit Windows.
; makensis -DVERSION=0.91 -DVERSION_NUMBERS=0.91.0.0 -DOUTFILE=setup.exe -DBUILD=build.nsh installer.nsi
; build.nsh, written by the build, names the files to install (the QuillonFiles
; macro), the icon, the PATH helper and the maker's host, and defines
; WINDOW_PROGRAM when the build has the window program.
;
; An administrator installs for the machine (Program Files, HKLM); anyone else,
; or an administrator who asks with /CURRENTUSER, for himself (LocalAppData,
; HKCU). /S installs silently, /D=FOLDER (last) chooses the folder, /ADDTOPATH
; selects the PATH component. An earlier version is replaced in its own folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel highest
ManifestDPIAware true

!include "${BUILD}"
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include MUI2.nsh

!define PRODUCT Quillon
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "uninstall.exe"
!define PROGID "Quillon.bhd"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 CompanyName "${MAKER_HOST}"
VIAddVersionKey /LANG=1033 LegalCopyright "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 OriginalFilename "quillon-setup-${VERSION}-x86_64.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

; "machine" or "user": which PATH, registry root and folders this run uses.
Var Scope
; Where an earlier version is installed, if anywhere.
Var EarlierFolder

!macro UseScope SCOPE
  StrCpy $Scope ${SCOPE}
  ${If} $Scope == machine
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

!macro InstallFile NAME SOURCE
  File "/oname=${NAME}" "${SOURCE}"
!macroend

!macro RemoveFile NAME SOURCE
  Delete "$INSTDIR\${NAME}"
!macroend

; The helper edits the PATH without the 1023-character limit of this script's strings.
!macro EditPath ACTION
  InitPluginsDir
  File "/oname=$PLUGINSDIR\path_entry.exe" "${PATH_ENTRY}"
  nsExec::ExecToLog '"$PLUGINSDIR\path_entry.exe" ${ACTION} $Scope "$INSTDIR"'
  Pop $0
  ${If} $0 != 0
    DetailPrint "The PATH was left as it was (${ACTION}: $0)."
  ${EndIf}
!macroend

Section "-${PRODUCT}" SecProgram
  ; Moved to another folder, the earlier version goes first, by its own uninstaller,
  ; so that nothing of it stays behind unlisted.
  ${If} $EarlierFolder != ""
  ${AndIf} $EarlierFolder != $INSTDIR
  ${AndIf} ${FileExists} "$EarlierFolder\${UNINSTALLER}"
    ExecWait '"$EarlierFolder\${UNINSTALLER}" /S _?=$EarlierFolder'
    Delete "$EarlierFolder\${UNINSTALLER}"
    RMDir "$EarlierFolder"
  ${EndIf}
  SetOutPath "$INSTDIR"
  !insertmacro QuillonFiles InstallFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${MAKER_HOST}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" URLInfoAbout "http://${MAKER_HOST}/quillon/"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\${UNINSTALLER},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
  SectionGetSize ${SecProgram} $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

!ifdef WINDOW_PROGRAM
Section "-Start menu entry and .bhd files"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quillon.exe"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "BHD recording"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\quillon.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell" "" open
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open" "" "Open with ${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\quillon.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.bhd\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\quillon.exe\SupportedTypes" .bhd ""
  ; Quillon becomes what opens .bhd files only where no program has that role yet;
  ; a choice made in Explorer (UserChoice) is never touched.
  ; HKCR may not show the per-user classes (Wine), so the scope's own key is read too.
  ReadRegStr $0 SHCTX "Software\Classes\.bhd" ""
  ReadRegStr $1 HKCR .bhd ""
  ${If} $0 == ""
  ${AndIf} $1 == ""
    WriteRegStr SHCTX "Software\Classes\.bhd" "" "${PROGID}"
  ${EndIf}
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
!endif

Section /o "Command-line tools on the PATH" SecPath
  !insertmacro EditPath add
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" ToolsOnPath 1
SectionEnd

; Unticked on an upgrade, the component goes away as it came.
Section "-"
  ${IfNot} ${SectionIsSelected} ${SecPath}
    !insertmacro EditPath remove
    DeleteRegValue SHCTX "${UNINSTALL_KEY}" ToolsOnPath
  ${EndIf}
SectionEnd

Function .onInit
  SetRegView 64
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 /CURRENTUSER $R1
  ${If} ${Errors}
    UserInfo::GetAccountType
    Pop $R1
  ${Else}
    StrCpy $R1 User
  ${EndIf}
  ${If} $R1 == Admin
    !insertmacro UseScope machine
  ${Else}
    !insertmacro UseScope user
  ${EndIf}

  ; /D= fills $INSTDIR before this runs; otherwise an earlier version's folder, then the default.
  ReadRegStr $EarlierFolder SHCTX "${UNINSTALL_KEY}" InstallLocation
  ${If} $INSTDIR == ""
    StrCpy $INSTDIR $EarlierFolder
  ${EndIf}
  ${If} $INSTDIR == ""
    ${If} $Scope == machine
      StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${Else}
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
  ${EndIf}

  ReadRegDWORD $R1 SHCTX "${UNINSTALL_KEY}" ToolsOnPath
  ClearErrors
  ${GetOptions} $R0 /ADDTOPATH $R2
  ${If} $R1 == 1
  ${OrIfNot} ${Errors}
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  ; The machine's list of programs names this folder only when it was installed for the machine.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" InstallLocation
  ${If} $R0 == $INSTDIR
    !insertmacro UseScope machine
  ${Else}
    !insertmacro UseScope user
  ${EndIf}
FunctionEnd

; Takes away what the setup put in place, by name: files of the user's in the
; folder stay, and so does the folder with them.
Section Uninstall
  !insertmacro EditPath remove
  !insertmacro QuillonFiles RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

!ifdef WINDOW_PROGRAM
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\quillon.exe"
  DeleteRegValue SHCTX "Software\Classes\.bhd\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.bhd\OpenWithProgids"
  ReadRegStr $0 SHCTX "Software\Classes\.bhd" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.bhd" ""
  ${EndIf}
  DeleteRegKey /ifempty SHCTX "Software\Classes\.bhd"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
!endif

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
