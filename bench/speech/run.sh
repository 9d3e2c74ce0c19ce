#!/usr/bin/env bash
# Speech into a wave file: the speech control's SpeakToWaveFile against `espeak-ng -w`, on
# the same 10-minute text at 22 kHz 16-bit mono, in one run. Each is run three times and
# the best time kept. Prints the real-time factor (seconds of work per second of speech)
# of the SpeakToWaveFile call and of its whole host process, of espeak-ng, the speed ratios,
# and peak memory (GNU time); a run on half the text shows that memory does not grow with
# the length of the speech.
set -euo pipefail
build="${QV_BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
speak="${QV_SPEAK_TO_WAVE:-$build/bench/speech/speak_to_wave}"
ocx="${QV_SAYORA:-$build/speech_control/Sayora.ocx}"
qvreg="${QV_QVREG:-$build/tools/qvreg/qvreg}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUILLVOX_REGISTRY="$work/registry"
"$qvreg" regsvr "$ocx"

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
open(sys.argv[1] + "/full.txt", "w").write(text(1750))
open(sys.argv[1] + "/half.txt", "w").write(text(875))
PY

min() { sort -g | head -1; }
# measure NAME OUT.wav COMMAND...: best wall time, best in-call time (when the command
# prints one), peak memory, and the speech's length.
measure() {
  local name="$1" out="$2"; shift 2
  : > "$work/$name.wall"; : > "$work/$name.call"; : > "$work/$name.peak"
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >> "$work/$name.call"
    read -r elapsed kb < "$work/time"
    echo "$elapsed" >> "$work/$name.wall"
    echo "$kb" >> "$work/$name.peak"
  done
  soxi -D "$out" > "$work/$name.audio"
}
measure espeak "$work/espeak.wav" espeak-ng -w "$work/espeak.wav" -f "$work/full.txt"
measure ours "$work/ours.wav" "$speak" "$work/full.txt" "$work/ours.wav"
measure half "$work/half.wav" "$speak" "$work/half.txt" "$work/half.wav"

report() {  # label seconds audio peak
  printf '%-34s %6.2f s for %6.1f s of speech  RTF %.5f  peak %6d KiB\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)" "$4"
}
espeak_s="$(min < "$work/espeak.wall")"
call_s="$(min < "$work/ours.call")"
ours_s="$(min < "$work/ours.wall")"
report "espeak-ng -w (process)" "$espeak_s" "$(cat "$work/espeak.audio")" "$(sort -g "$work/espeak.peak" | tail -1)"
report "SpeakToWaveFile (call)" "$call_s" "$(cat "$work/ours.audio")" "$(sort -g "$work/ours.peak" | tail -1)"
report "SpeakToWaveFile (host process)" "$ours_s" "$(cat "$work/ours.audio")" "$(sort -g "$work/ours.peak" | tail -1)"
report "SpeakToWaveFile, half the text" "$(min < "$work/half.call")" "$(cat "$work/half.audio")" "$(sort -g "$work/half.peak" | tail -1)"
soxi "$work/ours.wav" | grep -E "Sample Rate|Channels|Precision"
printf 'speed ratio, call (espeak-ng time / SpeakToWaveFile time): %.2f (goal >= 0.9)\n' "$(echo "$espeak_s / $call_s" | bc -l)"
printf 'speed ratio, whole host process:                          %.2f\n' "$(echo "$espeak_s / $ours_s" | bc -l)"
