#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it in its game folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

"$top/scripts/deps.sh" build run
cmake --preset release -S "$top" >/dev/null
cmake --build "$top/build-release" --target vuklan -j"$(nproc)"

# The game reads its picture and keeps its records in its working directory: the same folder the
# installed game uses, so the records are shared and survive rebuilds.
game_dir="${XDG_DATA_HOME:-$HOME/.local/share}/vuklan"
mkdir -p "$game_dir"
[ -e "$game_dir/fonvuk.jpg" ] || cp "$top/assets/fonvuk.jpg" "$game_dir/fonvuk.jpg"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start the game from a desktop session (or under xvfb-run)." >&2
  exit 1
fi
cd "$game_dir"
exec "$top/build-release/vuklan"
