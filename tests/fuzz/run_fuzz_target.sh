#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, from its seeds and the corpus grown
# by earlier runs in the build folder. Fails on a crash, a sanitizer report, a
# leak, a slow input or too much memory; the input that did it is kept in
# RUN_DIR/findings/ and its path printed (rerun it: TARGET FILE).
# Usage: run_fuzz_target.sh TARGET SEED_DIR RUN_DIR SECONDS
set -euo pipefail
target=$1 seeds=$2 run=$3 seconds=$4
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$run/corpus"
rm -rf "$run/findings" && mkdir -p "$run/findings"
export QT_QPA_PLATFORM=offscreen
# A small quarantine keeps two targets side by side within a few hundred MB.
export ASAN_OPTIONS="quarantine_size_mb=16:malloc_context_size=20:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/leak_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
exec "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$run/findings/" "$run/corpus" "$seeds"
