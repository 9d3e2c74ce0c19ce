#!/usr/bin/env bash
# The program started with "-st" under a real tray (trayer) on Xvfb: only the tray icon shows,
# and a click on it shows the main window. Run inside xvfb-run: tray_under_xvfb.sh SOURCE BUILD
set -euo pipefail
src="$1" build="$2"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLVOX_HOME="$work/home" QUILLVOX_REGISTRY="$work/registry" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
mkdir -p "$QUILLVOX_HOME"
cp -R "$src/resources/." "$QUILLVOX_HOME/"
"$build/tools/qvreg/qvreg" import "$src/resources/settings.reg"

trayer --edge top --align right --widthtype request --height 24 --transparent false &
tray=$(xdotool search --sync --class trayer | head -1)
"$build/main/app/quillvox" -st &
app=$!
# The icon docks in the tray; the window stays unmapped.
for _ in $(seq 100); do
  [ "$(xwininfo -id "$tray" -children | grep -c 'child')" -ge 1 ] && xwininfo -id "$tray" -children | grep -q '^ *0x' && break
  sleep 0.1
done
sleep 1
if xdotool search --onlyvisible --name '^Quillvox 1.2$' >/dev/null; then
  echo "the window shows after -st" >&2; exit 1
fi
# The icon: the program's window that sits in the tray.
for w in $(xdotool search --pid "$app"); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$WIDTH" -gt 4 ] && [ "$WIDTH" -le 64 ] && [ "$Y" -lt 40 ] && break
done
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
for _ in $(seq 100); do
  if xdotool search --onlyvisible --name '^Quillvox 1.2$' >/dev/null; then
    kill "$app"
    echo "shown"
    exit 0
  fi
  sleep 0.1
done
echo "a click on the tray icon did not show the window" >&2
exit 1
