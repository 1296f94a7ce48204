#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and its tests and runs every test, headless.
#   scripts/test.sh [PRESET]   (default debug; CI runs the sanitize preset too)
# The debug build first checks the committed format and runs clang-tidy on the sources.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset="${1:-debug}"
build="$top/build-$preset"

# The Wayland compositors only for the debug build, the one pass that runs the Wayland test; it
# also builds the bench, so that the bench keeps building as the game changes.
groups=(build run test lint)
[ "$preset" = debug ] && groups+=(wayland benchbuild)
"$top/scripts/deps.sh" "${groups[@]}"
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
if [ "$preset" = debug ]; then
  scripts/lint.sh "$build"
fi

export QT_QPA_PLATFORM=offscreen
if [ "$preset" = sanitize ]; then
  # Every leak and every fault ends its program. intercept_tls_get_addr=0: GCC 12's runtime takes
  # a block of dynamic TLS that starts 16 bytes into a page for one of a C library older than
  # 2.25, reads its bounds from before it, and the leak check crashes on them at the program's
  # end. Without the interception such blocks are still found, as the heap blocks they are
  # (tests/sanitizer's canary shows both). Options already set come after, so they win.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
