#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it in its game folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# The game needs a desktop to show its window: say so before spending time on a build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'TXT'
No display: the game opens a window, and this shell has no desktop to show it on.
Run scripts/play.sh from a terminal of your desktop session, or, on a machine without one,
under a virtual X server: xvfb-run -a scripts/play.sh (Debian's xvfb package).
TXT
  exit 1
fi

"$top/scripts/deps.sh" build run
cmake --preset release -S "$top" >/dev/null
cmake --build "$top/build-release" --target vuklan -j"$(nproc)"

# The game reads its picture and keeps its records in its working directory: the same folder the
# installed game uses, so the records are shared and survive rebuilds. Only one game runs in a
# folder: a second start brings the running one to the front.
case "${XDG_DATA_HOME:-}" in
/*) data_home=$XDG_DATA_HOME ;;
*) data_home=$HOME/.local/share ;;
esac
game_dir=$data_home/vuklan
mkdir -p "$game_dir"
[ -e "$game_dir/fonvuk.jpg" ] || [ -L "$game_dir/fonvuk.jpg" ] || cp "$top/assets/fonvuk.jpg" "$game_dir/fonvuk.jpg"
cd "$game_dir"
exec "$top/build-release/vuklan"
