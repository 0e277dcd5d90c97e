#!/usr/bin/env bash
# Builds the two Windows plug-in DLLs and nothing else (no tests are built or
# run): build/win-i686/orbivane.dll for 32-bit hosts and
# build/win-x86_64/orbivane.dll for 64-bit hosts.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORBIVANE_JOBS:-$(nproc)}

bash scripts/setup.sh

for arch in i686 x86_64; do
  cmake -S "$root" -B "$root/build/win-$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DORBIVANE_BENCHMARKS=OFF >/dev/null
  cmake --build "$root/build/win-$arch" -j "$jobs" --target orbivane
done
for arch in i686 x86_64; do echo "built build/win-$arch/orbivane.dll"; done
