#!/usr/bin/env bash
# Ardour 7 in a home of its own, a session in 6/8 at 120 quarter notes a minute
# (or the meters given): Orbivane Plus with a synced LFO at 1/4 and one at
# 1/8 T, through each of its forms in turn (FORMS: lv2, vst3, vst), must export
# what the VST 2 render tool gives from beat 0 at 120, bit for bit.
# usage: meter_check.sh MODULE VST3_BUNDLE LV2_FOLDER RENDER_TOOL FORMS [DIVISIONS/UNIT...]
set -euo pipefail
module=$1 bundle=$2 lv2=$3 render=$4
IFS=, read -ra forms <<<"$5"
shift 5
meters=("${@:-6/8}")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../common/ardour_session.sh
source "$here/../../common/ardour_session.sh"
ardour_home ardour-vst3-scanner .vst3 vst3 "$bundle"
ardour_scan
# The VST 2 module beside it, scanned too.
mkdir -p "$HOME/.vst"
cp "$module" "$HOME/.vst/"
touch -m -d "2000-01-01" "$HOME/.vst/$(basename "$module")"
cat >"$HOME/.config/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour><Config><Option name="use-vst3" value="1"/><Option name="plugin-path-vst3" value="$HOME/.vst3"/><Option name="use-lxvst" value="1"/><Option name="plugin-path-lxvst" value="$HOME/.vst"/></Config></Ardour>
CONFIG
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -v -f "$HOME/.vst/$(basename "$module")" \
  >"$work/vst-scan.log" 2>&1 || { cat "$work/vst-scan.log"; exit 1; }
export LV2_PATH=$lv2
ardour_export_setup

rate=48000
seconds=8
python3 "$here/../../vst3/ardour/compare.py" dc "$work/constant.wav" $((rate * seconds)) $rate
# Amplitude 1 = 1, Sync 1 = 1/4, Amplitude 2 = 0.5, Sync 2 = 1/8 T: in Ardour's
# values of each form (VST 2 normalised, list choices as indices elsewhere).
"$render" -q --plugin "$module" --tempo 120 --start 0 --set 1=1 --set 13=0.5652174 --set 4=0.5 --set 14=0.3478261 \
  "$work/constant.wav" "$work/vst2.wav"
declare -A names=([lv2]=urn:harvelt:orbivane-plus [vst3]="Orbivane Plus" [vst]="Orbivane Plus")
declare -A settings=([lv2]="1=1,13=13,4=0.5,14=8" [vst3]="1=1,13=13,4=0.5,14=8"
                     [vst]="1=1,13=0.5652174,4=0.5,14=0.3478261")
failed=0
for meter in "${meters[@]}"; do
  for form in "${forms[@]}"; do
    out=$work/$form-${meter/\//-}
    mkdir -p "$out"
    ardour_export_session "$meter $form" "$out" "$out/lua.log" timeout 300 ardour7-lua \
      "$here/../../vst3/ardour/render.lua" "${names[$form]}" "$out" "$seconds" "$rate" "${settings[$form]}" \
      "$ardour_common/ardour_export.lua" "$form" "$meter"
    grep -E '^(meter|plugin):' "$out/lua.log"
    grep -qE "^meter: $meter \| tempo: 120 per minute of 1/4\$" "$out/lua.log" || { echo "the session is not in $meter"; exit 1; }
    echo -n "$meter $form: "
    python3 "$here/../../vst3/ardour/compare.py" same "$out"/ardour*.wav "$work/vst2.wav" || failed=1
  done
done
exit $failed
