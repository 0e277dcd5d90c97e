#!/usr/bin/env bash
# jalv, the console LV2 host, runs the plug-in URI from the bundles in
# LV2_FOLDER on a JACK server of its own (the dummy driver, no sound hardware)
# and lists its control ports at their defaults; each EXPECTED line must be
# among them. Skipped without jalv or jackd.
# usage: jalv_check.sh LV2_FOLDER URI EXPECTED...
set -euo pipefail
folder=$1 uri=$2
shift 2
if ! command -v jalv >/dev/null || ! command -v jackd >/dev/null; then
  echo "jalv or jackd is not installed: skipped"
  exit 77
fi
export JACK_DEFAULT_SERVER=orbivane-test-$$ JACK_NO_START_SERVER=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  jack_lsp >/dev/null 2>&1 && break
  sleep 0.1
done
# With no input on stdin jalv lists the ports, runs and quits.
output=$(LV2_PATH=$folder timeout 30 jalv "$uri" </dev/null 2>&1) || {
  echo "$output"
  echo "jalv failed"
  exit 1
}
for want in "$@"; do
  grep -qxF "$want" <<<"$output" || { echo "$output"; echo "jalv: expected the line '$want'"; exit 1; }
done
echo "jalv ran $uri: $(grep -c ' = ' <<<"$output") control ports"
