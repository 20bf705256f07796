#!/usr/bin/env bash
# Edits one certificate of the example class over the accessibility bus under Xvfb and
# shows the school-year line of that student's record in the working copy afterwards.
#   tools/a11y/check_editor.sh [program] ["Kowalski Piotr"] [2031]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../../build/bin/telmora}"
student="${2:-Kowalski Piotr}"
year="${3:-2031}"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/data/Zelvor-Telmora" "$work/run"
chmod 700 "$work/run"
printf '<SZABLON DANYCH SZKOLY>TRUE\r\n' > "$work/data/Zelvor-Telmora/ustawienia.set"
cp "$here/../../examples/przyklad.tlmr" "$work/klasa.tlmr"
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  sleep 1
  "$0" "$4" &
  sleep 3
  /usr/bin/python3 "$1" "$2" "$3"
' "$program" "$here/edit_certificate.py" "$student" "$year" "$work/klasa.tlmr"
grep -a "ZMIENNA_RokSzkolny1_STR1_DATA_EDIT" "$work/data/Zelvor-Telmora/"*.tmp "$work/data/Zelvor-Telmora/"*.tlmr 2>/dev/null | tail -1 || true
ls "$work/data/Zelvor-Telmora"
