#!/usr/bin/env bash
# Builds the Debian package from the build tree into a folder of its own, unpacks it into
# an empty root and checks what a school gets: the program, its data, the manual, the desktop
# entry, the MIME type and the icon; then starts the unpacked program, which must find its data.
#   check_package.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/zelvor-telmora_*_*.deb)
name=$(basename "$deb")
[[ $name == "zelvor-telmora_1.2.0_$(dpkg --print-architecture).deb" ]] || { echo "unexpected name $name"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libcurl4 libsodium23 qt6-qpa-plugins; do
  [[ $depends == *"$lib"* ]] || { echo "Depends lacks $lib: $depends"; exit 1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/telmora usr/bin/telmora-cli \
         usr/share/zelvor-telmora/ustawienia.set \
         usr/share/zelvor-telmora/pliki_katalogi.set \
         usr/share/zelvor-telmora/grafika/orzel.emf \
         usr/share/zelvor-telmora/pomoc/index.html \
         usr/share/zelvor-telmora/pomoc/drukowanie.html \
         usr/share/zelvor-telmora/pomoc/obrazy/okno_glowne.png \
         usr/share/applications/zelvor-telmora.desktop \
         usr/share/mime/packages/zelvor-telmora.xml \
         usr/share/icons/hicolor/scalable/apps/zelvor-telmora.svg; do
  [[ -f $root/$f ]] || { echo "missing in the package: $f"; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/zelvor-telmora.desktop"

# The unpacked program, started with a home of its own: it provisions its data folder from
# the package's data and registers the file type. Requests beyond this machine go nowhere.
home=$work/home
mkdir -p "$home/data" "$home/run"
chmod 700 "$home/run"
env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen http_proxy=http://127.0.0.1:9 https_proxy=http://127.0.0.1:9 \
    "$root/usr/bin/telmora" >"$work/run.log" 2>&1 &
pid=$!
settings=$home/data/Zelvor-Telmora/ustawienia.set
for _ in $(seq 1 600); do
  grep -qs 'USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>FALSE' "$settings" && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.2
done
if ! kill -0 $pid 2>/dev/null; then
  wait $pid || true
  echo "the program ended early"; cat "$work/run.log"; exit 1
fi
kill $pid; wait $pid || true
for f in Zelvor-Telmora/ustawienia.set Zelvor-Telmora/grafika/orzel.emf applications/zelvor-telmora.desktop; do
  [[ -f $home/data/$f ]] || { echo "the program did not make $f"; cat "$work/run.log"; exit 1; }
done
grep -q 'USTAW SKOJARZENIE PLIKOW Z PROGRAMEM>FALSE' "$settings"
echo "package $name checked"
