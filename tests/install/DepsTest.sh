#!/usr/bin/env bash
# Every outside tool that a test, a script or a benchmark runs, directly or through another
# tool, comes from a package scripts/deps.sh installs (or one of their dependencies, or a
# package every Debian machine has). A tool that is here only because someone installed it
# by hand, or came in as a "recommends", passes the tests on that machine and fails on a
# new one.
# Usage: DepsTest.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The tools, with who runs them. mimetype is what xdg-mime asks for a file's type; without
# it xdg-mime falls back to file(1), which types files by content only.
tools=(
  cmake ninja clang clang-format     # build, sanitizers
  ffmpeg ffprobe ffplay sox zip      # fixtures, reference decoder, benchmarks
  convert import                     # fixtures, screenshots
  xvfb-run xauth xdotool xwininfo    # screenshots, run.sh without a display (xvfb-run needs xauth)
  dbus-daemon                        # media keys test
  desktop-file-validate appstreamcli update-mime-database update-desktop-database
  xdg-mime mimetype                  # install test
  strace /usr/bin/time ps            # benchmarks
  python3                            # bench-library.sh: the zipfile listing it is compared with
  debootstrap git                    # fresh-check.sh
)
# What the benchmark scripts check for themselves.
while read -r line; do
  for tool in $line; do tools+=("$tool"); done
done < <(grep -h '^require_tools ' "$source_dir"/scripts/*.sh | sed 's/^require_tools //')

# The packages deps.sh names, and everything they depend on.
mapfile -t listed < <(sed -n '/^packages=(/,/^)/p' "$source_dir/scripts/deps.sh" |
  sed 's/#.*//' | tr ' ' '\n' | grep -E '^[a-z0-9][a-z0-9.+-]+$' | grep -v '^packages')
declare -A provided=()
while read -r package; do
  provided[${package%%:*}]=1
done < <(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^ ')

# The package of a file, reached directly or through the /bin link of a merged /usr.
owner_of() {
  local path
  path=$(readlink -f "$1")
  dpkg-query -S "$path" 2>/dev/null | head -1 | cut -d: -f1 ||
    dpkg-query -S "${path/#\/usr\/bin//bin}" 2>/dev/null | head -1 | cut -d: -f1 || true
}

for tool in $(printf '%s\n' "${tools[@]}" | sort -u); do
  mapfile -t paths < <(type -aP "$tool" | awk '!seen[$0]++')
  if ((${#paths[@]} == 0)); then
    fail "$tool is not installed (add its package to scripts/deps.sh)"
    continue
  fi
  # The first copy on the PATH that a package owns (a wrapper of this machine's own in
  # /usr/local hands its calls on to that one).
  owner=
  for path in "${paths[@]}"; do
    owner=$(owner_of "$path")
    [[ -n $owner ]] && break
  done
  if [[ -z $owner ]]; then
    fail "$tool (${paths[0]}) belongs to no package: installed by hand"
    continue
  fi
  priority=$(dpkg-query -W -f='${Priority}' "$owner" 2>/dev/null || true)
  if [[ -z ${provided[$owner]:-} && $priority != required && $priority != important ]]; then
    fail "$tool comes from $owner, which scripts/deps.sh does not install"
  fi
done

if ((failures > 0)); then
  exit 1
fi
echo "every tool comes from scripts/deps.sh"
