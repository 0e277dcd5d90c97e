#!/usr/bin/env bash
# Builds every target and runs every test: the native Linux build, the field's
# validators on its bundles, a native
# AddressSanitizer + UndefinedBehaviorSanitizer build, the i686 and x86_64
# Windows DLLs under wine, ThreadSanitizer, the fuzzer, and last the release
# packages (scripts/package.sh) with the test of what they hold. Every stage runs
# whatever the others did; each counts its passed and failed tests (a build
# that fails counts as one failure), and the script exits non-zero when
# anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORBIVANE_JOBS:-$(nproc)}

bash scripts/setup.sh || { echo "scripts/setup.sh failed: nothing was built"; exit 1; }

export WINEDEBUG=-all
export CTEST_OUTPUT_ON_FAILURE=1

build() {  # build NAME [cmake options...]
  local name=$1
  shift
  cmake -S "$root" -B "$root/build/$name" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_WERROR=ON "$@" &&
    cmake --build "$root/build/$name" -j "$jobs"
}

# The counts of the stage that is running, kept by the functions below.
stage_passed=0
stage_failed=0

run_tests() {  # run_tests NAME [ctest options...]
  local name=$1
  shift
  local log="$root/build/$name/ctest-summary.log"
  (cd "$root/build/$name" && ctest -j "$jobs" --timeout 900 "$@") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local summary f t
  summary=$(grep -oE '[0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    echo "ctest in build/$name gave no summary"
    stage_failed=$((stage_failed + 1))
    return 0
  fi
  read -r f _ _ _ _ t <<<"$summary"
  stage_passed=$((stage_passed + t - f))
  stage_failed=$((stage_failed + f))
  # ctest failing with no test failed (none found, a bad option) is a failure too.
  if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then stage_failed=$((stage_failed + 1)); fi
  return 0
}

build_and_test() {  # build_and_test NAME [cmake options...]; the package tests wait for the last stage
  build "$@" && run_tests "$1" -LE '^package$'
}

wine_tests() {  # wine_tests ARCH
  local name=win-$1
  build "$name" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$1.cmake" -DORBIVANE_BENCHMARKS=OFF || return 1
  export WINEPREFIX="$root/build/$name/wineprefix"
  [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
  run_tests "$name"
  wineserver -k 2>/dev/null || true
  unset WINEPREFIX
}

# ThreadSanitizer on the tests that run host threads at once (tsan.supp
# suppresses nothing: any race reported fails).
tsan_tests() {
  cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_WERROR=ON \
    -DORBIVANE_SANITIZE=thread -DORBIVANE_BENCHMARKS=OFF &&
    cmake --build "$root/build/tsan" -j "$jobs" --target tsan_tests || return 1
  TSAN_OPTIONS="suppressions=$root/tests/tsan.supp" run_tests tsan -L tsan
}

# The dispatcher fuzzers (the classic module, and Plus with chunk input), the
# VST3 and the LV2 fuzzers (clang's libFuzzer), each for a bounded time,
# starting from its corpus in the repo; new inputs stay in the build folder. A
# crash or a sanitizer report fails it.
fuzz() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_FUZZ=ON \
    -DORBIVANE_SANITIZE=fuzzer-no-link,address,undefined -DORBIVANE_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize-coverage-ignorelist=$root/tests/plugin/coverage_ignore.txt" &&
    cmake --build "$root/build/fuzz" -j "$jobs" --target dispatcher_fuzzer plus_dispatcher_fuzzer vst3_fuzzer \
      lv2_fuzzer || return 1
  mkdir -p "$root/build/fuzz/corpus" "$root/build/fuzz/plus_corpus" "$root/build/fuzz/vst3_corpus" \
    "$root/build/fuzz/lv2_corpus"
  if "$root/build/fuzz/dispatcher_fuzzer" -max_total_time="${ORBIVANE_FUZZ_SECONDS:-60}" -print_final_stats=1 \
    "$root/build/fuzz/corpus" "$root/tests/plugin/fuzz_corpus"; then
    stage_passed=$((stage_passed + 1))
  else
    stage_failed=$((stage_failed + 1))
  fi
  if "$root/build/fuzz/plus_dispatcher_fuzzer" -max_total_time="${ORBIVANE_PLUS_FUZZ_SECONDS:-30}" \
    -print_final_stats=1 "$root/build/fuzz/plus_corpus" "$root/tests/plus/fuzz_corpus"; then
    stage_passed=$((stage_passed + 1))
  else
    stage_failed=$((stage_failed + 1))
  fi
  if "$root/build/fuzz/vst3_fuzzer" -max_total_time="${ORBIVANE_VST3_FUZZ_SECONDS:-30}" -max_len=600 \
    -print_final_stats=1 "$root/build/fuzz/vst3_corpus" "$root/tests/vst3/fuzz_corpus"; then
    stage_passed=$((stage_passed + 1))
  else
    stage_failed=$((stage_failed + 1))
  fi
  # The LV2 entry: rates, port values, run lengths, connections and activation.
  if "$root/build/fuzz/lv2_fuzzer" -max_total_time="${ORBIVANE_LV2_FUZZ_SECONDS:-30}" -print_final_stats=1 \
    "$root/build/fuzz/lv2_corpus" "$root/tests/lv2/fuzz_corpus"; then
    stage_passed=$((stage_passed + 1))
  else
    stage_failed=$((stage_failed + 1))
  fi
}

# The VST3 SDK's validator and lv2lint on the native build's bundles
# (scripts/validate.sh), each check counted; the validators must be in
# ../shared/validators beside the repository, or the stage fails.
validators() {
  local log="$root/build/native/validate.log" p="" f=""
  bash "$root/scripts/validate.sh" "$root/build/native" 2>&1 | tee "$log"
  read -r p _ f _ < <(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
  [ -n "$f" ] || { echo "scripts/validate.sh gave no summary"; f=1; p=0; }
  stage_passed=$((stage_passed + p))
  stage_failed=$((stage_failed + f))
}

passed=0
failed=0
report=()
stage() {  # stage NAME COMMAND [ARGS...]: runs one stage and keeps its counts
  local name=$1
  shift
  stage_passed=0
  stage_failed=0
  echo "=== $name"
  if ! "$@"; then
    echo "=== $name: a build step failed"
    stage_failed=$((stage_failed + 1))
  fi
  passed=$((passed + stage_passed))
  failed=$((failed + stage_failed))
  report+=("$(printf '%-12s %6d passed, %d failed' "$name" "$stage_passed" "$stage_failed")")
}

# Tests that open real windows share one X server.
if [ -z "${DISPLAY:-}" ]; then
  # Room for the Plus editor at 200 % (1520 x 840 px).
  Xvfb :97 -screen 0 1920x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
  export DISPLAY=:97
  sleep 1
fi

stage native build_and_test native
stage validators validators
stage sanitize build_and_test sanitize -DORBIVANE_SANITIZE=address,undefined -DORBIVANE_BENCHMARKS=OFF
stage win-i686 wine_tests i686
stage win-x86_64 wine_tests x86_64
stage tsan tsan_tests
stage fuzz fuzz
# scripts/package.sh from the Release builds above (the test's fixture), then
# what the packages hold and how they install.
stage package run_tests native -L '^package$'

echo
printf '%s\n' "${report[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
