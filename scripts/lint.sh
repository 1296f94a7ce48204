#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source differs from the committed clang-format style, or when clang-tidy finds
# anything in the game's sources.   scripts/lint.sh BUILD_DIR   (a configured build, for its
# compile_commands.json and generated headers)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?a build folder}
cd "$top"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "lint: the sources above differ from .clang-format (clang-format -i FILE mends them)" >&2
  exit 1
fi
echo "lint: ${#sources[@]} sources in the committed format"

if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "$top/src/.*\.cpp$" >"$build/clang-tidy.log" 2>&1; then
  grep -E 'warning:|error:' "$build/clang-tidy.log" >&2 || cat "$build/clang-tidy.log" >&2
  echo "lint: clang-tidy found the above (whole output in $build/clang-tidy.log)" >&2
  exit 1
fi
echo "lint: clang-tidy finds nothing in src/"
