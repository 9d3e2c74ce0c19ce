#!/usr/bin/env bash
# The program started with "-st" under a real tray (trayer) on Xvfb: only the tray icon shows,
# and a click on it shows the main window. Run by tests/with_display.sh: tray_under_xvfb.sh SOURCE BUILD
set -euo pipefail
src="$1" build="$2"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLVOX_HOME="$work/home" QUILLVOX_REGISTRY="$work/registry" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=dummy
mkdir -p "$QUILLVOX_HOME"
cp -R "$src/resources/." "$QUILLVOX_HOME/"
"$build/tools/qvreg/qvreg" import "$src/resources/settings.reg"

trayer --edge top --align right --widthtype request --height 24 --transparent false &
xdotool search --sync --class trayer >/dev/null
sleep 0.5
"$build/main/app/quillvox" -st &
app=$!
# The icon: the program's small window that docks in the tray, at the top of the screen.
icon=""
for _ in $(seq 200); do
  for w in $(xdotool search --pid "$app" 2>/dev/null || true); do
    # A window may go between the search and this look at it.
    geometry="$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    eval "$geometry"
    if [ "$WIDTH" -gt 4 ] && [ "$WIDTH" -le 64 ] && [ "$Y" -lt 40 ]; then icon=$w; break 2; fi
  done
  sleep 0.1
done
[ -n "$icon" ] || { echo "no tray icon" >&2; exit 1; }
sleep 0.5
# Only the icon: the window stays unmapped.
if xdotool search --onlyvisible --name '^Quillvox 1.2$' >/dev/null; then
  echo "the window shows after -st" >&2; exit 1
fi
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
