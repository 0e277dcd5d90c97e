#!/usr/bin/env bash
# The main job: build both plug-ins in every Linux form, the tools and the
# benchmarks (orbivane_user_build: all but the tests), then render the
# built-in demo through the plug-in, writing orbivane-demo.wav and
# orbivane-demo.svg in the current folder. The Windows DLLs come from
# scripts/build-dlls.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build/native" -j "${ORBIVANE_JOBS:-$(nproc)}" --target orbivane_user_build
"$here/build/native/orbivane-render" "$@"
