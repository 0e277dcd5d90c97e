#!/usr/bin/env bash
# Builds every target and runs every test: the native Linux build, a native
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the i686 and x86_64
# Windows DLLs under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORBIVANE_JOBS:-$(nproc)}

bash scripts/setup.sh

export WINEDEBUG=-all
export CTEST_OUTPUT_ON_FAILURE=1

build() {  # build NAME [cmake options...]
  local name=$1
  shift
  cmake -S "$root" -B "$root/build/$name" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_WERROR=ON "$@"
  cmake --build "$root/build/$name" -j "$jobs"
}

passed=0
failed=0
run_tests() {  # run_tests NAME [ctest options...]
  local name=$1
  shift
  local log="$root/build/$name/ctest-summary.log"
  (cd "$root/build/$name" && ctest -j "$jobs" --timeout 900 "$@") 2>&1 | tee "$log"
  local summary
  summary=$(grep -oE '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$summary" ]; then
    local f t
    read -r f _ _ _ _ t <<<"$summary"
    failed=$((failed + f))
    passed=$((passed + t - f))
  fi
}

# Tests that open real windows share one X server.
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
  export DISPLAY=:97
  sleep 1
fi

build native
run_tests native

build sanitize -DORBIVANE_SANITIZE=address,undefined -DORBIVANE_BENCHMARKS=OFF
run_tests sanitize

for arch in i686 x86_64; do
  name=win-$arch
  build "$name" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DORBIVANE_BENCHMARKS=OFF
  export WINEPREFIX="$root/build/$name/wineprefix"
  [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
  run_tests "$name"
  wineserver -k 2>/dev/null || true
done

# ThreadSanitizer on the tests that run host threads at once; the races that
# the plug-in has by design are listed in the suppressions.
cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_WERROR=ON \
  -DORBIVANE_SANITIZE=thread -DORBIVANE_BENCHMARKS=OFF
cmake --build "$root/build/tsan" -j "$jobs" --target thread_tests editor_thread_tests
TSAN_OPTIONS="suppressions=$root/tests/threads/tsan.supp" run_tests tsan -R '^(editor_)?thread_tests$'

# The dispatcher fuzzer (clang's libFuzzer) for a bounded time, starting from
# the corpus in the repo; new inputs stay in the build folder.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_FUZZ=ON \
  -DORBIVANE_SANITIZE=fuzzer-no-link,address,undefined -DORBIVANE_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize-coverage-ignorelist=$root/tests/fuzz/coverage_ignore.txt"
cmake --build "$root/build/fuzz" -j "$jobs" --target dispatcher_fuzzer
mkdir -p "$root/build/fuzz/corpus"
"$root/build/fuzz/dispatcher_fuzzer" -max_total_time="${ORBIVANE_FUZZ_SECONDS:-60}" -print_final_stats=1 \
  "$root/build/fuzz/corpus" "$root/tests/fuzz/corpus"

echo "all builds and tests passed"
echo "$passed passed, $failed failed"
