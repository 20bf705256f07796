# Sourced by the Windows scripts: a fresh Wine prefix of our own under the build folder,
# made once per run and waited for, with the Liberation fonts standing in for
# "Times New Roman" and "Arial" (the same metrics), and the toolchain's DLLs on the path.
# Needs BUILD (the Windows build folder) and PREFIX (the toolchain prefix).
export WINEPREFIX=$(realpath "$BUILD")/wineprefix
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko installers: nothing here needs them, and they would ask.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
winpath() { echo "Z:$(realpath "$1" | tr / '\\')"; }

wine_fresh_prefix() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    timeout 300 wineboot --init > /dev/null 2>&1
    wineserver -w
    # Font replacements: what asks for Times New Roman or Arial gets Liberation Serif or
    # Liberation Sans, both metric twins.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp /usr/share/fonts/truetype/liberation2/*.ttf "$fonts"/
    local reg=$WINEPREFIX/fonts.reg
    {
        printf 'REGEDIT4\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        printf '"Times New Roman"="Liberation Serif"\r\n"Arial"="Liberation Sans"\r\n"Courier New"="Liberation Mono"\r\n\r\n'
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
        printf '"Times New Roman"="Liberation Serif"\r\n"Arial"="Liberation Sans"\r\n"Courier New"="Liberation Mono"\r\n\r\n'
    } > "$reg"
    timeout 120 wine regedit /S "$(winpath "$reg")" > /dev/null 2>&1
    wineserver -w
}

# The toolchain's Qt and the MinGW runtime for programs run from the build folder.
export WINEPATH="$(winpath "$PREFIX/bin");$(winpath "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")");$(winpath /usr/x86_64-w64-mingw32/lib)"
# Wine hands no QT_* variable of Linux to a Windows program (they are Linux Qt's); a variable
# named WINEQT_* reaches it as QT_*.
export WINEQT_PLUGIN_PATH=$(winpath "$PREFIX/plugins")
