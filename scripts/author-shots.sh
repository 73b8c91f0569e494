#!/usr/bin/env bash
# Screenshots of gsauthor as a user sees it, on a virtual screen: each of its five tabs, at
# a pixel ratio of 1 and of 2. Usage: scripts/author-shots.sh [NAME] [ACTIONS]: with
# ACTIONS (xdotool commands run once the window shows; $X and $Y are the window's top left)
# one shot NAME of what they lead to; GS_AUTHOR_FILE opens a file in its tab first (a .shw,
# .seq, .trk, .gsl or .lrc, or a track for the Tracks tab). PNGs go to build/shots.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [[ -z "${GS_SHOTS_INSIDE:-}" ]]; then
  # Run this script again inside one virtual X server.
  GS_SHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash "${BASH_SOURCE[0]}" "$@"
fi

out="$build/shots"
mkdir -p "$out"
settings=$(mktemp -d)
export APPDATA="$settings" SDL_AUDIODRIVER=dummy
trap 'rm -rf "$settings"' EXIT

# shot NAME SCALE ACTIONS: start gsauthor, run the actions, take the screen.
shot() {
  # shellcheck disable=SC2086 # GS_AUTHOR_FILE: a file to open, as a file manager would
  QT_SCALE_FACTOR=$2 "$build/bin/gsauthor" ${GS_AUTHOR_FILE:-} &
  local pid=$!
  sleep 3
  local id X Y
  id=$(xdotool search --name "Glowsmith Classic" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^X=/X=/p; s/^Y=/Y=/p')"
  eval "$3"
  sleep 1
  import -window root "$out/$1.png"
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "$out/$1.png"
}

if [[ $# -ge 1 ]]; then
  shot "$1" "${GS_SCALE:-1}" "${2:-}"
  exit 0
fi
for scale in 1 2; do
  tab=1
  for name in slides sequence tracks tools lyrics; do
    # The tabs stand on the right, 44 pixels high each, from the top.
    shot "author-$name@${scale}x" "$scale" \
      "xdotool mousemove \$((X + 700 * $scale)) \$((Y + (6 + 22 + 44 * ($tab - 1)) * $scale)) click 1"
    tab=$((tab + 1))
  done
done
