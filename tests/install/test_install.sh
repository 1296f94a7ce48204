#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test_install.sh BUILD_DIR SOURCE_DIR
# Installs the build into a temporary prefix, validates the desktop files, runs the launcher, and
# packs the build as a Debian package for lintian.
set -uo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failed=0
check() { # check NAME COMMAND...
  if "${@:2}"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

check "desktop entry is valid" desktop-file-validate "$source/desktop/org.vuklan.Vuklan.desktop"
# AppStream metadata valid under appstream 0.16 (Debian 12) and 1.0 (Debian 13): no error and no
# warning but the missing homepage, since the project has no public address yet. Their notes
# differ (0.16 knows no <developer>, 1.0 no longer wants <developer_name>): no file passes both
# with --strict.
metainfo=$source/desktop/org.vuklan.Vuklan.metainfo.xml
appstream_valid() {
  local findings
  findings=$(appstreamcli validate --no-net "$metainfo" 2>&1 | grep -E '^[EW]: ')
  echo "$findings" | grep -v -E '^W: [^ ]+:~: url-homepage-missing$' | grep . && return 1
  return 0
}
check "AppStream metadata is valid" appstream_valid
# The release that the metadata names is the change log's newest, on the same day.
release=$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo" | head -n 1)
newest=$(sed -n '1s/^vuklan (\([^)]*\)).*/\1/p' "$source/desktop/changelog")
newest_date=$(date -u -d "$(sed -n 's/^ -- [^>]*>  //p' "$source/desktop/changelog" | head -n 1)" +%F)
check "the AppStream release is the change log's newest" test "$release" = "$newest $newest_date"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in games/vuklan libexec/vuklan/vuklan libexec/vuklan/vuklan-wayland.so share/vuklan/fonvuk.jpg \
         share/applications/org.vuklan.Vuklan.desktop \
         share/metainfo/org.vuklan.Vuklan.metainfo.xml \
         share/icons/hicolor/32x32/apps/org.vuklan.Vuklan.png \
         share/icons/hicolor/256x256/apps/org.vuklan.Vuklan.png \
         share/man/man6/vuklan.6.gz share/doc/vuklan/copyright share/doc/vuklan/changelog.gz; do
  check "installed $f" test -e "$prefix/$f"
done
check "the 32 x 32 icon is the window's icon" cmp -s "$source/assets/vuklan.png" \
  "$prefix/share/icons/hicolor/32x32/apps/org.vuklan.Vuklan.png"

# Runs the launcher until the game is up, then ends it as a desktop would. Prints the game's
# working directory.
launch() { # launch ENV...
  env "$@" QT_QPA_PLATFORM=offscreen "$prefix/games/vuklan" extra arguments are ignored &
  local pid=$!
  local cwd=""
  for _ in $(seq 100); do
    if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$prefix/libexec/vuklan/vuklan")" ]; then
      cwd=$(readlink "/proc/$pid/cwd"); break
    fi
    sleep 0.05
  done
  [ -n "$cwd" ] && [ "$(tr '\0' ' ' <"/proc/$pid/cmdline")" = "$(readlink -f "$prefix/libexec/vuklan/vuklan") " ] ||
    echo "arguments reached the game" >&2
  sleep 0.3
  cp "/proc/$pid/maps" "$work/maps" # what the start has mapped by now
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  [ "$status" -eq 0 ] || echo "the game ended with $status" >&2
  echo "$cwd"
}

# A fresh data folder: the folder is made and the picture put in it.
home=$work/home
mkdir -p "$home"
data=$work/data
cwd=$(launch HOME="$home" XDG_DATA_HOME="$data")
check "the game runs in the game folder" test "$cwd" = "$data/vuklan"
# The Wayland half of the activation is a module of its own, which only a start on Wayland loads.
check "a start elsewhere maps no Wayland library" test -s "$work/maps" -a \
  "$(grep -c -e libwayland-client -e vuklan-wayland "$work/maps")" = 0
check "the picture is put there" cmp -s "$data/vuklan/fonvuk.jpg" "$source/assets/fonvuk.jpg"
check "no records file is made by starting" test ! -e "$data/vuklan/result.vuk"

# An existing game folder: its picture and its records stay as they are.
printf 'mine' >"$data/vuklan/fonvuk.jpg"
printf 'records\r\n' >"$data/vuklan/result.vuk"
touch -d '2001-01-01' "$data/vuklan/result.vuk"
before=$(stat -c '%Y %s' "$data/vuklan/result.vuk")
launch HOME="$home" XDG_DATA_HOME="$data" >/dev/null
check "an existing picture is kept" test "$(cat "$data/vuklan/fonvuk.jpg")" = mine
check "the records are not touched" test "$(stat -c '%Y %s' "$data/vuklan/result.vuk")" = "$before"

# A dangling link in place of the picture is left alone, not written through.
other=$work/other
mkdir -p "$other/vuklan"
ln -s "$work/elsewhere.jpg" "$other/vuklan/fonvuk.jpg"
launch HOME="$home" XDG_DATA_HOME="$other" >/dev/null
check "a link in place of the picture is not followed" test ! -e "$work/elsewhere.jpg"

# No setting, or a relative one: the default under the home folder.
cwd=$(launch HOME="$home" XDG_DATA_HOME=relative/path)
check "a relative XDG_DATA_HOME is ignored" test "$cwd" = "$home/.local/share/vuklan"
check "nothing is made in the relative place" test ! -e relative
cwd=$(env -u XDG_DATA_HOME HOME="$home" bash -c "$(declare -f launch); prefix='$prefix'; launch")
check "the default game folder" test "$cwd" = "$home/.local/share/vuklan"

# The installed tree can move.
mv "$prefix" "$work/moved"
prefix=$work/moved
cwd=$(launch HOME="$home" XDG_DATA_HOME="$data")
check "a moved installation still starts" test "$cwd" = "$data/vuklan"

# The Debian package of this build: lintian finds no error and no warning in it.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/vuklan_*.deb)
check "lintian passes the package" lintian --fail-on error,warning "$deb"
check "groff reads the manual page without a warning" test -z \
  "$(zcat "$prefix/share/man/man6/vuklan.6.gz" | preconv | groff -man -Tutf8 -ww 2>&1 >/dev/null)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
