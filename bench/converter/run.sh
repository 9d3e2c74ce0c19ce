#!/usr/bin/env bash
# Converts a 5-minute 44.1 kHz stereo recording with the conversion control and with the
# usual command-line tools, in one run: MP3 128 kbps against `lame`, WMA 128 kbps against
# `ffmpeg`, MP3 to WAV against `ffmpeg`. Prints each time ratio (tool time / our time, so
# above 1.0 means faster than the tool) and each side's peak memory; then the peak memory of
# an hour-long conversion.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tool="${QV_BENCH_CONVERT:-${QV_BUILD_DIR:-$root/build}/bench/converter/qv_bench_convert}"
rounds="${ROUNDS:-3}"
[ -x "$tool" ] || { echo "build it first: cmake --build build --target qv_bench_convert" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Pink noise on one side and a sweep on the other: the encoders work as hard as on music.
ffmpeg -v error -f lavfi -i "anoisesrc=d=300:c=pink:r=44100:a=0.2" -f lavfi -i "sine=f=220:d=300:r=44100" \
  -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/in.wav"
lame --quiet -b 128 "$work/in.wav" "$work/in.mp3"
echo "input: 5 minutes, 44.1 kHz stereo ($(($(stat -c%s "$work/in.wav") / 1024 / 1024)) MB WAV)"

measure() {  # prints "seconds peak_kb"
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; cat "$work/time" >&2; exit 1; }
  tail -1 "$work/time"
}

compare() {  # label, our command..., --, their command...
  local label="$1"; shift
  local ours=() theirs=() side=ours
  for a in "$@"; do
    if [ "$a" = "--" ]; then side=theirs; continue; fi
    if [ $side = ours ]; then ours+=("$a"); else theirs+=("$a"); fi
  done
  local ob=999999 tb=999999 om=0 tm=0 t m
  for _ in $(seq 1 "$rounds"); do
    read -r t m < <(measure "${ours[@]}")
    ob=$(echo "$t $ob" | awk '{print ($1 < $2) ? $1 : $2}'); [ "$m" -gt "$om" ] && om=$m
    read -r t m < <(measure "${theirs[@]}")
    tb=$(echo "$t $tb" | awk '{print ($1 < $2) ? $1 : $2}'); [ "$m" -gt "$tm" ] && tm=$m
  done
  printf "%-22s ours %6.2f s %6d KB   %-7s %6.2f s %6d KB   ratio %.2f\n" "$label" "$ob" "$om" "${theirs[0]}" "$tb" "$tm" \
    "$(echo "$tb $ob" | awk '{print ($2 > 0) ? $1 / $2 : 0}')"
}

compare "MP3 128 kbps" "$tool" "$work/in.wav" "$work/ours.mp3" mp3 \
  -- lame --quiet -q 5 -m j -b 128 "$work/in.wav" "$work/lame.mp3"
compare "WMA 128 kbps" "$tool" "$work/in.wav" "$work/ours.wma" wma \
  -- ffmpeg -v error -y -i "$work/in.wav" -c:a wmav2 -b:a 128k "$work/ffmpeg.wma"
compare "MP3 to WAV" "$tool" "$work/in.mp3" "$work/ours.wav" wav \
  -- ffmpeg -v error -y -i "$work/in.mp3" "$work/ffmpeg.wav"

# An hour of audio streams through without being held in memory.
rm -f "$work"/ours.* "$work"/lame.* "$work"/ffmpeg.*
for _ in $(seq 1 12); do echo "file '$work/in.mp3'"; done > "$work/list.txt"
ffmpeg -v error -f concat -safe 0 -i "$work/list.txt" -c copy "$work/hour.mp3"
read -r t m < <(measure "$tool" "$work/hour.mp3" "$work/hour.wav" wav)
printf "one hour MP3 to WAV:   ours %6.2f s, peak memory %d KB (%s the 100 MB goal)\n" "$t" "$m" \
  "$( [ "$m" -lt 102400 ] && echo within || echo ABOVE )"
