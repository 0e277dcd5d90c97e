#!/usr/bin/env bash
# Ardour 7 with the built orbivane-plus.so, in a home of its own: its VST 2
# scanner must list the plug-in; a headless session with it saved and loaded
# again must keep the 16 programs, their names, the current program and the
# changed values, the bank chunk Ardour saves after the reload equal to the
# one it saved before.
# usage: ardour_state.sh MODULE
set -euo pipefail
module=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../common/ardour_session.sh
source "$here/../../common/ardour_session.sh"
ardour_home ardour-vst-scanner .vst lxvst "$module"
ardour_scan
info=$(grep -o '<VST2Info [^>]*>' "$work/scan.log")
for want in 'name="Orbivane Plus"' 'creator="harvelt"' 'n_inputs="2"' 'n_outputs="2"' 'has_editor="1"'; do
  grep -qF "$want" <<<"$info" || { echo "scanner: expected $want in $info"; exit 1; }
done

for phase in save load; do
  timeout 300 ardour7-lua "$here/state.lua" "$work" "$phase" >"$work/$phase.log" 2>&1 || {
    cat "$work/$phase.log"
    exit 1
  }
done
grep -E '^(plugin|reloaded)' "$work/save.log" "$work/load.log"
grep -qE '^plugin: Orbivane Plus \| maker: harvelt \| parameters: 25$' "$work/save.log"
grep -qE '^reloaded: depth 0.375 \| sync 2 0.5$' "$work/load.log" || { echo "the values did not come back"; exit 1; }
python3 "$here/check_chunk.py" "$work/session/session.ardour" "$work/session/reloaded.ardour"
