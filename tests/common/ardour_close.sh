#!/usr/bin/env bash
# Ardour 7 closing a headless session after an export through one plug-in
# (ardour_close.lua), RUNS times, each in a fresh session: prints how many of
# the runs aborted, and fails when more than MAX did. Ardour 7.3 aborts
# there of its own, in freeing its export settings at the end of the export
# or in the close (README, Hosts): rarely, and about every other time with an
# Orbivane Plus whose instance lay on Ardour's heap.
# usage: ardour_close.sh FORMAT PLUGIN NAME RUNS MAX   (FORMAT: lxvst, vst3 or lv2)
set -euo pipefail
format=$1 plugin=$2 name=$3 runs=$4 max=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=ardour_session.sh
source "$here/ardour_session.sh"
case $format in
  lxvst) ardour_home ardour-vst-scanner .vst lxvst "$plugin" && ardour_scan ;;
  vst3) ardour_home ardour-vst3-scanner .vst3 vst3 "$plugin" && ardour_scan ;;
  lv2) ardour_home ardour-vst-scanner .lv2 lv2 "$plugin" && export LV2_PATH=$HOME/.lv2 ;;
  *) echo "unknown format $format"; exit 2 ;;
esac
ardour_export_setup

aborted=0
for run in $(seq "$runs"); do
  rm -rf "$work/session" "$work"/close*.wav
  status=0
  timeout 120 ardour7-lua "$here/ardour_close.lua" "$format" "$name" "$work" "$here/ardour_export.lua" \
    >"$work/run.log" 2>&1 || status=$?
  if grep -q '^closed$' "$work/run.log" && [ "$status" -eq 0 ]; then
    continue
  fi
  # Killed by a signal, or hung (timeout's 124): Ardour's abort, in freeing
  # its export settings at the end of the export or in the close.
  if [ "$status" -lt 128 ] && [ "$status" -ne 124 ]; then
    cat "$work/run.log"
    echo "run $run failed (status $status)"
    exit 1
  fi
  aborted=$((aborted + 1))
  where="in the close"
  grep -q '^exported$' "$work/run.log" || where="before the export returned"
  echo "run $run aborted $where (status $status): $(grep -E 'free|corrupt|malloc' "$work/run.log" | head -n 1)"
done
echo "$name ($format): $aborted of $runs closes aborted"
[ "$aborted" -le "$max" ]
