#!/usr/bin/env bash
# Installs what is missing (Debian packages), then configures and builds
# everything, or only the targets named in KORVANEX_BUILD_TARGETS.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true

# The last two only give the tests real files no one here made: Ogg sounds,
# and BMP and PNG pictures.
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev libogg-dev
          libvorbis-dev libgtest-dev googletest clang sound-theme-freedesktop libsdl2-image-tests)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run this once, then try again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

cmake -S "$root" -B "$build" "$@" >/dev/null
targets=()
for t in ${KORVANEX_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
