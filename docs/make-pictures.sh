#!/bin/bash
# Draws the pictures docs/pictures.txt lists with orbivane-screenshot from a
# build's Plus module:  bash docs/make-pictures.sh [BUILD_DIR]  (build/native)
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$docs/../build/native}" && pwd)
tool="$build/orbivane-screenshot"
module="$build/orbivane-plus.so"
for f in "$tool" "$module"; do
  [ -e "$f" ] || { echo "make-pictures.sh: $f not found: build it first" >&2; exit 1; }
done
while read -r file args; do
  case "$file" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086  # the arguments are words
  "$tool" ${args//MODULE/$module} "$docs/$file"
  echo "docs/$file"
done <"$docs/pictures.txt"
