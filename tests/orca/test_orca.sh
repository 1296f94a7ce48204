#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test_orca.sh GAME_BINARY: the real game played by keys alone under the real screen reader Orca,
# on an X server, a D-Bus session and an accessibility bus of its own, with speech-dispatcher
# writing every utterance to a file; play_by_keys.py presses the keys and reads what was said.
set -uo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# Should the player script itself be cut short, speech-dispatcher would outlive it: it is ended
# by the process id it wrote.
trap '[ -s "$work/speechd.pid" ] && kill "$(cat "$work/speechd.pid")" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
mkdir -p "$work/home" "$work/game" "$work/speechd/modules"

# Speech goes to a file: one line per utterance, never split into sentences. The sound device
# that the module opens is ALSA's null device.
cat >"$work/speechd/speechd.conf" <<CONF
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
LanguageDefaultModule "en" "file"
LanguageDefaultModule "ru" "file"
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 1
CONF
cat >"$work/speechd/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $work/spoken.txt"
GenericDelimiters "~"
GenericMaxChunkLength 100000
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ru" "ru" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "ru" "MALE1" "ru"
CONF

export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home LANG=C.UTF-8 LC_ALL=C.UTF-8
export SPEECHD_ADDRESS=unix_socket:$work/runtime/speechd.sock
exec dbus-run-session -- xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" \
  /usr/bin/python3 "$here/play_by_keys.py" "$game" "$work"
