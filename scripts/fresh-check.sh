#!/usr/bin/env bash
# The README's two commands on a new machine: a clean Debian 12 root made with debootstrap
# (nothing installed by hand), a clone of this repository's committed state in it, then
# scripts/run.sh in one such root and scripts/test.sh in another, each from the start.
# Reports each command's result and time; exits 1 when either fails.
#
# Usage: scripts/fresh-check.sh [run|test]...   (default: both)
# Needs root (debootstrap, chroot, mounts) and the Debian mirror. Not part of .ci/run: run it
# before resolving an issue that adds a dependency, a test calling an outside tool, or an
# install step. FRESH_DIR (default /var/tmp/gs-fresh) holds the roots and their logs; the
# debootstrapped base is kept there as base.tar and reused while the Debian release is the same.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${FRESH_DIR:-/var/tmp/gs-fresh}
suite=bookworm
mirror=http://deb.debian.org/debian
commands=("$@")
((${#commands[@]} > 0)) || commands=(run test)

if [[ $(id -u) -ne 0 ]]; then
  echo "fresh-check.sh: needs root (debootstrap, chroot and mounts)" >&2
  exit 1
fi
for tool in debootstrap git tar; do
  if ! command -v "$tool" >/dev/null; then
    echo "fresh-check.sh: $tool is missing (scripts/deps.sh installs it)" >&2
    exit 1
  fi
done
for command in "${commands[@]}"; do
  [[ $command == run || $command == test ]] || {
    echo "usage: fresh-check.sh [run|test]..." >&2
    exit 2
  }
done
mkdir -p "$work"

# Removes a root made by an earlier run. The machine's /proc, /sys and /dev are bound into
# each root while it runs; a run that was killed leaves them mounted, and a plain rm -rf
# would then delete through them into the machine's own files. Everything mounted below the
# root is unmounted first (deepest first), and rm never crosses into another file system.
remove_root() {
  local dir=$1 target
  [[ -e $dir ]] || return 0
  dir=$(realpath "$dir")
  while read -r target; do
    umount -l "$target" 2>/dev/null || true
  done < <(awk -v d="$dir/" 'index($5, d) == 1 { print $5 }' /proc/self/mountinfo | sort -r)
  if awk -v d="$dir/" 'index($5, d) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "fresh-check.sh: $dir still has file systems mounted below it; unmount them first" >&2
    exit 1
  fi
  rm -rf --one-file-system "$dir"
}

# The base root: what a new Debian 12 machine has (required and important packages), with
# the release's updates and security suites as an installed machine has them.
base="$work/base.tar"
if [[ ! -s $base ]]; then
  echo "Making a clean Debian 12 root (debootstrap $suite)..."
  staging="$work/base"
  remove_root "$staging"
  debootstrap "$suite" "$staging" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    echo "fresh-check.sh: debootstrap failed; see $work/debootstrap.log" >&2
    exit 1
  }
  rm -f "$staging/etc/apt/sources.list"
  cat >"$staging/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  tar -C "$staging" -cf "$base.part" .
  mv "$base.part" "$base"
  remove_root "$staging"
fi

# The repository as a clone of what is committed (uncommitted changes are not checked).
source_clone="$work/clone"
remove_root "$source_clone"
git clone -q "$root" "$source_clone"

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT TERM HUP


# Runs scripts/NAME.sh in a new root; prints "NAME: passed|failed (exit N) in S s".
check() {
  local name=$1
  local chroot_dir="$work/root-$name"
  local log="$work/$name.log"
  remove_root "$chroot_dir"
  mkdir -p "$chroot_dir"
  tar -C "$chroot_dir" -xf "$base"
  cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
  mkdir -p "$chroot_dir/home/user"
  cp -a "$source_clone" "$chroot_dir/home/user/glowsmith"
  for fs in proc sys dev dev/pts dev/shm; do
    mkdir -p "$chroot_dir/$fs"
    if [[ $fs == dev/shm ]]; then
      mount -t tmpfs tmpfs "$chroot_dir/$fs" # shared memory of its own, not the machine's
    else
      mount --bind "/$fs" "$chroot_dir/$fs"
    fi
    mounted+=("$chroot_dir/$fs")
  done
  local started=$SECONDS rc=0
  # A login's environment only: no DISPLAY, no settings of this machine's.
  env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 chroot "$chroot_dir" bash -c "cd /home/user/glowsmith && bash scripts/$name.sh" \
    </dev/null >"$log" 2>&1 || rc=$?
  local took=$((SECONDS - started))
  unmount_all
  if ((rc == 0)); then
    echo "$name.sh: passed in ${took} s (log: $log)"
  else
    echo "$name.sh: FAILED (exit $rc) after ${took} s; the end of $log:"
    tail -n 30 "$log" | sed 's/^/  /'
  fi
  return $rc
}

status=0
for command in "${commands[@]}"; do
  check "$command" || status=1
done
exit $status
