#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes reading the records file: scripts/fuzz.sh [SECONDS]   (default 600)
# Builds the target with clang and libFuzzer, runs it on a copy of the seed corpus, and prints
# libFuzzer's summary; a crash leaves its input in build-fuzz/artifacts/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build="$top/build-fuzz"

"$top/scripts/deps.sh" build fuzz
cmake --preset fuzz -S "$top" >/dev/null
cmake --build "$build" --target fuzz_records -j"$(nproc)"

corpus="$build/corpus"
mkdir -p "$corpus" "$build/artifacts"
cp -n "$top"/fuzz/corpus/* "$corpus/"
export QT_QPA_PLATFORM=offscreen
"$build/fuzz/fuzz_records" -max_total_time="$seconds" -max_len=2000000 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$corpus" 2>&1 |
  grep -E '^(#[0-9]+ +DONE|stat::|Done|==[0-9]+==|SUMMARY)|ERROR|crash' || true
test -z "$(ls -A "$build/artifacts")" || { echo "fuzzing found a failing input" >&2; exit 1; }
echo "fuzzing: no failure in $seconds s"
