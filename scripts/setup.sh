#!/usr/bin/env bash
# Installs what the builds and tests need on Debian 12, when run as root and
# something is missing. Safe to run again. jalv runs only on a JACK server
# (jackd2): the jalv tests start one, as a person trying it does (README, Hosts).
set -euo pipefail

packages=(g++ cmake make libgtest-dev libbenchmark-dev g++-mingw-w64-i686 g++-mingw-w64-x86-64
          wine wine32:i386 wine64 xvfb xauth libx11-dev libxtst-dev x11-utils libsndfile1-dev libstb-dev
          fonts-liberation2 clang python3-mpmath help2man dpkg-dev lintian zip unzip python3 ardour
          pkg-config lv2-dev liblilv-dev lilv-utils lv2file jalv jackd2 sordi
          sox
          liblilv-0-0 libserd-0-0 libsord-0-0 libsratom-0-0 libelf1 libx11-6)  # the last six for lv2lint

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi
if printf '%s\n' "${missing[@]}" | grep -q ':i386'; then
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
fi
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
