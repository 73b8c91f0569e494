# Sourced by the benchmark scripts: checks that what a benchmark runs is there before it
# measures anything, so a missing program is a loud failure and never a figure.

# require_programs PATH...: each must be an executable file; otherwise names it and exits 1.
require_programs() {
  local path missing=0
  for path in "$@"; do
    if [[ ! -x $path || -d $path ]]; then
      echo "${0##*/}: $path is missing (was it built?)" >&2
      missing=1
    fi
  done
  ((missing == 0)) || exit 1
}

# require_tools NAME...: each must be a command on the PATH; otherwise names it and exits 1.
require_tools() {
  local tool missing=0
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "${0##*/}: $tool not found (scripts/deps.sh installs it)" >&2
      missing=1
    fi
  done
  ((missing == 0)) || exit 1
}
