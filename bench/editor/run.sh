#!/usr/bin/env bash
# The wave editor control on an hour of 44.1 kHz stereo 16-bit WAV (about 635 MB), side by side
# with the usual command-line tools in one run, ROUNDS times each (default 3):
#   - opening the wave until its overview is finished, against ffmpeg drawing the same overview
#     (showwavespic 537x174); goal: ratio at least 1.0, our peak memory under 64 MB;
#   - painting the whole view and a 1-second zoom; goal: under 16 ms a paint;
#   - saving a 30-minute selection, against `sox x.wav y.wav trim 600 1800`; goal: ratio at
#     least 1.0.
# Ratios are the tool's median time over ours: above 1.0 means faster than the tool.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
tool="$(program bench/editor/qv_bench_editor QV_BENCH_EDITOR)"
rounds="${ROUNDS:-3}"
scratch

ffmpeg -v error -f lavfi -i "anoisesrc=d=3600:c=pink:r=44100:a=0.2" -f lavfi -i "sine=f=220:d=3600:r=44100" \
  -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/x.wav"
echo "input: 1 hour, 44.1 kHz stereo 16-bit ($(($(stat -c%s "$work/x.wav") / 1024 / 1024)) MB WAV)"

compare() {  # label -- our command... -- their command...
  local label="$1"; shift
  sides "$@"
  local om_s tm_s
  om_s="$(median < "$work/o.t")"; tm_s="$(median < "$work/t.t")"
  printf "%-20s ours median %6.2f s %7d KB   %-6s median %6.2f s %7d KB   ratio %.2f\n" \
    "$label" "$om_s" "$om" "$their_tool" "$tm_s" "$tm" "$(echo "$tm_s $om_s" | awk '{print ($2 > 0) ? $1 / $2 : 0}')"
}

compare "overview" -- "$tool" overview "$work/x.wav" \
  -- ffmpeg -v error -y -i "$work/x.wav" -filter_complex showwavespic=s=537x174 -frames:v 1 "$work/x.png"
overview_kb="$om"
echo "overview peak memory: $overview_kb KB ($( [ "$overview_kb" -lt 65536 ] && echo within || echo ABOVE ) the 64 MB goal)"

read -r whole zoomed < <(QT_QPA_PLATFORM=offscreen "$tool" paint "$work/x.wav")
echo "paint: whole view $whole ms, 1-second zoom $zoomed ms (goal: under 16 ms)"

compare "save 30 minutes" -- "$tool" save "$work/x.wav" "$work/ours.wav" 600000 1800000 \
  -- sox "$work/x.wav" "$work/sox.wav" trim 600 1800
samples() { ffmpeg -v error -i "$1" -f md5 -; }
[ "$(samples "$work/ours.wav")" = "$(samples "$work/sox.wav")" ] && echo "save: the two files hold the same samples" \
  || { echo "save: the samples differ from sox's" >&2; exit 1; }
