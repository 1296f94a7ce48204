#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and its tests and runs every test, headless.
#   scripts/test.sh [PRESET]   (default debug; CI runs the sanitize preset too)
# The debug build first checks the committed format and runs clang-tidy on the sources.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset="${1:-debug}"
build="$top/build-$preset"

# The Wayland compositors only for the debug build, the one pass that runs the Wayland test.
groups=(build run test lint)
[ "$preset" = debug ] && groups+=(wayland)
"$top/scripts/deps.sh" "${groups[@]}"
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
if [ "$preset" = debug ]; then
  scripts/lint.sh "$build"
fi

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
