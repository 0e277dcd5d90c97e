#!/usr/bin/env bash
# Builds the Windows plug-ins and nothing else (no tests are built or run):
# in build/win-i686 for 32-bit hosts and build/win-x86_64 for 64-bit hosts,
# each the VST 2 modules orbivane.dll and orbivane-plus.dll and the VST3
# bundles Orbivane.vst3 and OrbivanePlus.vst3, and the CLAP module Orbivane.clap.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORBIVANE_JOBS:-$(nproc)}

bash scripts/setup.sh

for arch in i686 x86_64; do
  cmake -S "$root" -B "$root/build/win-$arch" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DORBIVANE_BENCHMARKS=OFF >/dev/null
  cmake --build "$root/build/win-$arch" -j "$jobs" --target orbivane orbivane-plus orbivane_vst3_bundle orbivane_plus_vst3_bundle \
    orbivane_clap_module
done
for arch in i686 x86_64; do
  echo "built in build/win-$arch: orbivane.dll, orbivane-plus.dll, Orbivane.vst3, OrbivanePlus.vst3, Orbivane.clap"
done
