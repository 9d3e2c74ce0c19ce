#!/usr/bin/env bash
# Burns 12 MP3 items (about 45 minutes) as an audio CD to an image recorder with the audio CD
# burning control, and decodes the same items to raw CD audio with `ffmpeg` (one process per
# item, as the items come), in one run. The two sides run in turn, ROUNDS times (default 3);
# the line gives the best and the median time of each side, the ratio of the medians (our
# time / ffmpeg's time: the goal is at most 1.1) and each side's peak memory (goal: under
# 64 MB). The BIN is checked against ffmpeg's PCM, sector-padded.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
tool="$(program bench/audiocd/qv_bench_audiocd QV_BENCH_AUDIOCD)"
rounds="${ROUNDS:-3}"
scratch

# Twelve items of 3 m 45 s: pink noise on one side, a sweep on the other.
items=()
for i in $(seq 1 12); do
  ffmpeg -v error -f lavfi -i "anoisesrc=d=225:c=pink:r=44100:a=0.2:seed=$i" -f lavfi -i "sine=f=$((200 + 20 * i)):d=225:r=44100" \
    -filter_complex "[0][1]amerge=inputs=2" -c:a libmp3lame -b:a 192k "$work/item$i.mp3"
  items+=("$work/item$i.mp3")
done
echo "input: 12 MP3 items, 45 minutes, $(du -cm "${items[@]}" | tail -1 | cut -f1) MB"

mkdir -p "$work/rec" "$work/pcm"
cat > "$work/ours.sh" <<SH
#!/usr/bin/env bash
set -e
rm -f "$work/rec/disc.cue" "$work/rec/disc.bin" "$work/rec/disc.iso"
QUILLVOX_RECORDERS="$work/rec/disc.iso" "$tool" ${items[*]}
SH
cat > "$work/theirs.sh" <<SH
#!/usr/bin/env bash
set -e
for i in \$(seq 1 12); do ffmpeg -v error -y -i "$work/item\$i.mp3" -f s16le -ac 2 -ar 44100 "$work/pcm/\$i.raw"; done
SH
chmod +x "$work/ours.sh" "$work/theirs.sh"

# sides ends on a comparison of memory peaks, which may be false.
sides -- "$work/ours.sh" -- "$work/theirs.sh" || :
# The BIN holds ffmpeg's PCM, each item padded with zeros to whole 2352-byte sectors.
python3 - "$work" <<'PY'
import sys, os
w = sys.argv[1]
want = bytearray()
for i in range(1, 13):
    pcm = open(f"{w}/pcm/{i}.raw", "rb").read()
    want += pcm + bytes(-len(pcm) % 2352)
got = open(f"{w}/rec/disc.bin", "rb").read()
if got != bytes(want):
    sys.exit(f"BIN differs from ffmpeg's PCM ({len(got)} against {len(want)} bytes)")
PY
om_s="$(median < "$work/o.t")"; tm_s="$(median < "$work/t.t")"
printf "45 min audio CD  ours best %6.2f median %6.2f s %7d KB   ffmpeg best %6.2f median %6.2f s %7d KB   ratio %.2f (goal <= 1.1), memory %s the 64 MB goal\n" \
  "$(best < "$work/o.t")" "$om_s" "$om" "$(best < "$work/t.t")" "$tm_s" "$tm" \
  "$(echo "$om_s $tm_s" | awk '{print ($2 > 0) ? $1 / $2 : 0}')" "$( [ "$om" -lt 65536 ] && echo within || echo ABOVE )"
