#!/usr/bin/env bash
# The joining control joining ten 5-minute MP3 files (44.1 kHz stereo) into one MP3 at 128 kbps,
# against `ffmpeg -f concat -i list.txt -c:a libmp3lame -b:a 128k` over the same files, in one
# run. Prints both times, peak memory and the ratio (ffmpeg's time / ours: above 1.0 means we are
# faster); then our peak memory joining 2, 5 and 10 entries and 10 entries of twice the length,
# which stays flat. Both outputs are checked with ffprobe. FILES and MINUTES change the input.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
tool="$(program bench/joiner/qv_bench_joiner QV_BENCH_JOINER)"
files="${FILES:-10}"
minutes="${MINUTES:-5}"
scratch
mkdir -p "$work/in" "$work/long"

# Pink noise on one side and a tone on the other, a different tone in every file.
make() {  # make SECONDS OUT
  ffmpeg -v error -f lavfi -i "anoisesrc=d=$1:c=pink:r=44100:a=0.2:seed=$3" -f lavfi -i "sine=f=$((200 + $3)):d=$1:r=44100" \
    -filter_complex "[0][1]amerge=inputs=2" -c:a libmp3lame -b:a 192k "$2"
}
: > "$work/list.txt"
for i in $(seq 1 "$files"); do
  make $((minutes * 60)) "$work/in/track$i.mp3" "$i"
  echo "file '$work/in/track$i.mp3'" >> "$work/list.txt"
done
echo "input: $files MP3 files of $minutes min, 44.1 kHz stereo"

read -r ours om < <(measure "$tool" "$work/ours.mp3" "$work"/in/track*.mp3)
read -r theirs tm < <(measure ffmpeg -v error -y -f concat -safe 0 -i "$work/list.txt" -c:a libmp3lame -b:a 128k "$work/theirs.mp3")

for f in "$work/ours.mp3" "$work/theirs.mp3"; do
  read -r codec rate < <(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,bit_rate -of csv=p=0 "$f" | tr ',' ' ')
  [ "$codec" = mp3 ] && [ "$rate" = 128000 ] || { echo "bad output $f: $codec $rate" >&2; exit 1; }
done
printf 'ours %.2f s (%d KB), ffmpeg concat %.2f s (%d KB), ratio %.2f\n' "$ours" "$om" "$theirs" "$tm" \
  "$(echo "$theirs / $ours" | bc -l)"

# Memory as the entries grow in number and in length.
for n in 2 5 "$files"; do
  read -r t m < <(measure "$tool" "$work/n.mp3" $(ls "$work"/in/track*.mp3 | head -"$n"))
  echo "entries $n: peak $m KB"
done
for i in $(seq 1 "$files"); do make $((minutes * 120)) "$work/long/track$i.mp3" "$i"; done
read -r t m < <(measure "$tool" "$work/n.mp3" "$work"/long/track*.mp3)
echo "entries $files of $((minutes * 2)) min: peak $m KB"
