#!/usr/bin/env bash
# scripts/run on a display of its own, with fresh folders: the main window maps as "Quillvox 1.2"
# at its default size (876 x 496 pixels, 13140 x 7440 twips, where the edition hides the lists tree)
# and draws; closed by a close request to its window, with the exit question on, No keeps it and
# Yes ends the program with exit code 0, and its size reads back from the settings. Run by
# tests/with_display.sh: run_under_xvfb.sh SOURCE BUILD [WIDTH_PIXELS WIDTH_TWIPS]
set -euo pipefail
src="$1" build="$2" width="${3:-876}" twips="${4:-13140}"
work="$(mktemp -d)"
app=""
trap '[ -z "$app" ] || kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLVOX_HOME="$work/home" QUILLVOX_REGISTRY="$work/registry"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
qvreg="$build/tools/qvreg/qvreg"
general='HKEY_LOCAL_MACHINE\SOFTWARE\Brisklane\Quillvox\General'
# Debian's own Python: it starts at once, where a version manager's shim may take seconds.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

fail() {
  echo "$*" >&2
  exit 1
}

# wait_for SECONDS COMMAND...
. "$src/tests/common/wait_for.sh"

# scripts/run itself, with its first two steps stood in: scripts/setup installs packages with apt
# (as root) and scripts/build would rebuild the very tree these tests run from. Its install step
# and the program it starts are the real ones.
mkdir -p "$work/root/scripts"
cp "$src/scripts/run" "$work/root/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$work/root/scripts/setup"
printf '#!/bin/sh\nexit 0\n' >"$work/root/scripts/build"
printf '#!/bin/sh\nexec "%s/scripts/install" "$@"\n' "$src" >"$work/root/scripts/install"
chmod +x "$work/root/scripts/"*
export QV_BUILD_DIR="$build"
# Installed first, so that the exit question can be turned on before the first start, as a user
# sets it in Options.
"$work/root/scripts/install"
printf 'Windows Registry Editor Version 5.00\n\n[%s]\n"chkDisplayMSGWhenExit"="1"\n' "$general" >"$work/question.reg"
"$qvreg" import "$work/question.reg"

"$work/root/scripts/run" >"$work/out" 2>&1 &
app=$!

# The main window: the splash screen carries the same caption, at its own size.
main_window() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Quillvox 1\.2$' 2>/dev/null); do
    if xwininfo -id "$w" 2>/dev/null | grep -q "Width: $width\$" && xwininfo -id "$w" | grep -q 'Height: 496$'; then
      win=$w
      return 0
    fi
  done
  return 1
}
win=""
if ! wait_for 60 main_window; then
  for w in $(xdotool search --onlyvisible --name 'Quillvox' 2>/dev/null); do xwininfo -id "$w" >&2 || true; done
  cat "$work/out" >&2
  fail "no window \"Quillvox 1.2\" of $width x 496 pixels was mapped"
fi

# Captured as the display shows it: not one plain colour, and the title strip's colour among the
# colours drawn.
drawn() {
  # Without probing the stream first, which takes ffmpeg a second.
  ffmpeg -nostdin -loglevel error -probesize 32 -analyzeduration 0 -f x11grab -framerate 100 -draw_mouse 0 \
    -window_id "$win" -i "$DISPLAY" -frames:v 1 -f rawvideo -pix_fmt rgb24 -y "$work/shot.rgb" || return 1
  "$python" -I - "$work/shot.rgb" "$width" <<'EOF'
import collections, sys
data = open(sys.argv[1], "rb").read()
width = int(sys.argv[2])
pixels = collections.Counter(data[i:i + 3] for i in range(0, len(data), 3))
total = len(data) // 3
# The title strip's colour, 12937777 as a Windows colour (blue, green, red from the top byte).
title = bytes([12937777 & 0xFF, (12937777 >> 8) & 0xFF, 12937777 >> 16])
top = pixels.most_common(1)[0][1]
ok = total == width * 496 and len(pixels) >= 16 and top < total * 0.9 and pixels[title] >= 800 * 20
if not ok:
    print(f"capture: {total} pixels, {len(pixels)} colours, the commonest {top}, the title's {pixels[title]}",
          file=sys.stderr)
sys.exit(0 if ok else 1)
EOF
}
wait_for 20 drawn || fail "the window's capture stayed blank"

# A window's close request (WM_DELETE_WINDOW), as a window manager sends it for the close box.
close_request() {
  "$python" -I - "$1" <<'EOF'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
event = ClientMessage()
event.type = 33  # ClientMessage
event.window = int(sys.argv[1])
event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.format = 32
event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
event.data[1] = 0  # CurrentTime
if not x11.XSendEvent(display, event.window, 0, 0, ctypes.byref(event)):
    sys.exit("the close request was not sent")
x11.XFlush(display)
x11.XCloseDisplay(display)
EOF
}

# Whether the program still runs (an ended one is gone, or a zombie until it is waited for).
alive() { [ "$(sed 's/.*) \([A-Z]\).*/\1/' "/proc/$app/stat" 2>/dev/null || echo Z)" != Z ]; }
exited() { ! alive; }

# The exit question: a window of the program's besides the main window.
question() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    if [ "$w" != "$win" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "Quillvox 1.2" ]; then
      box=$w
      return 0
    fi
  done
  return 1
}
no_question() { ! question; }
# Answers the question with a key, as typed into it.
answer() {
  box=""
  wait_for 20 question || fail "closing the window asked no question"
  timeout 10 xdotool windowfocus --sync "$box" || fail "the question took no focus"
  xdotool key "$1"
}
box=""

close_request "$win"
answer Escape
wait_for 10 no_question || fail "the question stayed after No"
alive || fail "the program ended after No"
xwininfo -id "$win" | grep -q 'IsViewable' || fail "the window went after No"
if "$qvreg" query "$general" lWidth >/dev/null 2>&1; then fail "No stored the window's size"; fi

close_request "$win"
answer Return
wait_for 20 exited || fail "the program did not end after Yes"
rc=0
wait "$app" || rc=$?
app=""
[ "$rc" -eq 0 ] || { cat "$work/out" >&2; fail "the program exited with $rc"; }

# The size as stored in twips, height first, then width.
"$qvreg" query "$general" lHeight | grep -qE '^ +lHeight +REG_SZ +7440$' || fail "lHeight: $("$qvreg" query "$general" lHeight 2>&1)"
"$qvreg" query "$general" lWidth | grep -qE "^ +lWidth +REG_SZ +$twips\$" || fail "lWidth: $("$qvreg" query "$general" lWidth 2>&1)"
order="$("$qvreg" query "$general" | grep -oE '^ +l(Height|Width) ' | tr -d ' ' | tr '\n' ' ')"
[ "$order" = "lHeight lWidth " ] || fail "the size was written in the order: $order"
echo "mapped at $width x 496, closed with exit code 0, size stored"
