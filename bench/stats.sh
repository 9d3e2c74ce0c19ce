# Shared by the benchmark scripts: the best (smallest) and the median of numbers read one a line.
best() { sort -g | head -1; }
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# measure COMMAND...: runs it once and prints "seconds peak_kb"; a failure stops the script.
# Needs $work, a scratch folder.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; cat "$work/time" >&2; exit 1; }
  tail -1 "$work/time"
}

# sides -- OUR COMMAND... -- THEIR COMMAND...: runs both sides in turn, $rounds times, each side
# first in every other round. Leaves the times in $work/o.t and $work/t.t, one a line, the peak
# memory (KB) of each side in $om and $tm, and the tool's name in $their_tool.
sides() {
  local ours=() theirs=() side="" a t m round
  for a in "$@"; do
    if [ "$a" = "--" ]; then side=${side:+theirs}; side=${side:-ours}; continue; fi
    if [ "$side" = ours ]; then ours+=("$a"); else theirs+=("$a"); fi
  done
  : > "$work/o.t"; : > "$work/t.t"
  om=0; tm=0; their_tool="${theirs[0]}"
  for round in $(seq 1 "$rounds"); do
    for side in ours theirs; do
      [ $((round % 2)) = 0 ] && side=$([ "$side" = ours ] && echo theirs || echo ours)
      if [ "$side" = ours ]; then
        read -r t m < <(measure "${ours[@]}"); echo "$t" >> "$work/o.t"; if [ "$m" -gt "$om" ]; then om=$m; fi
      else
        read -r t m < <(measure "${theirs[@]}"); echo "$t" >> "$work/t.t"; if [ "$m" -gt "$tm" ]; then tm=$m; fi
      fi
    done
  done
}
