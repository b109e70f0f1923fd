#!/usr/bin/env bash
# Sets up, builds, prepares the game's working folder and starts the game.
# The working folder lives outside the build tree, so a clean build never
# touches settings, scores, replays or screenshots. KORVANEX_HOME moves it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -x "$root/build/korvanex" ]; then
  echo "KORVANEX: the first build takes several minutes; later runs only rebuild what changed."
fi
# Only the game's packages, the program and its data: the test tools and
# the tests are scripts/test.sh's.
bash "$root/scripts/setup.sh" --game "$root/build"
home=${KORVANEX_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/korvanex}
mkdir -p "$home/Option" "$home/ScreenShots" \
         "$home/replay/easy" "$home/replay/normal" "$home/replay/hard" "$home/replay/insane"
if [ -d "$root/build/data" ]; then
  mkdir -p "$home/data"
  cp -r "$root/build/data/." "$home/data/"
fi
cd "$home"
exec "$root/build/korvanex"
