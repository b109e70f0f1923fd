#!/usr/bin/env bash
# Builds the fuzz targets, one per reader of outside data (maps, replays,
# the Option/ files, the ending text, images, sounds), in the sanitized
# tree (scripts/sanitized.sh: clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer; `scripts/test.sh --sanitize` runs the tests
# there) and runs them
# side by side, each for a bounded time from its seeds in
# tests/fuzz/corpus/<target>/.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target...]
# A failing input is written to build-sanitize/crashes/<target>/; copy it into
# tests/fuzz/regressions/<target>/ so the test suite replays it from then on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/sanitized.sh"
build=$sanitized_build
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for folder in "$root"/tests/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi
cmake -S "$root" -B "$build" "${sanitized_cmake_args[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

# The longest input each target tries: a replay plays at most 1000 frames,
# one byte each; sound files are longer than the other files.
max_len_of() {
  case $1 in
    replay) echo 1024 ;;
    sound) echo 262144 ;;
    *) echo 16384 ;;
  esac
}

# The first folder collects what a run finds; the seeds are only read.
# Leaks are left to the sanitizer test build, which replays the seeds: a
# leak scan after every input would cost most of the run.
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/crashes/$target"
  "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len="$(max_len_of "$target")" -timeout=10 -detect_leaks=0 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$target/" \
    "$build/corpus/$target" "$root/tests/fuzz/corpus/$target" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $target: $(grep -h 'stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') inputs, no finding"
  else
    status=1
    echo "fuzz $target: FAILED (input in $build/crashes/$target/)"
    tail -n 60 "$build/$target.log"
  fi
done
exit $status
