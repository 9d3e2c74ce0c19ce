#!/usr/bin/env bash
# Rips a 10-minute one-track CUE/BIN image to WAV with the ripping control and with
# `cd-paranoia -d image.cue -w 1 out.wav`, side by side in one run (same library, paranoia's
# full mode on both sides). ROUNDS times (default 3); prints each side's best and median time,
# the ratio of the medians (cd-paranoia's time / ours, so 1.0 or more meets the goal) and each
# side's peak memory; both WAV files must hold the image's audio. Then the peak memory of a
# 74-minute image (goal: under 64 MB).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
tool="$(program bench/ripper/qv_bench_rip QV_BENCH_RIP)"
rounds="${ROUNDS:-3}"
command -v cd-paranoia > /dev/null || { echo "cd-paranoia is missing (Debian package cd-paranoia)" >&2; exit 1; }
scratch

# image NAME MINUTES: one audio track of pink noise and a sweep, whole sectors, as NAME.cue/.bin.
image() {
  local name="$1" minutes="$2"
  sox -q -n -r 44100 -c 2 -b 16 -e signed -t raw "$work/$name.bin" synth "$((minutes * 60))" pinknoise sine 220 vol 0.3
  printf 'FILE "%s.bin" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n' "$name" > "$work/$name.cue"
}
image ten 10
echo "input: one 10-minute track ($(($(stat -c%s "$work/ten.bin") / 1024 / 1024)) MB BIN)"
cat "$work/ten.bin" > /dev/null  # both sides read from the page cache

# Both sides write the same audio: the data of each WAV equals the BIN.
same_audio() {
  local wav="$1" pcm="$work/check.raw"
  ffmpeg -v error -y -i "$wav" -f s16le -c:a pcm_s16le "$pcm"
  cmp -s "$pcm" "$work/ten.bin" || { echo "$wav does not hold the image's audio" >&2; exit 1; }
  rm -f "$pcm"
}

cd "$work"  # cd-paranoia reads the BIN that the CUE sheet names, beside it
sides -- "$tool" "$work/ten.cue" 1 "$work/ours.wav" -- cd-paranoia -q -d "$work/ten.cue" -w 1 "$work/theirs.wav"
same_audio "$work/ours.wav"
same_audio "$work/theirs.wav"
om_s="$(median < "$work/o.t")"; tm_s="$(median < "$work/t.t")"
printf "10-minute rip   ours best %6.2f median %6.2f s %7d KB   cd-paranoia best %6.2f median %6.2f s %7d KB\n" \
  "$(best < "$work/o.t")" "$om_s" "$om" "$(best < "$work/t.t")" "$tm_s" "$tm"
echo "$tm_s $om_s" | awk '{printf "speed ratio cd-paranoia/ours: %.2f (goal >= 1.0)\n", ($2 > 0) ? $1 / $2 : 0}'

rm -f "$work"/ten.* "$work"/*.wav
image long 74
read -r t m < <(measure "$tool" "$work/long.cue" 1 "$work/long.wav")
awk -v m="$m" -v t="$t" 'BEGIN { printf "74-minute rip   ours %.2f s, peak memory %.1f MB (goal < 64)\n", t, m / 1024 }'
