#!/usr/bin/env bash
# A 10-minute text (about 1,750 words) to MP3, whole process against whole processes: the Add
# path's two steps (the Text To Speech window speaks the text into "tmptts.wav" through the speech
# control, the one-file conversion window converts it into MP3), against `espeak-ng -w` followed
# by `lame` on the same text with the same voice and MP3 settings (64 kbps, 22.05 kHz, mono,
# quality 5). The sides run in turn, ROUNDS times (default 3); it prints the best and the median
# wall time of each, the ratio of the medians (pipeline / ours, above 1 is faster than the
# pipeline) and each side's peak memory (GNU time; the pipeline's is its larger process).
# It also times, in the running program (main window on its first items list, Text To Speech
# opened by its command), the click on "Add to Items List" to the new row in the items grid,
# against the same pipeline: what a user waits for once the program is up.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
ours="$(program bench/tts/qv_bench_tts QV_BENCH_TTS)"
add="$(program bench/tts/qv_bench_tts_add QV_BENCH_TTS_ADD)"
rounds="${ROUNDS:-3}"
scratch
program_home
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
speech_control
# The running program needs its settings key and resources, as an installer leaves them.
cp -R "$root/resources/." "$work/home/"
"$qvreg" import --keep-existing "$root/resources/settings.reg"

# About 1750 words: ten minutes at the default 175 words per minute.
python3 - "$work/text.txt" <<'PY'
import random, sys
random.seed(7)
words = ("the quick brown fox jumps over a lazy dog while seven bright stars shine above "
         "quiet hills and rivers run toward distant cities where people read books").split()
out, count = [], 0
while count < 1750:
    k = random.randint(6, 14)
    out.append(" ".join(random.choice(words) for _ in range(k)).capitalize() + ".")
    count += k
open(sys.argv[1], "w").write(" ".join(out) + "\n")
PY

: > "$work/add.t"; : > "$work/ours.t"; : > "$work/pipe.t"; : > "$work/ours.m"; : > "$work/pipe.m"; : > "$work/parts"
run_ours() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$ours" "$work/text.txt" "$work/ours.mp3" "English (Great Britain)" >> "$work/parts"
  read -r t m < "$work/time"; echo "$t" >> "$work/ours.t"; echo "$m" >> "$work/ours.m"
}
run_pipeline() {
  local start end m1 m2
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/m1" espeak-ng -v en -w "$work/pipe.wav" -f "$work/text.txt"
  /usr/bin/time -f "%M" -o "$work/m2" lame --quiet --noreplaygain -b 64 -m m --resample 22.05 -q 5 "$work/pipe.wav" "$work/pipe.mp3"
  end=$(date +%s%N)
  awk -v ns="$(( end - start ))" 'BEGIN { printf "%.3f\n", ns / 1e9 }' >> "$work/pipe.t"
  m1=$(tail -1 "$work/m1"); m2=$(tail -1 "$work/m2")
  echo $(( m1 > m2 ? m1 : m2 )) >> "$work/pipe.m"
}
run_add() {
  rm -f "$work/home/Main/"*.flst "$work/home/"TTS_*
  # The running program reports its window modes on stderr under the offscreen platform: kept aside.
  "$add" "$work/text.txt" "English (Great Britain)" 2> "$work/add.err" | awk '$1 == "add" {print $2}' >> "$work/add.t"
}
for round in $(seq 1 "$rounds"); do
  # Each side goes first in every other round.
  if [ $((round % 2)) = 1 ]; then run_ours; run_add; run_pipeline; else run_pipeline; run_add; run_ours; fi
done

for f in ours pipe; do
  probe="$(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels:format=duration -of csv=p=0 "$work/$f.mp3" | tr '\n' ' ')"
  echo "$f.mp3: $probe"
done
part() { awk -v k="$1" '{for (i = 1; i < NF; i += 2) if ($i == k) print $(i + 1)}' "$work/parts" | median; }
printf '%-44s best %7.3f s  median %7.3f s  peak %7.1f MB\n' "quillvox (speak to tmptts.wav, convert)" \
  "$(best < "$work/ours.t")" "$(median < "$work/ours.t")" "$(awk '{print $1 / 1024}' "$work/ours.m" | sort -g | tail -1)"
printf '%-44s best %7.3f s  median %7.3f s  peak %7.1f MB\n' "espeak-ng -w, then lame" \
  "$(best < "$work/pipe.t")" "$(median < "$work/pipe.t")" "$(awk '{print $1 / 1024}' "$work/pipe.m" | sort -g | tail -1)"
printf '%-44s best %7.3f s  median %7.3f s  (%s of %s rounds)\n' "quillvox running: Add click to new row" \
  "$(best < "$work/add.t")" "$(median < "$work/add.t")" "$(wc -l < "$work/add.t")" "$rounds"
printf 'quillvox parts (medians): speak %.3f s, convert %.3f s\n' "$(part speak)" "$(part convert)"
awk -v o="$(median < "$work/ours.t")" -v p="$(median < "$work/pipe.t")" 'BEGIN {
  printf "Ratio (medians): %.2fx the speed of the pipeline (goal: above 1)\n", p / o }'
awk -v a="$(median < "$work/add.t")" -v p="$(median < "$work/pipe.t")" 'BEGIN {
  printf "Add to row (medians): %.2fx the speed of the pipeline (goal: at least 1)\n", p / a }'
