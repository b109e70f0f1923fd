#!/usr/bin/env bash
# Sets up, builds and runs every test, headless.
# Usage: scripts/test.sh [--sanitize] [extra cmake args...]
# --sanitize builds and runs them in the sanitized tree (scripts/sanitized.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVANEX_BUILD:-$root/build}
if [ "${1:-}" = --sanitize ]; then
  shift
  source "$root/scripts/sanitized.sh"
  build=$sanitized_build
  set -- "${sanitized_cmake_args[@]}" "$@"
fi
bash "$root/scripts/setup.sh" "$build" "$@"
cd "$build"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure --no-tests=error -j "$(nproc)"
