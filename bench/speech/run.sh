#!/usr/bin/env bash
# Speech into a wave file, whole process against whole process: a host that creates the speech
# control by its ProgID, initialises it and calls SpeakToWaveFile, against `espeak-ng -w`, on a
# one-word text and on a 10-minute text at 22 kHz 16-bit mono. The two sides run in turn,
# ROUNDS times (default 5); each line gives the best and the median wall time, the median
# real-time factor (seconds of work per second of speech) and the peak memory (GNU time). A run
# on half the long text shows that memory does not grow with the speech. For the one-word
# text, where start-up is all there is, the host's time is split into its parts.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
speak="$(program bench/speech/speak_to_wave QV_SPEAK_TO_WAVE)"
rounds="${ROUNDS:-5}"
scratch
program_home
speech_control

# About 1750 words: ten minutes at the default 175 words per minute.
python3 - "$work" <<'PY'
import random, sys
random.seed(7)
words = ("the quick brown fox jumps over a lazy dog while seven bright stars shine above "
         "quiet hills and rivers run toward distant cities where people read books").split()
def text(n):
    out, count = [], 0
    while count < n:
        k = random.randint(6, 14)
        out.append(" ".join(random.choice(words) for _ in range(k)).capitalize() + ".")
        count += k
    return " ".join(out) + "\n"
open(sys.argv[1] + "/long.txt", "w").write(text(1750))
open(sys.argv[1] + "/half.txt", "w").write(text(875))
open(sys.argv[1] + "/word.txt", "w").write("Hello.\n")
PY

peak() { sort -g | tail -1; }

# run SIDE TEXT: one timed run; appends the wall time, peak memory and (ours) the host's parts.
run() {
  local side="$1" text="$2" out="$work/$1-$2.wav"
  if [ "$side" = ours ]; then
    /usr/bin/time -f "%e %M" -o "$work/time" "$speak" "$work/$text.txt" "$out" >> "$work/$side-$text.parts"
  else
    /usr/bin/time -f "%e %M" -o "$work/time" espeak-ng -w "$out" -f "$work/$text.txt"
  fi
  read -r elapsed kb < "$work/time"
  echo "$elapsed" >> "$work/$side-$text.wall"
  echo "$kb" >> "$work/$side-$text.peak"
}

for round in $(seq 1 "$rounds"); do
  for text in word long half; do
    # Each side goes first in every other round.
    if [ $((round % 2)) = 1 ]; then run ours "$text"; run espeak "$text"; else run espeak "$text"; run ours "$text"; fi
  done
done

report() {  # label side text
  local audio
  audio="$(soxi -D "$work/$2-$3.wav")"
  printf '%-28s best %6.3f s  median %6.3f s  for %6.1f s of speech  RTF %.5f  peak %6d KiB\n' "$1" \
    "$(best < "$work/$2-$3.wall")" "$(median < "$work/$2-$3.wall")" "$audio" \
    "$(echo "$(median < "$work/$2-$3.wall") / $audio" | bc -l)" "$(peak < "$work/$2-$3.peak")"
}
ratio() { echo "$(median < "$work/espeak-$1.wall") / $(median < "$work/ours-$1.wall")" | bc -l; }

echo "$rounds rounds, the two sides in turn; wall times of whole processes"
report "one word, espeak-ng -w" espeak word
report "one word, host + control" ours word
report "10 minutes, espeak-ng -w" espeak long
report "10 minutes, host + control" ours long
report "5 minutes, host + control" ours half
soxi "$work/ours-long.wav" | grep -E "Sample Rate|Channels|Precision"
printf 'speed ratio (espeak-ng median / ours median): one word %.2f, 10 minutes %.2f\n' "$(ratio word)" "$(ratio long)"
# Where a one-word run's time goes: the process's own start and exit are the wall time less the
# parts the host measures.
part() { awk -v k="$1" '{for (i = 1; i < NF; i += 2) if ($i == k) print $(i + 1)}' "$work/ours-word.parts" | median; }
printf 'one word, host parts (medians, ms): Qt start %.0f, load and create the control %.0f, Init %.0f, SpeakToWaveFile %.0f, DeInit and release %.0f, process load and exit %.0f\n' \
  "$(echo "$(part start) * 1000" | bc -l)" "$(echo "$(part create) * 1000" | bc -l)" "$(echo "$(part init) * 1000" | bc -l)" \
  "$(echo "$(part speak) * 1000" | bc -l)" "$(echo "$(part end) * 1000" | bc -l)" \
  "$(echo "($(median < "$work/ours-word.wall") - $(part start) - $(part create) - $(part init) - $(part speak) - $(part end)) * 1000" | bc -l)"
