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
# Brings data/ up to date with the build's: only the files whose content
# differs (a rebuild rewrites mtimes), each written beside and moved over so
# a running game never reads half a file.
copy_data() {
  local src=$root/build/data rel
  (cd "$src" && find . -type d -print0) | while IFS= read -r -d '' rel; do
    mkdir -p "$home/data/$rel"
  done
  (cd "$src" && find . -type f -print0) | while IFS= read -r -d '' rel; do
    cmp -s "$src/$rel" "$home/data/$rel" && continue
    cp "$src/$rel" "$home/data/$rel.new$$"
    mv -f "$home/data/$rel.new$$" "$home/data/$rel"
  done
}
if [ -d "$root/build/data" ]; then
  mkdir -p "$home/data"
  # The game holds this lock while it runs there; data/ is left alone then.
  # Without a lock file (a folder we may not write) it runs unguarded anyway.
  if { exec 9<>"$home/korvanex.lock"; } 2>/dev/null; then
    if flock -n 9; then
      copy_data
    else
      echo "KORVANEX: another copy of the game is running in $home; data/ is left as it is."
    fi
    # Closed before exec, or the game would find its own lock taken.
    exec 9>&-
  else
    copy_data
  fi
fi
cd "$home"
exec "$root/build/korvanex"
