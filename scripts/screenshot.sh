#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshot: the game under Xvfb, a piece shown under the pointer.
#   scripts/screenshot.sh [OUT.png]   (default docs/screenshot.png; builds the game first)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/screenshot.png}")

"$top/scripts/deps.sh" build run shot
cmake --preset release -S "$top" >/dev/null
cmake --build "$top/build-release" --target vuklan -j"$(nproc)" >/dev/null

game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
cp "$top/assets/fonvuk.jpg" "$game/"
export VUKLAN_BIN="$top/build-release/vuklan" VUKLAN_GAME="$game" VUKLAN_OUT="$out"
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -euo pipefail
  cd "$VUKLAN_GAME"
  "$VUKLAN_BIN" & pid=$!
  for _ in $(seq 50); do
    id=$(xdotool search --name "^Вуклан$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + 14 + 21 * 3 + 10)) $((Y + 14 + 21 * 4 + 10))
  sleep 0.3
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$VUKLAN_OUT"
  kill "$pid"
'
echo "Screenshot: $out"
