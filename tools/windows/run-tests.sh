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
wineserver -k 2>/dev/null || true
echo "Windows tests took $(( $(date +%s) - START )) s"
exit $status
