#!/usr/bin/env bash
# Encodes a 5-minute stereo 44.1 kHz 16-bit WAV at the Fast level with our encoder, and with
# `flac -5`, in one run; prints each side's time and size and the ratios against the goals
# (size within 3% of FLAC's, time at most twice FLAC's).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
encoder="${QV_APE_ENCODE:-${QV_BUILD_DIR:-$root/build}/bench/ape/ape_encode}"
rounds="${ROUNDS:-5}"
[ -x "$encoder" ] || { echo "build ape_encode first: cmake --build build --target ape_encode" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Music-like stereo content: two tremolo tones over pink and brown noise, band-limited.
ffmpeg -v error -f lavfi -i "anoisesrc=d=300:c=pink:a=0.25:seed=7" -f lavfi -i "anoisesrc=d=300:c=brown:a=0.3:seed=8" \
  -f lavfi -i "sine=frequency=220:d=300" -f lavfi -i "sine=frequency=331:d=300" \
  -filter_complex "[2]tremolo=f=2:d=0.7[s1];[3]tremolo=f=3.3:d=0.8[s2];[0][s1]amix=inputs=2[l];[1][s2]amix=inputs=2[r];[l][r]amerge=inputs=2,lowpass=f=9000" \
  -ar 44100 -c:a pcm_s16le -fflags +bitexact -map_metadata -1 "$work/input.wav"
wav=$(stat -c %s "$work/input.wav")
echo "input: 300 s stereo 44.1 kHz 16-bit, $wav bytes"

measure() {  # prints seconds
  /usr/bin/time -f "%e" -o "$work/time" "$@" > /dev/null 2>&1
  cat "$work/time"
}

ours_best=999999; flac_best=999999
for round in $(seq 1 "$rounds"); do
  t=$(measure "$encoder" 0 "$work/input.wav" "$work/ours.ape")
  ours_best=$(echo "$t $ours_best" | awk '{print ($1 < $2) ? $1 : $2}')
  t=$(measure flac -5 -f -s -o "$work/theirs.flac" "$work/input.wav")
  flac_best=$(echo "$t $flac_best" | awk '{print ($1 < $2) ? $1 : $2}')
done

# Only a file that decodes to the input counts.
want=$(ffmpeg -v error -i "$work/input.wav" -f s16le - | md5sum)
got=$(ffmpeg -v error -err_detect crccheck+explode -i "$work/ours.ape" -f s16le - | md5sum)
[ "$want" = "$got" ] || { echo "the APE file does not decode to the input" >&2; exit 1; }

ours=$(stat -c %s "$work/ours.ape"); theirs=$(stat -c %s "$work/theirs.flac")
echo "ape Fast: ${ours_best} s, $ours bytes ($(awk -v a="$ours" -v w="$wav" 'BEGIN{printf "%.2f", 100*a/w}')% of the WAV)"
echo "flac -5:  ${flac_best} s, $theirs bytes ($(awk -v a="$theirs" -v w="$wav" 'BEGIN{printf "%.2f", 100*a/w}')% of the WAV)"
awk -v a="$ours" -v b="$theirs" -v ta="$ours_best" -v tb="$flac_best" 'BEGIN {
  printf "size ratio ape/flac: %.3f (goal <= 1.03)\n", a / b
  printf "time ratio ape/flac: %.2f (goal <= 2.00)\n", (tb > 0) ? ta / tb : 0
}'
