# Shared by the benchmark scripts, which source it first: where the tree and its build are, the
# programs they measure, a scratch folder, and the figures.

# The tree, and the build folder ($QV_BUILD_DIR, else build/ in the tree).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_BUILD_DIR:-$root/build}"

# program [--make] PATH [ENV]: prints the program (or control) at PATH in the build folder, or
# the one that the variable ENV names (the bench_* targets pass theirs). With --make, its target
# is built first; else a missing one stops the run with the command that builds it.
program() {
  local make="" path target
  if [ "$1" = --make ]; then make=1; shift; fi
  path="$build/$1"; target="$(basename "$1")"; target="${target%.*}"
  if [ -n "${2:-}" ] && [ -n "${!2:-}" ]; then path="${!2}"; fi
  if [ -n "$make" ]; then cmake --build "$build" --target "$target" > /dev/null; fi
  [ -x "$path" ] || { echo "build it first: cmake --build build --target $target" >&2; exit 1; }
  echo "$path"
}

# scratch [memory]: makes the scratch folder $work, removed when the script ends. With memory it
# is on a tmpfs where there is one, so that the programs are measured and not the disk.
# shellcheck disable=SC2120
scratch() {
  if [ "${1:-}" = memory ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then work="$(mktemp -d -p /dev/shm)"; else work="$(mktemp -d)"; fi
  trap 'rm -rf "$work"' EXIT
}

# program_home: the programs keep their folder, registry and settings in the scratch folder, not
# in the user's.
program_home() {
  export QUILLVOX_HOME="$work/home" QUILLVOX_REGISTRY="$work/registry" XDG_CONFIG_HOME="$work/config"
  mkdir -p "$QUILLVOX_HOME" "$QUILLVOX_REGISTRY"
}

# speech_control: registers the speech control in the program's registry, as its installer does;
# $qvreg is the registry tool.
speech_control() {
  local ocx
  qvreg="$(program tools/qvreg/qvreg QV_QVREG)"
  ocx="$(program speech_control/Sayora.ocx QV_SAYORA)"
  "$qvreg" regsvr "$ocx"
}

# The best (smallest) and the median of numbers read one a line.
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
  local our_command=() their_command=() side="" a t m round
  for a in "$@"; do
    if [ "$a" = "--" ]; then side=${side:+theirs}; side=${side:-ours}; continue; fi
    if [ "$side" = ours ]; then our_command+=("$a"); else their_command+=("$a"); fi
  done
  : > "$work/o.t"; : > "$work/t.t"
  om=0; tm=0; their_tool="${their_command[0]}"
  for round in $(seq 1 "$rounds"); do
    for side in ours theirs; do
      [ $((round % 2)) = 0 ] && side=$([ "$side" = ours ] && echo theirs || echo ours)
      # Nothing left to write from the run before: a side that flushes its own file to the disk
      # must not also wait for the other side's.
      sync
      if [ "$side" = ours ]; then
        read -r t m < <(measure "${our_command[@]}"); echo "$t" >> "$work/o.t"; if [ "$m" -gt "$om" ]; then om=$m; fi
      else
        read -r t m < <(measure "${their_command[@]}"); echo "$t" >> "$work/t.t"; if [ "$m" -gt "$tm" ]; then tm=$m; fi
      fi
    done
  done
}
