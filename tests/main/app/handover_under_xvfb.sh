#!/usr/bin/env bash
# Later starts of the program on the folders of a copy that runs under a real tray (trayer) on
# Xvfb, each ending with exit code 0: the first copy, started hidden in the tray, shows its window
# for a start without arguments, keeps it shown for one with "-st", and for one with "-addfiles"
# opens its "Add audio files" dialog, whose file is then added to its list.
# Run by tests/with_display.sh: handover_under_xvfb.sh SOURCE BUILD
set -euo pipefail
src="$1" build="$2"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLVOX_HOME="$work/home" QUILLVOX_REGISTRY="$work/registry" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
mkdir -p "$QUILLVOX_HOME"
cp -R "$src/resources/." "$QUILLVOX_HOME/"
"$build/tools/qvreg/qvreg" import "$src/resources/settings.reg"
program="$build/main/app/quillvox"

fail() {
  echo "$*" >&2
  cat "$work/out" >&2 || true
  exit 1
}

# wait_for SECONDS COMMAND...
. "$src/tests/common/wait_for.sh"

trayer --edge top --align right --widthtype request --height 24 --transparent false &
xdotool search --sync --class trayer >/dev/null
sleep 0.5
"$program" -st >"$work/out" 2>&1 &
first=$!

# The icon: the first copy's small window that docks in the tray, at the top of the screen.
docked() {
  local w geometry
  for w in $(xdotool search --pid "$first" 2>/dev/null || true); do
    geometry="$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    eval "$geometry"
    if [ "$WIDTH" -gt 4 ] && [ "$WIDTH" -le 64 ] && [ "$Y" -lt 40 ]; then return 0; fi
  done
  return 1
}
wait_for 60 docked || fail "no tray icon"
# A window of the first copy's, by its caption.
shows() { xdotool search --all --onlyvisible --pid "$first" --name "$1" >/dev/null 2>&1; }
main_window() { shows '^Quillvox 1\.2$'; }
main_window && fail "the window shows after -st"

# A later start on the same folders, which must end by itself with exit code 0.
later() {
  local rc=0
  timeout 60 "$program" "$@" >>"$work/out" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "the start with \"$*\" ended with $rc"
}

later
wait_for 20 main_window || fail "a later start did not show the window hidden in the tray"
later -st
later -addfiles
wait_for 20 shows '^Add audio files$' || fail "a later start with -addfiles opened no \"Add audio files\" dialog"
# The hand-overs are taken in order: the "-st" one had come before the dialog opened.
main_window || fail "a later start with -st hid the window"
kill -0 "$first" || fail "the first copy ended"

ffmpeg -nostdin -v error -f lavfi -i "sine=f=440:d=0.3:r=44100" "$work/tone.wav"
dialog="$(xdotool search --all --onlyvisible --pid "$first" --name '^Add audio files$' | head -1)"
timeout 10 xdotool windowfocus --sync "$dialog" || fail "the dialog took no focus"
xdotool type --delay 20 "$work/tone.wav"
xdotool key Return
listed() { grep -qsF "$work/tone.wav" "$QUILLVOX_HOME"/Main/*.flst; }
wait_for 20 listed || fail "the file chosen in the dialog is not in the list: $(cat "$QUILLVOX_HOME"/Main/*.flst 2>&1)"
echo "shown from the tray, kept shown, and the dialog's file listed"
