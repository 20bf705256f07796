#!/usr/bin/env bash
# make windows-test: runs the Windows test programs under Wine, on a fresh Wine prefix of
# their own, under Xvfb, with Qt's windows platform (Qt's offscreen platform has no font
# database on Windows: pages drawn there have no texts).
# Usage: run-tests.sh BUILD_DIR TOOLCHAIN_PREFIX
set -euo pipefail
BUILD=$1
PREFIX=$2
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/wine-env.sh"
export WINEQT_QPA_PLATFORM=windows # as QT_QPA_PLATFORM (see wine-env.sh)
START=$(date +%s)

# Tests that cannot run under Wine, each with its reason (see README, "Windows").
# (sed, not grep: a list of comments only is no failure.)
SKIP_CORE=$(sed -n '/^#/d; s/^core: *//p' "$HERE/wine-skips.txt" | tr '\n' ':')
SKIP_UI=$(sed -n '/^#/d; s/^ui: *//p' "$HERE/wine-skips.txt" | tr '\n' ':')

wine_fresh_prefix
# The test programs find Qt's plugins and Polish translations as the laid-out program does.
mkdir -p "$BUILD/bin/translations"
cp /usr/share/qt6/translations/qtbase_pl.qm "$BUILD/bin/translations/"
printf '[Paths]\nPlugins = %s\nTranslations = translations\n' "$(winpath "$PREFIX/plugins" | tr '\\' /)" > "$BUILD/bin/qt.conf"
status=0
run() { # program, skipped tests
    local program=$1 skipped=${2%:}
    local filter='*'
    [ -n "$skipped" ] && filter="*-$skipped"
    echo "== $program under Wine"
    local log=$BUILD/$program-wine.log
    local rc=0
    timeout 1200 xvfb-run -a -s '-screen 0 1600x1200x24' \
        wine "$BUILD/bin/$program.exe" --gtest_filter="$filter" > "$log" 2>&1 || rc=$?
    tr -d '\r' < "$log" | grep -v '^\(Xlib\|X Error\|  Major\|  Minor\|  Serial\|  Current serial\|  Resource id\)' || true
    if [ $rc -ne 0 ]; then
        echo "$program failed under Wine (exit $rc)"
        status=1
    fi
}
run test_core "$SKIP_CORE"
run test_ui "$SKIP_UI"

# The print test on a real queue: Wine hands the jobs of the Windows print engine to CUPS, so
# a CUPS scheduler of our own (as the Linux tests start one) shows on this side what reached
# the printer. Its PPD takes the PostScript Wine's printer driver writes as it is.
CUPS_DIR=$(mktemp -d)
chmod 755 "$CUPS_DIR"
mkdir -p "$CUPS_DIR"/{etc,spool,cache,state,log,out}
chmod 777 "$CUPS_DIR/out"
cat > "$CUPS_DIR/etc/cupsd.conf" <<CONF
Listen $CUPS_DIR/cups.sock
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$CUPS_DIR/etc/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $CUPS_DIR/etc
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
TempDir $CUPS_DIR/spool
AccessLog $CUPS_DIR/log/access_log
ErrorLog $CUPS_DIR/log/error_log
PageLog $CUPS_DIR/log/page_log
Group lp
SystemGroup root
CONF
cat > "$CUPS_DIR/etc/queue.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TELMORA.PPD"
*Manufacturer: "Test"
*Product: "(File queue)"
*ModelName: "File queue"
*ShortNickName: "File queue"
*NickName: "File queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "application/vnd.cups-postscript 0 -"
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 14 583 828"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*OpenUI *Duplex/Two-sided: PickOne
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
PPD
cupsd -f -c "$CUPS_DIR/etc/cupsd.conf" -s "$CUPS_DIR/etc/cups-files.conf" > "$CUPS_DIR/cupsd.log" 2>&1 &
CUPSD=$!
export CUPS_SERVER=$CUPS_DIR/cups.sock
for _ in $(seq 100); do lpstat -r 2> /dev/null | grep -q 'is running' && break; sleep 0.2; done
lpadmin -p telmora_test -E -v "file://$CUPS_DIR/out/telmora_test.ps" -P "$CUPS_DIR/etc/queue.ppd" 2> /dev/null
echo "== test_ui's print tests under Wine, on a CUPS queue"
rc=0
TELMORA_TEST_PRINTER=telmora_test TELMORA_TEST_PRINTER_SPOOL=$(winpath "$CUPS_DIR/spool") \
    timeout 600 xvfb-run -a -s '-screen 0 1600x1200x24' \
    wine "$BUILD/bin/test_ui.exe" --gtest_filter='PrinterJob.*:WindowsPrinting.*' > "$BUILD/test_ui-print-wine.log" 2>&1 || rc=$?
tr -d '\r' < "$BUILD/test_ui-print-wine.log" | grep -v '^\(Xlib\|X Error\|  Major\|  Minor\|  Serial\|  Current serial\|  Resource id\)' || true
if [ $rc -ne 0 ] || grep -q 'SKIPPED' "$BUILD/test_ui-print-wine.log"; then
    echo "test_ui's print tests failed or were skipped under Wine (exit $rc)"
    status=1
fi
kill "$CUPSD" 2> /dev/null || true
wait "$CUPSD" 2> /dev/null || true
unset CUPS_SERVER
rm -rf "$CUPS_DIR"
wineserver -k 2>/dev/null || true
echo "Windows tests took $(( $(date +%s) - START )) s"
exit $status
