#!/usr/bin/env bash
# Encodes 5-minute stereo 44.1 kHz 16-bit WAV files at the Fast level with our encoder alone,
# through the conversion control (decoding the WAV, as the program does), and with `flac -5`,
# in one run. Two inputs: noise under tremolo tones, and speech over a chord of tones, closer to
# the program's own items. The three run in turn, ROUNDS times (default 5); each line gives the
# best and the median time and the size, then the ratios against the goals (size within 3% of
# FLAC's, time at most twice FLAC's, both from the medians). The size at the Normal level is
# shown beside them.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
encoder="$(program bench/ape/ape_encode QV_APE_ENCODE)"
convert="$(program bench/converter/qv_bench_convert QV_BENCH_CONVERT)"
rounds="${ROUNDS:-5}"
scratch

# Noise: two tremolo tones over pink and brown noise, band-limited.
ffmpeg -v error -f lavfi -i "anoisesrc=d=300:c=pink:a=0.25:seed=7" -f lavfi -i "anoisesrc=d=300:c=brown:a=0.3:seed=8" \
  -f lavfi -i "sine=frequency=220:d=300" -f lavfi -i "sine=frequency=331:d=300" \
  -filter_complex "[2]tremolo=f=2:d=0.7[s1];[3]tremolo=f=3.3:d=0.8[s2];[0][s1]amix=inputs=2[l];[1][s2]amix=inputs=2[r];[l][r]amerge=inputs=2,lowpass=f=9000" \
  -ar 44100 -c:a pcm_s16le -fflags +bitexact -map_metadata -1 "$work/noise.wav"
# Speech: five minutes of read text on the left and, echoed, on the right, over a slow chord.
python3 - "$work/text.txt" <<'PY'
import random, sys
random.seed(11)
words = ("the morning train left the quiet station while rain fell softly on the old roofs and "
         "children walked along the river talking about music stories and distant summer days").split()
out = []
for _ in range(160):
    k = random.randint(6, 16)
    out.append(" ".join(random.choice(words) for _ in range(k)).capitalize() + ".")
open(sys.argv[1], "w").write(" ".join(out) + "\n")
PY
espeak-ng -w "$work/voice.wav" -f "$work/text.txt"
ffmpeg -v error -stream_loop -1 -i "$work/voice.wav" -f lavfi -i "sine=frequency=196:d=300" \
  -f lavfi -i "sine=frequency=247:d=300" -f lavfi -i "sine=frequency=294:d=300" \
  -filter_complex "[0]aresample=44100,atrim=duration=300,asplit[v1][v2];[v2]adelay=180,volume=0.7[v2d];[1][2][3]amix=inputs=3,tremolo=f=0.5:d=0.5,volume=0.3,asplit[c1][c2];[v1][c1]amix=inputs=2:normalize=0,aformat=sample_fmts=fltp:sample_rates=44100:channel_layouts=mono[l];[v2d][c2]amix=inputs=2:normalize=0,aformat=sample_fmts=fltp:sample_rates=44100:channel_layouts=mono[r];[l][r]amerge=inputs=2" \
  -t 300 -ar 44100 -c:a pcm_s16le -fflags +bitexact -map_metadata -1 "$work/speech.wav"
measure() {  # label command...: appends the seconds to label's list
  local label="$1"; shift
  /usr/bin/time -f "%e" -o "$work/time" "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  cat "$work/time" >> "$work/$label.t"
}

for input in noise speech; do
  wav="$work/$input.wav"
  size=$(stat -c %s "$wav")
  : > "$work/encoder.t"; : > "$work/control.t"; : > "$work/flac.t"
  for round in $(seq 1 "$rounds"); do
    # A different one goes first in each round.
    case $((round % 3)) in
      1) order="encoder control flac" ;;
      2) order="control flac encoder" ;;
      *) order="flac encoder control" ;;
    esac
    for side in $order; do
      case $side in
        encoder) measure encoder "$encoder" 0 "$wav" "$work/encoder.ape" ;;
        control) measure control "$convert" "$wav" "$work/control.ape" ape ;;
        flac) measure flac flac -5 -f -s -o "$work/theirs.flac" "$wav" ;;
      esac
    done
  done
  # Only a file that decodes to the input counts.
  want=$(ffmpeg -v error -i "$wav" -f s16le - | md5sum)
  for ape in encoder control; do
    got=$(ffmpeg -v error -err_detect crccheck+explode -i "$work/$ape.ape" -f s16le - | md5sum)
    [ "$want" = "$got" ] || { echo "the APE file of the $ape does not decode to the $input input" >&2; exit 1; }
  done
  echo "$input: 300 s stereo 44.1 kHz 16-bit, $size bytes"
  line() {  # label name file
    local bytes
    bytes=$(stat -c %s "$3")
    printf '  %-28s best %6.2f s  median %6.2f s  %10d bytes (%.2f%% of the WAV)\n' "$1" "$(best < "$work/$2.t")" \
      "$(median < "$work/$2.t")" "$bytes" "$(awk -v a="$bytes" -v w="$size" 'BEGIN{print 100 * a / w}')"
  }
  line "APE Fast, encoder alone" encoder "$work/encoder.ape"
  line "APE Fast, conversion control" control "$work/control.ape"
  line "flac -5" flac "$work/theirs.flac"
  "$encoder" 1 "$wav" "$work/normal.ape"
  printf '  %-28s %38d bytes (%.2f%% of the WAV)\n' "APE Normal (size only)" "$(stat -c %s "$work/normal.ape")" \
    "$(awk -v a="$(stat -c %s "$work/normal.ape")" -v w="$size" 'BEGIN{print 100 * a / w}')"
  awk -v a="$(stat -c %s "$work/encoder.ape")" -v b="$(stat -c %s "$work/theirs.flac")" \
      -v te="$(median < "$work/encoder.t")" -v tc="$(median < "$work/control.t")" -v tf="$(median < "$work/flac.t")" 'BEGIN {
    printf "  size ratio ape/flac: %.3f (goal <= 1.03)\n", a / b
    printf "  time ratio ape/flac: encoder %.2f, control %.2f (goal <= 2.00)\n", (tf > 0) ? te / tf : 0, (tf > 0) ? tc / tf : 0
  }'
done
