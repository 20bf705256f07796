; The setup program of Zelvor - Szkoła Telmora (made by make-setup.sh, which defines VERSION,
; OUTFILE, ICON, SIZE_KB and the two lists of files).
;
; Installs for the current user without administrator rights (Local AppData\Programs), or
; for everybody into Program Files when run as administrator; an existing installation is
; updated where it is. Silent with /S (and /D=folder). /CURRENTUSER installs for the current
; user only, also for an administrator. /WAITPID=n is how the program's own update starts it:
; wait for that process to end before replacing its files, and start the program again
; afterwards.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Zelvor - Szkoła Telmora"
!define PROG_ID "Zelvor-Telmora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvor-Telmora"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define UNINSTALLER "odinstaluj.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1045 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1045 "FileDescription" "Instalator programu ${PRODUCT}"
VIAddVersionKey /LANG=1045 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "CompanyName" "Zelvor"
VIAddVersionKey /LANG=1045 "LegalCopyright" "© Zelvor"

Var AllUsers
Var WaitPid
Var CurrentUserOnly

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\telmora.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

Function .onInit
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/WAITPID=" $R1
    ${IfNot} ${Errors}
        StrCpy $WaitPid $R1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CURRENTUSER" $R1
    ${If} ${Errors}
        StrCpy $CurrentUserOnly 0
    ${Else}
        StrCpy $CurrentUserOnly 1
    ${EndIf}

    StrCpy $AllUsers 0
    ; An installation that is there already is updated in its place.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
        StrCpy $2 $0
    ${ElseIf} $CurrentUserOnly == 1
        StrCpy $2 ""
    ${ElseIf} $1 != ""
        StrCpy $2 $1
        StrCpy $AllUsers 1
    ${Else}
        StrCpy $2 ""
        UserInfo::GetAccountType
        Pop $3
        ${If} $3 == "Admin"
            StrCpy $AllUsers 1
        ${EndIf}
    ${EndIf}
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
    ; /D= fills INSTDIR before this function runs; it wins.
    ${If} $INSTDIR == ""
        ${If} $2 != ""
            StrCpy $INSTDIR $2
        ${ElseIf} $AllUsers == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\${PROG_ID}"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PROG_ID}"
        ${EndIf}
    ${EndIf}
FunctionEnd

!macro WriteAssociation ROOT
    WriteRegStr ${ROOT} "Software\Classes\.tlmr" "" "${PROG_ID}"
    WriteRegStr ${ROOT} "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\telmora.exe,0"
    WriteRegStr ${ROOT} "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\telmora.exe" "%1"'
!macroend

Section
    ; An update started by the program: its files are free only once it has ended.
    ${If} $WaitPid != ""
        System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i $WaitPid) p .r0'
        ${If} $0 P<> 0
            System::Call 'kernel32::WaitForSingleObject(p r0, i 60000) i .r1'
            System::Call 'kernel32::CloseHandle(p r0)'
        ${EndIf}
    ${EndIf}

    !include "${INSTALL_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortCut "${SHORTCUT}" "$INSTDIR\telmora.exe" "" "$INSTDIR\telmora.exe" 0

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\telmora.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Zelvor"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}

    !insertmacro WriteAssociation SHCTX
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function .onInstSuccess
    ; The program closed for its update: it comes back by itself.
    ${If} $WaitPid != ""
        Exec '"$INSTDIR\telmora.exe"'
    ${EndIf}
FunctionEnd

Function un.onInit
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        SetShellVarContext all
    ${EndIf}
FunctionEnd

; Only keys that name this program: another program's claim on ".tlmr" is left alone.
!macro RemoveAssociation ROOT
    ReadRegStr $0 ${ROOT} "Software\Classes\.tlmr" ""
    ${If} $0 == "${PROG_ID}"
        DeleteRegKey ${ROOT} "Software\Classes\.tlmr"
    ${EndIf}
    DeleteRegKey ${ROOT} "Software\Classes\${PROG_ID}"
!macroend

; The program's own files, by name: the user's data folder (Local AppData\Zelvor-Telmora)
; and any certificate file saved beside the program stay.
Section "Uninstall"
    !include "${UNINSTALL_FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "${SHORTCUT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    !insertmacro RemoveAssociation SHCTX
    !insertmacro RemoveAssociation HKCU
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
