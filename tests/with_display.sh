#!/usr/bin/env bash
# Runs a command on an X server of its own, with Qt on that display:
#   tests/with_display.sh [--size WIDTHxHEIGHT] COMMAND [ARG...]     (1024x768 unless told)
# The server picks a free display number itself and reports it when it takes connections, so any
# number of these run side by side; only this run's cookie may connect. The server ends with the
# run: when the command ends, when this script is stopped, and (the server and the command being
# tied to this script) when this script is killed outright. Exits with the command's exit code,
# or 70 when the server did not start.
set -euo pipefail
size=1024x768
if [ "${1:-}" = --size ]; then
  size="$2"
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: with_display.sh [--size WIDTHxHEIGHT] COMMAND [ARG...]" >&2
  exit 2
fi

work="$(mktemp -d -t qv-display.XXXXXX)"
server=""
command=""
stop() {
  if [ -n "$command" ]; then
    kill "$command" 2>/dev/null || true
    wait "$command" 2>/dev/null || true
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server reads the cookie at start, whatever display it then takes; clients look it up
# under the display's number, added once that is known.
cookie="$(mcookie)"
touch "$work/auth"
xauth -q -f "$work/auth" add :0 . "$cookie"
mkfifo "$work/ready"
setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -auth "$work/auth" -nolisten tcp -screen 0 "${size}x24" \
  3>"$work/ready" 2>"$work/server.log" </dev/null &
server=$!
display=""
read -r display <"$work/ready" || true
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/server.log" >&2
  exit 70
fi
xauth -q -f "$work/auth" add ":$display" . "$cookie"

export DISPLAY=":$display" XAUTHORITY="$work/auth" QT_QPA_PLATFORM=xcb
# In the background, so that a stop reaches this script while the command runs.
setpriv --pdeathsig TERM -- "$@" <&0 &
command=$!
status=0
wait "$command" || status=$?
command=""
exit "$status"
