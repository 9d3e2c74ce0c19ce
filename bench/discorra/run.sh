#!/usr/bin/env bash
# Writes a data disc of about 300 MB of mixed files to an image recorder with discorra, and
# makes the same image with `xorriso -as mkisofs -J -R`, in one run; prints the time ratio and
# each side's peak memory.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
discorra="${QV_DISCORRA:-${QV_BUILD_DIR:-$root/build}/disc_burner/discorra}"
rounds="${ROUNDS:-3}"
[ -x "$discorra" ] || { echo "build discorra first: $discorra" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Mixed content: a few large files, some medium, many small, in nested folders.
src="$work/Collection"
mkdir -p "$src"
for i in $(seq 1 12); do head -c $((17 * 1024 * 1024)) /dev/urandom > "$src/large_$i.bin"; done
for d in $(seq 1 8); do
  mkdir -p "$src/album_$d/disc"
  for i in $(seq 1 25); do head -c $((400 * 1024 + i * 1000)) /dev/urandom > "$src/album_$d/track_$i.mp3"; done
  for i in $(seq 1 150); do head -c $((i * 97)) /dev/urandom > "$src/album_$d/disc/note_$i.txt"; done
done
total=$(du -sb "$src" | cut -f1)
echo "source: $(find "$src" -type f | wc -l) files, $((total / 1024 / 1024)) MB"
cat $(find "$src" -type f) > /dev/null   # both sides read from the page cache

app="$work/app"
mkdir -p "$app"
cp "$discorra" "$app/discorra"

measure() {  # prints "seconds peak_kb"
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2>&1
  cat "$work/time"
}

ours_best=999999; theirs_best=999999; ours_mem=0; theirs_mem=0
for round in $(seq 1 "$rounds"); do
  rm -f "$work/ours.iso" "$work/theirs.iso"
  echo "TREE:$src" > "$app/fileslist.brn"
  read -r t m < <(QUILLVOX_RECORDERS="$work/ours.iso" measure "$app/discorra" -BurnDisc -fsjoliet -VolName Collection x)
  ours_best=$(echo "$t $ours_best" | awk '{print ($1 < $2) ? $1 : $2}'); [ "$m" -gt "$ours_mem" ] && ours_mem=$m
  read -r t m < <(measure xorriso -as mkisofs -J -R -V Collection -graft-points -o "$work/theirs.iso" "Collection=$src")
  theirs_best=$(echo "$t $theirs_best" | awk '{print ($1 < $2) ? $1 : $2}'); [ "$m" -gt "$theirs_mem" ] && theirs_mem=$m
done

echo "discorra: ${ours_best} s, peak ${ours_mem} KB, image $(stat -c %s "$work/ours.iso") bytes"
echo "xorriso:  ${theirs_best} s, peak ${theirs_mem} KB, image $(stat -c %s "$work/theirs.iso") bytes"
awk -v a="$ours_best" -v b="$theirs_best" -v m="$ours_mem" 'BEGIN {
  r = (b > 0) ? a / b : 0
  printf "time ratio discorra/xorriso: %.2f (goal <= 1.10)\n", r
  printf "discorra peak memory: %.1f MB (goal < 64)\n", m / 1024
}'
