#!/usr/bin/env bash
# Checks a laid-out Windows folder: every DLL that an executable, DLL or plugin in it imports
# (objdump -p) is in the folder or is one that Windows itself has (those that Wine provides
# as its own, and the API sets), and the plugins Qt loads at run time are there. Prints what is missing.
set -euo pipefail
DIR=$1
WINE_DLLS=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
missing=0
for plugin in platforms/qwindows.dll imageformats/qjpeg.dll styles/qwindowsvistastyle.dll; do
    if [ ! -f "$DIR/$plugin" ]; then
        echo "missing plugin: $plugin"
        missing=1
    fi
done
present=$(find "$DIR" -maxdepth 1 -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')
while IFS= read -r -d '' binary; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
        lower=$(echo "$dll" | tr 'A-Z' 'a-z')
        if grep -qx "$lower" <<< "$present"; then continue; fi
        if [ -e "$WINE_DLLS/$lower" ]; then continue; fi
        # API sets (api-ms-win-*, ext-ms-win-*) are names Windows itself resolves to its own DLLs.
        case "$lower" in api-ms-win-* | ext-ms-win-*) continue ;; esac
        echo "missing: $dll (imported by ${binary#$DIR/})"
        missing=1
    done
done < <(find "$DIR" \( -iname '*.exe' -o -iname '*.dll' \) -print0)
if [ $missing -ne 0 ]; then
    echo "The laid-out folder $DIR lacks DLLs that its programs need."
    exit 1
fi
echo "Every imported DLL is in $DIR or in Windows."
