#!/usr/bin/env bash
# Builds the FMF reader's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time from the seed
# corpus in tests/fuzz/corpus. Usage: scripts/fuzz.sh [seconds, default 60]
# A failing input is written to build-fuzz/crashes/; copy it into
# tests/fuzz/regressions/ so the test suite replays it from then on.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVANEX_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANEX_SANITIZE=ON -DKORVANEX_FUZZ=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target fmf_fuzz -j "$(nproc)"
mkdir -p "$build/corpus" "$build/crashes"
# The first folder collects what the run finds; the seeds are only read.
# Leaks are left to the sanitizer test build, which replays the seeds: a
# leak scan after every input would cost most of the run.
"$build/tests/fuzz/fmf_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 -detect_leaks=0 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/" \
  "$build/corpus" "$root/tests/fuzz/corpus"
