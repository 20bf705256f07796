#!/usr/bin/env bash
# Exports every document of the example class with the Windows telmora-cli under Wine and
# with the Linux one, and checks with pdftotext -bbox that every word lands within 0.1 mm
# of where the Linux build puts it.
# Usage: compare-pdf.sh LINUX_BUILD WINDOWS_BUILD TOOLCHAIN_PREFIX
set -euo pipefail
LINUX=$(realpath "$1")
BUILD=$2
PREFIX=$3
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
source "$HERE/wine-env.sh"
[ -d "$WINEPREFIX" ] || wine_fresh_prefix
OUT=$(realpath "$BUILD")/pdf-compare
rm -rf "$OUT"
mkdir -p "$OUT/linux-data"
CLI_WIN=$(realpath "$BUILD")/Zelvor-Telmora/telmora-cli.exe
EXAMPLE=$ROOT/examples/przyklad.tlmr

DOCUMENTS=("MEN-I/33/2 ukończenie szkoły"
    "MEN-I/46/2 arkusz str. 1" "MEN-I/46/2 arkusz str. 2" "MEN-I/46/2 arkusz str. 3"
    "MEN-I/46/2 arkusz str. 4" "MEN-I/46/2 arkusz str. 5" "MEN-I/46/2 praktyka zawodowa"
    "MEN-I/46b/2 arkusz str. 1" "MEN-I/46b/2 arkusz str. 2" "MEN-I/46b/2 arkusz str. 3"
    "MEN-I/46b/2 praktyka zawodowa")
status=0
i=0
for document in "${DOCUMENTS[@]}"; do
    i=$((i + 1))
    XDG_DATA_HOME=$OUT/linux-data QT_QPA_PLATFORM=offscreen \
        "$LINUX/bin/telmora-cli" pdf "$EXAMPLE" --document "$document" -o "$OUT/$i-linux.pdf" > /dev/null
    WINEQT_QPA_PLATFORM=windows timeout 300 wine "$CLI_WIN" pdf "$(winpath "$EXAMPLE")" --document "$document" \
        -o "$(winpath "$OUT")\\$i-windows.pdf" > "$OUT/$i-wine.log" 2>&1 || true
    if [ ! -s "$OUT/$i-windows.pdf" ]; then
        echo "FAIL $document: the Windows build wrote no PDF ($OUT/$i-wine.log)"
        status=1
        continue
    fi
    pdftotext -bbox "$OUT/$i-linux.pdf" "$OUT/$i-linux.html"
    pdftotext -bbox "$OUT/$i-windows.pdf" "$OUT/$i-windows.html"
    python3 "$HERE/compare_bbox.py" "$OUT/$i-linux.html" "$OUT/$i-windows.html" "$document" || status=1
done
exit $status
