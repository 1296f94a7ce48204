#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing from the given groups: build, run, test, wayland,
# lint, shot, package, fuzz, bench (benchbuild: only what building the bench needs).
set -euo pipefail

declare -A groups=(
  [build]="cmake g++ make pkgconf qt6-base-dev qt6-base-private-dev libwayland-dev wayland-protocols libxcb1-dev"
  [run]="libqt6widgets6 qt6-translations-l10n fonts-liberation qt6-wayland"
  [test]="xvfb xauth x11-utils x11-xserver-utils xdotool openbox mutter wmctrl desktop-file-utils appstream qt6-gtk-platformtheme lintian groff-base dpkg-dev file dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher"
  [wayland]="sway mutter wtype grim dbus-daemon util-linux"
  [package]="dpkg-dev file"
  [fuzz]="clang libclang-rt-@CLANG@-dev"
  [bench]="libbenchmark-dev valgrind"
  [benchbuild]="libbenchmark-dev"
  [lint]="clang-format clang-tidy"
  [shot]="xvfb xauth xdotool imagemagick"
)

# Names that differ between Debian's releases are written with a placeholder: @CLANG@ is the major
# version of the release's clang (14 on Debian 12, 19 on Debian 13), whose sanitizer and fuzzer
# runtime comes in a package of that version's name.
clang_major() {
  local major
  major=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1)
  if [ -z "$major" ]; then
    echo "deps: apt knows no clang package here (apt-get update?)" >&2
    exit 1
  fi
  echo "$major"
}

wanted=()
for group in "$@"; do
  for package in ${groups[$group]}; do
    case "$package" in
    *@CLANG@*) package=${package//@CLANG@/$(clang_major)} ;;
    esac
    wanted+=("$package")
  done
done

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
