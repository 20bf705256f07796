#!/usr/bin/env bash
# Checks the setup program as a school's computer gets it, in a fresh Wine prefix of its own
# (run under a display, e.g. xvfb-run): a silent install lays out the folder, the Start-menu
# entry, the uninstall entry and the ".tlmr" association; the program starts from the
# shortcut's target, writes the association for the user on its first start and marks it
# done; a ".tlmr" file opened through the association is opened; a second setup started as
# the program's update waits for the program to end, replaces it and starts it again; the
# silent uninstall removes the program and its keys and leaves the user's data and files; the
# same for an install for the current user only.
#   test-setup.sh BUILD_DIR TOOLCHAIN_PREFIX SETUP_EXE EXAMPLE_TLMR
set -euo pipefail
BUILD=$1
PREFIX=$2
SETUP=$(realpath "$3")
EXAMPLE=$(realpath "$4")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/wine-env.sh"
# A prefix of its own, and nothing of the build on the path: the installed folder must run
# by itself.
export WINEPREFIX=$(realpath "$BUILD")/wineprefix-setup
unset WINEPATH WINEQT_PLUGIN_PATH
export WINEQT_QPA_PLATFORM=windows

failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
# The data of a registry value ("" for the default value), or nothing when it is missing.
# Read through an export, which is UTF-16: the console's code page would lose Polish letters.
reg_value() {
    local file=$WINEPREFIX/drive_c/reg-value.reg
    rm -f "$file"
    wine reg export "$1" 'C:\reg-value.reg' /y > /dev/null 2>&1 || return 0
    local name='@'
    [ -n "$2" ] && name="\"$2\""
    iconv -f utf-16 -t utf-8 "$file" | tr -d '\r' |
        awk -v name="$name" 'n == 1 && /^\[/ { exit } /^\[/ { n++; next }
             index($0, name "=\"") == 1 { v = substr($0, length(name) + 3); sub(/"$/, "", v);
                                          gsub(/\\\\/, "\001", v); gsub(/\\"/, "\"", v); gsub(/\001/, "\\", v); print v }'
}
reg_missing() { ! wine reg query "$1" > /dev/null 2>&1; }
# Waits up to $1 seconds for a command to succeed.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq "$((seconds * 4))"); do "$@" && return 0; sleep 0.25; done
    return 1
}
setting() { # the value of a tag in the user's settings file
    iconv -f cp1250 -t utf-8 "$DATA/ustawienia.set" 2>/dev/null | tr -d '\r' | sed -n "s/^<$1>//p" | head -1
}

wine_fresh_prefix
UNINSTALL='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvor-Telmora'
DATA=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Local/Zelvor-Telmora

echo "Installing $(basename "$SETUP") silently"
timeout 300 wine "$(winpath "$SETUP")" /S
wineserver -w
ROOT=HKCU
[ -n "$(reg_value "HKLM\\$UNINSTALL" InstallLocation)" ] && ROOT=HKLM
INSTDIR_WIN=$(reg_value "$ROOT\\$UNINSTALL" InstallLocation)
INSTDIR=$(wine winepath -u "$INSTDIR_WIN" 2>/dev/null | tr -d '\r')
echo "Installed into $INSTDIR_WIN ($ROOT)"
check "the program's folder is laid out" test -f "$INSTDIR/telmora.exe" -a -f "$INSTDIR/Qt6Core.dll" -a -f "$INSTDIR/pomoc/index.html"
check "every file of the folder is installed" \
    test "$(cd "$INSTDIR" && find . -type f ! -name odinstaluj.exe | sort | md5sum)" = \
         "$(cd "$BUILD/Zelvor-Telmora" && find . -type f | sort | md5sum)"
check "the uninstaller is listed" test "$(reg_value "$ROOT\\$UNINSTALL" QuietUninstallString)" = "\"$INSTDIR_WIN\\odinstaluj.exe\" /S"
check "the uninstall entry names the program" test "$(reg_value "$ROOT\\$UNINSTALL" DisplayName)" = "Zelvor - Szkoła Telmora"
SHORTCUT=$(find "$WINEPREFIX/drive_c" -name 'Zelvor - Szkoła Telmora.lnk' | head -1)
check "the Start menu has the program" test -n "$SHORTCUT"
check "the Start menu entry points at the program" grep -qa 'telmora.exe' "$SHORTCUT"
check ".tlmr belongs to the program" test "$(reg_value 'HKCR\.tlmr' '')" = "Zelvor-Telmora"
check "the open command passes the file" \
    test "$(reg_value 'HKCR\Zelvor-Telmora\shell\open\command' '')" = "\"$INSTDIR_WIN\\telmora.exe\" \"%1\""

echo "Starting the program from the shortcut"
wine start /unix "$SHORTCUT" > /dev/null 2>&1
check "the first start provisions the data folder" wait_for 60 test -f "$DATA/ustawienia.set"
check "the first start writes the user's association" wait_for 30 test -n "$(reg_value 'HKCU\Software\Classes\.tlmr' '')"
check "and marks it done" wait_for 30 test "$(setting 'USTAW SKOJARZENIE PLIKOW Z PROGRAMEM')" = FALSE
check "the user's open command names the installed program" \
    test "$(reg_value 'HKCU\Software\Classes\Zelvor-Telmora\shell\open\command' '')" = "\"$INSTDIR_WIN\\telmora.exe\" \"%1\""
wineserver -k || true

echo "Opening a .tlmr file as a double click does"
mkdir -p "$WINEPREFIX/drive_c/dane"
CLASS="$WINEPREFIX/drive_c/dane/klasa 3B.tlmr"
cp "$EXAMPLE" "$CLASS"
wine start 'C:\dane\klasa 3B.tlmr' > /dev/null 2>&1
check "the file is opened (it is locked beside it)" wait_for 60 test -f "$WINEPREFIX/drive_c/dane/.~lock.klasa 3B.tlmr#"
check "and remembered as opened" wait_for 30 sh -c "iconv -f cp1250 -t utf-8 '$DATA/ustawienia.set' | grep -q 'klasa 3B.tlmr'"

echo "Updating while the program runs"
LOCK_PID=$(tr -d '\r\n' < "$WINEPREFIX/drive_c/dane/.~lock.klasa 3B.tlmr#" | awk -F';' '{print $NF}')
# NSIS keeps a file's time, so the replacement is told by the file's inode and change time.
identity() { stat -c '%i %Z' "$INSTDIR/telmora.exe"; }
BEFORE=$(identity)
running() { pgrep -f 'Zelvor-Telmora.telmora\.exe' > /dev/null; }
sleep 1
timeout 300 wine "$(winpath "$SETUP")" /S "/WAITPID=$LOCK_PID" > /dev/null 2>&1 &
UPDATE=$!
sleep 15
check "the update waits while the program runs" test "$(identity)" = "$BEFORE"
# The program closes for its update as it does after "Uruchom".
pkill -KILL -f 'Zelvor-Telmora.telmora\.exe' || true
check "the program has ended" wait_for 10 sh -c "! pgrep -f 'Zelvor-Telmora.telmora\\.exe' > /dev/null"
wait "$UPDATE" || true
check "then replaces the program" test "$(identity)" != "$BEFORE"
check "and starts it again" wait_for 60 running
wineserver -k || true

echo "Uninstalling silently"
echo "moja kopia" > "$INSTDIR/moja klasa.tlmr"
timeout 300 wine "$INSTDIR_WIN\\odinstaluj.exe" /S
wineserver -w
check "the program's files are gone" wait_for 60 test ! -e "$INSTDIR/telmora.exe" -a ! -e "$INSTDIR/Qt6Core.dll" -a ! -d "$INSTDIR/pomoc"
check "a file the user saved beside the program stays" test -f "$INSTDIR/moja klasa.tlmr"
check "the Start menu entry is gone" test ! -e "$SHORTCUT"
check "the uninstall entry is gone" reg_missing "$ROOT\\$UNINSTALL"
check "the association is gone" reg_missing 'HKCR\Zelvor-Telmora'
check "no .tlmr key is left" reg_missing 'HKCR\.tlmr'
check "the user's data folder stays" test -f "$DATA/ustawienia.set"
check "the user's certificate file stays" cmp -s "$EXAMPLE" "$CLASS"
wineserver -k || true

# Wine's user is an administrator, so the install above was for everybody; /CURRENTUSER takes
# the path of an office account without administrator rights.
echo "Installing for the current user only"
timeout 300 wine "$(winpath "$SETUP")" /S /CURRENTUSER
wineserver -w
USERDIR_WIN=$(reg_value "HKCU\\$UNINSTALL" InstallLocation)
USERDIR=$(wine winepath -u "$USERDIR_WIN" 2>/dev/null | tr -d '\r')
USER_SHORTCUT=$(find "$WINEPREFIX/drive_c/users" -path '*Start Menu*' -name 'Zelvor - Szkoła Telmora.lnk' | head -1)
in_user_programs() { [[ "$USERDIR_WIN" == *'\AppData\Local\Programs\Zelvor-Telmora' ]] && test -f "$USERDIR/telmora.exe"; }
check "into the user's Local AppData\\Programs" in_user_programs
check "listed for the user, not for everybody" reg_missing "HKLM\\$UNINSTALL"
check "with the Start menu entry in the user's menu" test -n "$USER_SHORTCUT"
check "and the association in the user's keys" \
    test "$(reg_value 'HKCU\Software\Classes\Zelvor-Telmora\shell\open\command' '')" = "\"$USERDIR_WIN\\telmora.exe\" \"%1\""
wine start /unix "$USER_SHORTCUT" > /dev/null 2>&1
check "the program starts from there" wait_for 60 sh -c "pgrep -f 'Programs.Zelvor-Telmora.telmora\\.exe' > /dev/null"
wineserver -k || true
timeout 300 wine "$USERDIR_WIN\\odinstaluj.exe" /S
wineserver -w
check "the user's uninstall removes the program" wait_for 60 test ! -e "$USERDIR/telmora.exe"
check "its Start menu entry" test ! -e "$USER_SHORTCUT"
check "and its keys" sh -c "! wine reg query 'HKCU\\$UNINSTALL' > /dev/null 2>&1 && ! wine reg query 'HKCU\\Software\\Classes\\Zelvor-Telmora' > /dev/null 2>&1"
check "the data folder still stays" test -f "$DATA/ustawienia.set"
wineserver -k || true

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) of the setup failed"
    exit 1
fi
echo "The setup program passed every check"
