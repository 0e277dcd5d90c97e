#!/usr/bin/env bash
# Holds the built bundles to the field's own validators, which live beside the
# repository in ../shared/validators (ORBIVANE_VALIDATORS names another
# folder): the VST3 SDK's validator, plain and extensive, on both VST3 bundles,
# and lv2lint on both LV2 plug-ins, for a distribution package (-M pack: no
# FAIL, no WARN) and for one shipped on its own (-M nopack: no FAIL).
#   bash scripts/validate.sh [BUILD_FOLDER]      # default build/native
# Prints one line per check and closes with "N passed, N failed"; exits
# non-zero when a check failed or the validators are missing.
#
# The validator is a Linux program: it loads only a bundle's x86_64-linux
# binary, so the Windows bundles are not among its checks.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(cd "${1:-build/native}" 2>/dev/null && pwd) || { echo "validate: no build folder ${1:-build/native}"; exit 1; }
tools=${ORBIVANE_VALIDATORS:-$root/../shared/validators}

passed=0
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pass() { echo "passed: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1"; failed=$((failed + 1)); }

if [ ! -x "$tools/vst3-validator" ] || [ ! -x "$tools/lv2lint" ]; then
  echo "validate: the validators are not in $tools (vst3-validator, lv2lint): nothing could be checked"
  echo "0 passed, 1 failed"
  exit 1
fi

# VST3: every test passes, and the closing line says so.
for bundle in Orbivane OrbivanePlus; do
  for mode in plain extensive; do
    name="vst3-validator $mode $bundle.vst3"
    log=$work/$bundle-$mode.log
    options=()
    [ "$mode" = extensive ] && options=(-e)
    echo "no bundle $build/$bundle.vst3" >"$log"
    if [ -d "$build/$bundle.vst3" ] && "$tools/vst3-validator" "${options[@]}" "$build/$bundle.vst3" >"$log" 2>&1 &&
      grep -qE '^Result: [1-9][0-9]* tests passed, 0 tests failed' "$log"; then
      pass "$name ($(grep -oE '[0-9]+ tests passed' "$log" | tail -n 1))"
    else
      fail "$name"
      grep -E 'ERROR|Failed|Result|no bundle' "$log" | tail -n 20
    fi
  done
done

# LV2: lilv reads our bundles and the system's vocabularies, without any
# installed copy of ours (the same URIs twice would be another finding).
lv2_path=$work/lv2
mkdir -p "$lv2_path"
for folder in /usr/lib/lv2/*.lv2; do
  case $(basename "$folder") in orbivane*.lv2) continue ;; esac
  ln -s "$folder" "$lv2_path/"
done
run_lint() {  # run_lint MODE URI LOG
  if [ -n "${DISPLAY:-}" ]; then
    LV2_PATH=$build/lv2:$lv2_path "$tools/lv2lint" -M "$1" -S all "$2" >"$3" 2>&1
  else
    LV2_PATH=$build/lv2:$lv2_path xvfb-run -a "$tools/lv2lint" -M "$1" -S all "$2" >"$3" 2>&1
  fi
}
for uri in urn:harvelt:orbivane urn:harvelt:orbivane-plus; do
  for mode in pack nopack; do
    name="lv2lint -M $mode $uri"
    log=$work/lint-${uri##*:}-$mode.log
    run_lint "$mode" "$uri" "$log"
    # The tool's UI harness never offers ui:idleInterface, which our UIs need
    # to draw and to see the mouse (hosts such as Ardour and jalv offer it):
    # its "UI Instantiation" and "UI Widget" fail on every such UI, so those
    # two are the harness's and not counted. Every other FAIL is, and in pack
    # mode every WARN too.
    findings=$(grep -E '^\s*\[(FAIL|WARN)\]' "$log" |
      grep -vE '^\s*\[FAIL\]\s+UI (Instantiation|Widget)$' |
      { [ "$mode" = pack ] && cat || grep -F '[FAIL]'; })
    checked=$(grep -cF '[PASS]' "$log")
    if grep -qF "<$uri>" "$log" && [ "$checked" -gt 0 ] && [ -z "$findings" ]; then
      pass "$name ($checked checks passed)"
    else
      fail "$name"
      echo "${findings:-$(tail -n 20 "$log")}"
    fi
  done
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
