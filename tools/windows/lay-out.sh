#!/usr/bin/env bash
# Lays out the Windows folder that runs as it is: <build>/Zelvor-Telmora with telmora.exe,
# telmora-cli.exe, the Qt DLLs and plugins they load, the MinGW runtime, Qt's Polish
# translations, the installation data and the manual, then checks that every DLL the
# executables import is there or is one of the system's.
# Usage: lay-out.sh BUILD_DIR TOOLCHAIN_PREFIX HOST_DATA_DIR
set -euo pipefail
BUILD=$1
PREFIX=$2
DATA=$3
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$BUILD/Zelvor-Telmora
TRIPLE=x86_64-w64-mingw32

rm -rf "$OUT.new"
mkdir -p "$OUT.new"
cp -R "$DATA"/. "$OUT.new"/
for exe in telmora telmora-cli; do
    $TRIPLE-strip -o "$OUT.new/$exe.exe" "$BUILD/bin/$exe.exe"
done
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do
    $TRIPLE-strip -o "$OUT.new/$dll.dll" "$PREFIX/bin/$dll.dll"
done
for plugin in platforms/qwindows imageformats/qjpeg imageformats/qico styles/qwindowsvistastyle; do
    mkdir -p "$OUT.new/$(dirname $plugin)"
    $TRIPLE-strip -o "$OUT.new/$plugin.dll" "$PREFIX/plugins/$plugin.dll"
done
"$HERE/runtime-dlls.sh" | while read -r dll; do cp "$dll" "$OUT.new/"; done
mkdir -p "$OUT.new/translations"
cp /usr/share/qt6/translations/qtbase_pl.qm "$OUT.new/translations/"
# Qt finds its plugins beside the executable and its translations in translations/.
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' > "$OUT.new/qt.conf"

rm -rf "$OUT"
mv "$OUT.new" "$OUT"
"$HERE/check-dlls.sh" "$OUT"
echo "Laid out $OUT ($(du -sh "$OUT" | cut -f1))"
