#!/usr/bin/env bash
# Ardour 7 with the built bundle, in a home of its own: its VST3 scanner must
# list the class with our name, vendor, category and stereo buses; its
# headless session must find the plug-in with PARAMS parameters (the last its
# bypass switch) and, when SETTINGS are given, export a render through it that
# equals the VST 2 render tool's output at the same settings (normalised
# VST2_SETTINGS, and the tool's RENDER_OPTIONS, e.g. the module and the song
# position) bit for bit.
# usage: ardour_check.sh BUNDLE CLASS CATEGORY PARAMS RENDER_TOOL [SETTINGS VST2_SETTINGS [RENDER_OPTIONS]]
set -euo pipefail
bundle=$1 class=$2 category=$3 params=$4 render=$5 settings=${6:-} vst2_settings=${7:-}
read -ra render_options <<<"${8:-}"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../common/ardour_session.sh
source "$here/../../common/ardour_session.sh"
ardour_home ardour-vst3-scanner .vst3 vst3 "$bundle"
ardour_export_setup
ardour_scan
grep -E "VST3Info|Found Plugin|FactoryInfo" "$work/scan.log"
info=$(grep -o '<VST3Info [^>]*>' "$work/scan.log")
for want in "name=\"$class\"" 'vendor="harvelt"' "category=\"$category\"" 'n_inputs="2"' 'n_outputs="2"' \
            'n_midi_inputs="0"'; do
  grep -qF "$want" <<<"$info" || { echo "scanner: expected $want in $info"; exit 1; }
done

rate=48000
seconds=5
ardour_export_session "$class" "$work" "$work/lua.log" timeout 300 ardour7-lua "$here/render.lua" "$class" "$work" \
  "$seconds" "$rate" "$settings" "$ardour_common/ardour_export.lua"
grep -E '^(plugin|parameter)' "$work/lua.log"
grep -qE "^plugin: $class \| maker: harvelt \| parameters: $params\$" "$work/lua.log" || {
  echo "session: expected $class by harvelt with $params parameters"
  exit 1
}
# The last is the VST3 form's bypass switch.
grep -qE "^parameter $((params - 1)): Bypass \| 0 \.\. 1 \| default 0\$" "$work/lua.log" || {
  echo "session: expected the bypass switch last"
  exit 1
}
[ -n "$settings" ] || exit 0

# The VST 2 form renders a minute of the same input; Ardour's five seconds
# must be one stretch of it.
python3 "$here/compare.py" dc "$work/constant.wav" $((rate * 60)) $rate
set_args=()
index=0
IFS=, read -ra values <<<"$vst2_settings"
for value in "${values[@]}"; do
  set_args+=(--set "$index=$value")
  index=$((index + 1))
done
"$render" -q "${render_options[@]}" "${set_args[@]}" "$work/constant.wav" "$work/vst2.wav"
python3 "$here/compare.py" find "$work"/ardour*.wav "$work/vst2.wav"
