#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds in Release and prints the benchmark table (figures, baselines from the same run, ratios).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-bench"

"$top/scripts/deps.sh" build run bench
cmake --preset bench -S "$top" >/dev/null
cmake --build "$build" --target vuklan_bench -j"$(nproc)" >/dev/null
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
"$build/bench/vuklan_bench" "$@"
