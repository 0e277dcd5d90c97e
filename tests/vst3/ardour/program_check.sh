#!/usr/bin/env bash
# Ardour 7 with the built bundle, in a home of its own: loading a factory
# program's preset while no block runs must return (Ardour 7.3 holds its
# processing lock meanwhile, so a plug-in that asks it to restart from inside
# the switch hangs it), and the values Ardour holds right after must be the
# program's, as the VST 2 render tool lists them for the module.
# usage: program_check.sh BUNDLE CLASS RENDER_TOOL MODULE PROGRAM
set -euo pipefail
bundle=$1 class=$2 render=$3 module=$4 program=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../common/ardour_session.sh
source "$here/../../common/ardour_session.sh"
ardour_home ardour-vst3-scanner .vst3 vst3 "$bundle"
ardour_scan

"$render" --plugin "$module" --program "$program" --list >"$work/list.txt"
label=$(sed -nE "s/^ +$program  (.*[^ ]) +\(current\)\$/\1/p" "$work/list.txt")
[ -n "$label" ] || { echo "no name for program $program"; cat "$work/list.txt"; exit 1; }
timeout 120 ardour7-lua "$here/program.lua" "$class" "$work" "$label" >"$work/lua.log" 2>&1 || {
  status=$?
  cat "$work/lua.log"
  [ $status -eq 124 ] && echo "Ardour hung loading the preset"
  exit 1
}
grep -E '^(preset|loaded)' "$work/lua.log"
python3 - "$work/list.txt" "$work/lua.log" <<'PY'
import re
import sys

listed = {}
for line in open(sys.argv[1]):
    m = re.match(r"^\s*(\d+)\s+\S.*?\s+(-?\d+\.\d{6})\s", line)
    if m:
        listed[int(m.group(1))] = float(m.group(2))
held = {int(m.group(1)): float(m.group(2))
        for m in re.finditer(r"^value (\d+): (\S+)$", open(sys.argv[2]).read(), re.M)}
wrong = [f"{i}: Ardour holds {held.get(i)}, the program {v}" for i, v in sorted(listed.items())
         if i not in held or abs(held[i] - min(max(v, 0.0), 1.0)) > 2e-6]
if not listed or wrong:
    sys.exit("values after the switch:\n" + "\n".join(wrong or ["none listed"]))
print(f"all {len(listed)} values are the program's at once")
PY
