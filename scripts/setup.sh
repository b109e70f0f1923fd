#!/usr/bin/env bash
# Installs what is missing (Debian packages), then configures and builds.
# Usage: scripts/setup.sh [--game] [build-dir] [extra cmake args...]
# --game (the run command): only the game's packages, and only the program
# and its data; without it, the test tools too, and everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game_only=false
if [ "${1:-}" = --game ]; then
  game_only=true
  shift
fi
build=${1:-$root/build}
shift || true

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev libogg-dev libvorbis-dev)
targets=(--target game)
if ! $game_only; then
  # The test framework, clang for the sanitized tree and the fuzz targets;
  # the last two only give the tests real files no one here made: Ogg
  # sounds, and BMP and PNG pictures.
  packages+=(libgtest-dev googletest clang sound-theme-freedesktop libsdl2-image-tests)
  targets=()
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# On a freshly booted machine another package run (automatic updates)
# often holds the package locks for a few minutes. apt-get's own lock
# timeout does not cover the package lists' lock that "apt-get update"
# takes, so apt-get is tried again until the locks are free, for up to
# five minutes over all the calls, saying once that it waits. apt runs in
# the C locale: the lock is recognised by its English message.
lock_wait=300
lock_until=
apt_get() {
  local log status
  log=$(mktemp)
  while :; do
    status=0
    env -u LANGUAGE LC_ALL=C DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout=0 "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$log"; then
      if [ -z "$lock_until" ]; then
        lock_until=$((SECONDS + lock_wait))
        echo "Waiting for another package run to finish: it holds the package lock (up to $((lock_wait / 60)) minutes)"
      fi
      if [ "$SECONDS" -lt "$lock_until" ]; then
        sleep 5
        continue
      fi
    fi
    cat "$log"
    rm -f "$log"
    return "$status"
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run this once, then try again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

cmake -S "$root" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
