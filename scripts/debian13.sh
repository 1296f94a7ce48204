#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/test.sh on a fresh Debian 13 (trixie): a minimal debootstrap from this machine's
# own Debian mirror (the first one in its apt sources), with a copy of this tree, in a chroot
# with /proc, /dev and /dev/shm mounted. Needs root.
#   scripts/debian13.sh [ARGS...]        runs scripts/test.sh ARGS... there
#   scripts/debian13.sh -c COMMAND       runs the shell command there instead, in the tree's copy
# VUKLAN_DEBIAN13_TARBALL=FILE unpacks that base system instead of bootstrapping one, and keeps
# a fresh bootstrap there when the file does not exist yet. VUKLAN_DEBIAN13_ROOT=DIR keeps the
# chroot in DIR across runs (what it installed, and its build folders); without it the chroot
# lives in a temporary folder and goes at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
suite=trixie

if [ "$(id -u)" -ne 0 ]; then
  echo "debian13: debootstrap and chroot need root (sudo $0)" >&2
  exit 1
fi

# The machine's own mirror: the first Debian archive in its apt sources (the security archive
# has no base system).
mirror_from_sources() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && awk '/^URIs:/ { for (i = 2; i <= NF; i++) print $i }' "$file"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:/) { print $i; break } }' "$file"
  done
}
mirror=$(mirror_from_sources | grep -v -- '-security' | head -n 1 || true)
if [ -z "$mirror" ]; then
  echo "debian13: no Debian mirror in /etc/apt/sources.list or /etc/apt/sources.list.d" >&2
  exit 1
fi

keep=${VUKLAN_DEBIAN13_ROOT:-}
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  root=$(cd "$keep" && pwd)
else
  root=$(mktemp -d "${TMPDIR:-/var/tmp}/vuklan-debian13.XXXXXX")
  # The root of a system: the tests run some programs as the user nobody.
  chmod 755 "$root"
fi

# Ends every process whose root is the chroot, then the chroot's mounts, deepest first, until
# none is left; only then may the folder go, and never across into another filesystem.
processes_inside() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    case "$(readlink "$link" 2>/dev/null)" in
    "$root" | "$root"/*) echo "$pid" ;;
    esac
  done
}
mounts_inside() {
  awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts |
    sort -r
}
end_processes() {
  local signal pids
  for signal in TERM TERM KILL KILL; do
    pids=$(processes_inside)
    [ -z "$pids" ] && return 0
    # shellcheck disable=SC2086
    kill -s "$signal" $pids 2>/dev/null || true
    sleep 1
  done
  pids=$(processes_inside)
  [ -z "$pids" ] || { echo "debian13: still running in the chroot: $pids" >&2; return 1; }
}
unmount_all() {
  local target tries
  for tries in 1 2 3 4 5; do
    [ -z "$(mounts_inside)" ] && return 0
    while read -r target; do
      while mountpoint -q "$target"; do
        umount "$target" 2>/dev/null || umount -l "$target" || break
      done
    done < <(mounts_inside)
  done
  [ -z "$(mounts_inside)" ] || { echo "debian13: still mounted: $(mounts_inside)" >&2; return 1; }
}
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  end_processes || status=1
  if unmount_all; then
    if [ -z "$keep" ]; then
      rm -rf --one-file-system "$root"
    fi
  else
    echo "debian13: left $root in place, since something is still mounted there" >&2
    status=1
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

tarball=${VUKLAN_DEBIAN13_TARBALL:-}
if [ -x "$root/usr/bin/apt-get" ]; then
  echo "debian13: the chroot in $root as it stands"
elif [ -n "$tarball" ] && [ -f "$tarball" ]; then
  echo "debian13: the base system from $tarball"
  tar -xpf "$tarball" -C "$root"
else
  echo "debian13: debootstrap of $suite from this machine's Debian mirror"
  apt_missing=()
  command -v debootstrap >/dev/null || apt_missing+=(debootstrap)
  [ -e /usr/share/keyrings/debian-archive-keyring.gpg ] || apt_missing+=(debian-archive-keyring)
  if [ ${#apt_missing[@]} -gt 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${apt_missing[@]}"
  fi
  debootstrap --variant=minbase --include=git "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { cat "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
  rm -f "$root.debootstrap.log"
  if [ -n "$tarball" ]; then
    mkdir -p "$(dirname "$tarball")"
    tar -cpf "$tarball.part" -C "$root" . && mv "$tarball.part" "$tarball"
  fi
fi

# /dev is the machine's own, bound privately so that nothing mounted below it reaches the
# machine's /dev; /dev/shm and /proc are the chroot's own.
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --make-private "$root/dev"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

# The tree as it stands, committed or not, without this machine's build folders; the build
# folders of a kept chroot stay, so that it builds again only what changed.
mkdir -p "$root/src"
find "$root/src" -mindepth 1 -maxdepth 1 ! -name 'build-*' -exec rm -rf --one-file-system {} +
(cd "$top" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
  tar --null -T - -cf -) | tar -xpf - -C "$root/src"

inside() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive "$@"
}
# A checkout comes with git, and the lint asks git for the sources.
[ -x "$root/usr/bin/git" ] || inside sh -c 'apt-get update && apt-get install -y git' >/dev/null
inside sh -c 'cd /src && git init -q && git add -A'
if [ "${1:-}" = -c ]; then
  inside bash -c "cd /src && $2"
else
  echo "debian13: Debian $(cat "$root/etc/debian_version"), scripts/test.sh $*"
  inside /src/scripts/test.sh "$@"
fi
