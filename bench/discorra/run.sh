#!/usr/bin/env bash
# Writes two data discs to an image recorder with discorra and makes the same images with
# `xorriso -as mkisofs -J -R`, side by side in one run: about 300 MB of mixed files in nested
# folders (one "TREE:" line), and 5,000 small files (one "FILE:" line each). Prints each
# side's best and median time and peak memory, and the time ratio of the medians.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/../stats.sh"
discorra="$(program disc_burner/discorra QV_DISCORRA)"
rounds="${ROUNDS:-3}"
scratch

# Mixed content: a few large files, some medium, many small, in nested folders.
src="$work/Collection"
mkdir -p "$src"
for i in $(seq 1 12); do head -c $((17 * 1024 * 1024)) /dev/urandom > "$src/large_$i.bin"; done
for d in $(seq 1 8); do
  mkdir -p "$src/album_$d/disc"
  for i in $(seq 1 25); do head -c $((400 * 1024 + i * 1000)) /dev/urandom > "$src/album_$d/track_$i.mp3"; done
  for i in $(seq 1 150); do head -c $((i * 97)) /dev/urandom > "$src/album_$d/disc/note_$i.txt"; done
done

# Small files, as a folder of photos or a collection of short clips: 1 to 8 KB each.
small="$work/Small"
mkdir -p "$small"
for i in $(seq 1 5000); do head -c $((1024 + (i * 7919) % (7 * 1024))) /dev/urandom > "$small/clip_$i.mp3"; done

for dir in "$src" "$small"; do
  echo "$(basename "$dir"): $(find "$dir" -type f | wc -l) files, $(($(du -sb "$dir" | cut -f1) / 1024 / 1024)) MB"
  cat $(find "$dir" -type f) > /dev/null   # both sides read from the page cache
done

app="$work/app"
mkdir -p "$app"
cp "$discorra" "$app/discorra"

max() { echo "$1 $2" | awk '{print ($1 > $2) ? $1 : $2}'; }

# compare NAME XORRISO_SOURCE LIST_COMMAND: LIST_COMMAND writes the files list for a round.
compare() {
  local name="$1" source="$2" make_list="$3"
  local ours_mem=0 theirs_mem=0 t m
  : > "$work/ours.t"; : > "$work/theirs.t"
  for round in $(seq 1 "$rounds"); do
    rm -f "$work/ours.iso" "$work/theirs.iso"
    "$make_list" > "$app/fileslist.brn"
    read -r t m < <(QUILLVOX_RECORDERS="$work/ours.iso" measure "$app/discorra" -BurnDisc -fsjoliet -VolName "$name" x)
    echo "$t" >> "$work/ours.t"; ours_mem=$(max "$m" "$ours_mem")
    read -r t m < <(measure xorriso -as mkisofs -J -R -V "$name" -graft-points -o "$work/theirs.iso" "$source")
    echo "$t" >> "$work/theirs.t"; theirs_mem=$(max "$m" "$theirs_mem")
  done
  local ours_median theirs_median
  ours_median=$(median < "$work/ours.t"); theirs_median=$(median < "$work/theirs.t")
  echo "== $name"
  echo "discorra: best $(best < "$work/ours.t") s, median ${ours_median} s, peak ${ours_mem} KB, image $(stat -c %s "$work/ours.iso") bytes"
  echo "xorriso:  best $(best < "$work/theirs.t") s, median ${theirs_median} s, peak ${theirs_mem} KB, image $(stat -c %s "$work/theirs.iso") bytes"
  awk -v a="$ours_median" -v b="$theirs_median" -v m="$ours_mem" 'BEGIN {
    r = (b > 0) ? a / b : 0
    printf "time ratio discorra/xorriso: %.2f (goal <= 1.10)\n", r
    printf "discorra peak memory: %.1f MB (goal < 64)\n", m / 1024
  }'
}

collection_list() { echo "TREE:$src"; }
# "FILE:" sources are consumed by the burn: each round names fresh links to the same files.
small_list() {
  rm -rf "$work/loose"
  cp -al "$small" "$work/loose"
  for f in "$work/loose"/*; do echo "FILE:$f"; done
}

compare Collection "Collection=$src" collection_list
compare "Small files" "/=$small" small_list
