#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test_atspi.sh GAME_BINARY: the real game on its own D-Bus session and X server, read through
# AT-SPI by read_the_game.py.
set -uo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  sleep 0.5
  cd "$1"
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" &
  /usr/bin/python3 "$3/read_the_game.py"
  status=$?
  kill %2 %1 2>/dev/null
  exit $status
' _ "$work" "$game" "$here"
