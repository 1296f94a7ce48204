#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests and runs every test, headless.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${VUKLAN_TEST_BUILD:-$top/build}"

"$top/scripts/deps.sh" build run test
cmake -S "$top" -B "$build" -DVUKLAN_BUILD_TESTS=ON ${VUKLAN_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
