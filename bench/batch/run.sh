#!/usr/bin/env bash
# The Audio Converter window converting 100 WAV files of 20 s each (44.1 kHz stereo) into MP3 at
# 128 kbps, offscreen, against a shell loop of `lame -b 128` (without its ReplayGain analysis,
# which the window's control does not do) over the same files, in one run. Prints both times and
# the ratio (loop time / window time: above 1.0 means the window is faster), the window's gap
# between rows and its memory early and late in the batch. Every output is checked with ffprobe.
# FILES sets the number of files (default 100).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
tool="$(program bench/batch/qv_bench_batch QV_BENCH_BATCH)"
files="${FILES:-100}"
scratch
program_home
mkdir -p "$work/in" "$work/ours" "$work/theirs"

# Pink noise on one side and a tone on the other, a different tone in every file.
for i in $(seq 1 "$files"); do
  ffmpeg -v error -f lavfi -i "anoisesrc=d=20:c=pink:r=44100:a=0.2:seed=$i" -f lavfi -i "sine=f=$((200 + i)):d=20:r=44100" \
    -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/in/track$i.wav"
done
echo "input: $files files of 20 s, 44.1 kHz stereo"

start=$(date +%s.%N)
line="$("$tool" "$work/ours" "$work"/in/*.wav)"
ours=$(echo "$(date +%s.%N) - $start" | bc -l)

start=$(date +%s.%N)
for f in "$work"/in/*.wav; do
  lame --quiet --noreplaygain -b 128 "$f" "$work/theirs/$(basename "$f" .wav).mp3"
done
theirs=$(echo "$(date +%s.%N) - $start" | bc -l)

for f in "$work"/ours/*.mp3; do
  read -r codec rate < <(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,bit_rate -of csv=p=0 "$f" | tr ',' ' ')
  [ "$codec" = mp3 ] && [ "$rate" = 128000 ] || { echo "bad output $f: $codec $rate" >&2; exit 1; }
done
[ "$(ls "$work/ours" | wc -l)" = "$files" ] || { echo "the window wrote $(ls "$work/ours" | wc -l) files" >&2; exit 1; }

echo "window: $line"
printf 'window %.2f s, lame loop %.2f s, ratio %.2f\n' "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)"
