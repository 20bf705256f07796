#!/usr/bin/env bash
# Makes the setup program of the laid-out Windows folder with NSIS:
#   make-setup.sh BUILD_DIR VERSION ICON
# writes BUILD_DIR/zelvor-telmora-VERSION-setup.exe. The lists of what is installed and what
# the uninstaller removes are written from the folder itself, so that uninstalling removes
# exactly the program's own files and never a file the user put beside them.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
VERSION=$2
ICON=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
HERE=$(cd "$(dirname "$0")" && pwd)
SRC=$BUILD/Zelvor-Telmora
WORK=$BUILD/setup
OUT=$BUILD/zelvor-telmora-$VERSION-setup.exe

[ -d "$SRC" ] || { echo "No laid-out folder $SRC (make windows)" >&2; exit 1; }
command -v makensis >/dev/null || { echo "makensis is missing (apt-get install nsis)" >&2; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK"

# NSIS paths use backslashes inside the installation; the source side is the build path.
win() { printf '%s' "$1" | sed 's|/|\\|g'; }
{
    (cd "$SRC" && find . -type d | sort) | while read -r dir; do
        rel=${dir#./}
        [ "$dir" = . ] && rel=
        echo "SetOutPath \"\$INSTDIR$([ -n "$rel" ] && printf '\\%s' "$(win "$rel")")\""
        (cd "$SRC/$dir" && find . -maxdepth 1 -type f | sort) | while read -r f; do
            echo "File \"$SRC/${rel:+$rel/}${f#./}\""
        done
    done
} > "$WORK/install-files.nsh"
{
    (cd "$SRC" && find . -type f | sort) | while read -r f; do
        echo "Delete \"\$INSTDIR\\$(win "${f#./}")\""
    done
    # Deepest folders first; a folder the user put something into stays.
    (cd "$SRC" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
        echo "RMDir \"\$INSTDIR\\$(win "${d#./}")\""
    done
} > "$WORK/uninstall-files.nsh"
SIZE_KB=$(du -sk "$SRC" | cut -f1)

makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$VERSION" "-DOUTFILE=$OUT" "-DICON=$ICON" "-DSIZE_KB=$SIZE_KB" \
    "-DINSTALL_FILES=$WORK/install-files.nsh" "-DUNINSTALL_FILES=$WORK/uninstall-files.nsh" \
    "$HERE/setup.nsi"
echo "Wrote $OUT ($(du -h "$OUT" | cut -f1))"
