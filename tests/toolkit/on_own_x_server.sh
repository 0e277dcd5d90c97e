#!/usr/bin/env bash
# on_own_x_server.sh DEPTH COMMAND...: runs COMMAND on an X server of its own
# whose screen has DEPTH bits per pixel, then stops the server.
set -euo pipefail
depth=$1
shift
command -v Xvfb >/dev/null || { echo "on_own_x_server: Xvfb is missing (scripts/setup.sh installs it)" >&2; exit 1; }
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 640x480x"$depth" -nolisten tcp -noreset 3>"$numberFile" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$numberFile"' EXIT
for _ in $(seq 100); do
  [ -s "$numberFile" ] && break
  kill -0 $server 2>/dev/null || { echo "on_own_x_server: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$numberFile" ] || { echo "on_own_x_server: Xvfb gave no display number" >&2; exit 1; }
DISPLAY=:$(tr -d '\n' <"$numberFile") "$@"
