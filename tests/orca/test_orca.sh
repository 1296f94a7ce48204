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
# The module takes every language that may come: without an entry for the language it gets, it
# writes each Cyrillic letter as "?". Orca 43 sends "en"; Orca 48 sends its locale's language,
# which under LANG=C.UTF-8 speech-dispatcher 0.12 makes "c". The module gets its text in
# GB18030, which holds every character, and the file has it back in UTF-8: speech-dispatcher
# 0.12's generic module hands on a single character or key (Orca 48 sends the letters so) in
# a buffer already freed, unless it has recoded it into a copy.
languages="en ru c"
{
  echo 'AddModule "file" "sd_generic" "file.conf"'
  echo 'DefaultModule file'
  for language in $languages; do echo "LanguageDefaultModule \"$language\" \"file\""; done
  echo 'AudioOutputMethod "alsa"'
  echo 'AudioALSADevice "null"'
  echo 'LogLevel 1'
} >"$work/speechd/speechd.conf"
{
  cat <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' | iconv -f GB18030 -t UTF-8 >> $work/spoken.txt; printf '%s\\\\n' \'\$LANGUAGE\' >> $work/languages.txt"
GenericDelimiters "~"
GenericMaxChunkLength 100000
CONF
  for language in $languages; do
    echo "GenericLanguage \"$language\" \"$language\" \"GB18030\""
    echo "AddVoice \"$language\" \"MALE1\" \"$language\""
  done
} >"$work/speechd/modules/file.conf"

export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home LANG=C.UTF-8 LC_ALL=C.UTF-8
export SPEECHD_ADDRESS=unix_socket:$work/runtime/speechd.sock VUKLAN_SPEECH_LANGUAGES=$languages
# Not exec'd: the trap above still clears up after it.
dbus-run-session -- xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" \
  /usr/bin/python3 "$here/play_by_keys.py" "$game" "$work"
