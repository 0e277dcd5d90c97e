#!/usr/bin/env bash
# The main job: build the plug-in and render the built-in demo through it,
# writing orbivane-demo.wav and orbivane-demo.svg in the current folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build/native" -j "$(nproc)" --target orbivane orbivane-render
"$here/build/native/orbivane-render" "$@"
