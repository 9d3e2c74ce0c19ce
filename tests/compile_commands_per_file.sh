#!/usr/bin/env bash
# The unity build is on by default, and a tree configured with it off gives every source file a
# compile command of its own (for clangd and clang-tidy).
# Usage: compile_commands_per_file.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1" build="$2"
grep -qx 'CMAKE_UNITY_BUILD:BOOL=ON' "$build/CMakeCache.txt" || { echo "the default tree is not a unity build"; exit 1; }
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
cmake -S "$src" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF >"$tree/configure.log" 2>&1 ||
  { cat "$tree/configure.log"; exit 1; }
python3 - "$src" "$tree/compile_commands.json" <<'PY'
import json, os, sys
src, commands = sys.argv[1], sys.argv[2]
files = {os.path.relpath(e["file"], src) for e in json.load(open(commands))}
batches = sorted(f for f in files if "unity_" in os.path.basename(f))
if batches:
    sys.exit(f"batches are still compiled: {batches[:3]}")
# Every source of the program's folders must have its own command.
missing = []
for top in ("platform", "controls", "speech_control", "main", "disc_burner", "tools"):
    for folder, _, names in os.walk(os.path.join(src, top)):
        missing += [os.path.relpath(os.path.join(folder, n), src) for n in names
                    if n.endswith(".cpp") and os.path.relpath(os.path.join(folder, n), src) not in files]
if missing:
    sys.exit(f"{len(missing)} sources have no compile command, e.g. {sorted(missing)[:3]}")
print(f"{len(files)} files, each with its own compile command")
PY
