#!/usr/bin/env bash
# Converts a 5-minute 44.1 kHz stereo recording with the conversion control and with the
# usual command-line tools, in one run: MP3 128 kbps against `lame` (without its ReplayGain
# analysis, which the control does not do), WMA 128 kbps against `ffmpeg`, MP3 to WAV against
# `ffmpeg`. The two sides run in turn, ROUNDS times (default 3); each line gives the best and
# the median time of each side, the ratio of the medians (tool time / our time, so above 1.0
# means faster than the tool) and each side's peak memory. Every output is checked with
# ffprobe. Then the peak memory of hour-long conversions: WAV to MP3, WAV to WMA, MP3 to WAV.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
tool="$(program bench/converter/qv_bench_convert QV_BENCH_CONVERT)"
rounds="${ROUNDS:-3}"
scratch

# Pink noise on one side and a sweep on the other: the encoders work as hard as on music.
ffmpeg -v error -f lavfi -i "anoisesrc=d=300:c=pink:r=44100:a=0.2" -f lavfi -i "sine=f=220:d=300:r=44100" \
  -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/in.wav"
lame --quiet --noreplaygain -b 128 "$work/in.wav" "$work/in.mp3"
echo "input: 5 minutes, 44.1 kHz stereo ($(($(stat -c%s "$work/in.wav") / 1024 / 1024)) MB WAV)"

# check FILE CODEC SECONDS: the file holds one audio stream of that codec and about that length.
check() {
  local codec duration
  codec="$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$1")"
  duration="$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$1")"
  if [ "$codec" != "$2" ] || [ "$(echo "$duration < $3 - 1 || $duration > $3 + 1" | bc -l)" = 1 ]; then
    echo "bad output $1: codec $codec, $duration s (want $2, $3 s)" >&2
    exit 1
  fi
}

compare() {  # label codec seconds our_output their_output -- our command... -- their command...
  local label="$1" codec="$2" seconds="$3" ours_out="$4" theirs_out="$5"; shift 5
  sides "$@"
  check "$ours_out" "$codec" "$seconds"
  check "$theirs_out" "$codec" "$seconds"
  local om_s tm_s
  om_s="$(median < "$work/o.t")"; tm_s="$(median < "$work/t.t")"
  printf "%-14s ours best %6.2f median %6.2f s %7d KB   %-7s best %6.2f median %6.2f s %7d KB   ratio %.2f\n" \
    "$label" "$(best < "$work/o.t")" "$om_s" "$om" "$their_tool" "$(best < "$work/t.t")" "$tm_s" "$tm" \
    "$(echo "$tm_s $om_s" | awk '{print ($2 > 0) ? $1 / $2 : 0}')"
}

compare "MP3 128 kbps" mp3 300 "$work/ours.mp3" "$work/lame.mp3" \
  -- "$tool" "$work/in.wav" "$work/ours.mp3" mp3 \
  -- lame --quiet --noreplaygain -q 5 -m j -b 128 "$work/in.wav" "$work/lame.mp3"
compare "WMA 128 kbps" wmav2 300 "$work/ours.wma" "$work/ffmpeg.wma" \
  -- "$tool" "$work/in.wav" "$work/ours.wma" wma \
  -- ffmpeg -v error -y -i "$work/in.wav" -c:a wmav2 -b:a 128k "$work/ffmpeg.wma"
compare "MP3 to WAV" pcm_s16le 300 "$work/ours.wav" "$work/ffmpeg.wav" \
  -- "$tool" "$work/in.mp3" "$work/ours.wav" wav \
  -- ffmpeg -v error -y -i "$work/in.mp3" "$work/ffmpeg.wav"

# An hour of audio streams through without being held in memory.
rm -f "$work"/ours.* "$work"/lame.* "$work"/ffmpeg.*
for _ in $(seq 1 12); do echo "file '$work/in.mp3'"; done > "$work/list.txt"
ffmpeg -v error -f concat -safe 0 -i "$work/list.txt" -c copy "$work/hour.mp3"
ffmpeg -v error -i "$work/hour.mp3" "$work/hour.wav"
rm -f "$work/in.wav"
hour() {  # label source dest kind codec
  local t m
  read -r t m < <(measure "$tool" "$2" "$3" "$4")
  check "$3" "$5" 3600
  printf "one hour %-12s ours %7.2f s, peak memory %6d KB (%s the 100 MB goal)\n" "$1:" "$t" "$m" \
    "$( [ "$m" -lt 102400 ] && echo within || echo ABOVE )"
  rm -f "$3"
}
hour "WAV to MP3" "$work/hour.wav" "$work/hour-out.mp3" mp3 mp3
hour "WAV to WMA" "$work/hour.wav" "$work/hour-out.wma" wma wmav2
hour "MP3 to WAV" "$work/hour.mp3" "$work/hour-out.wav" wav pcm_s16le
