#!/usr/bin/env bash
# Screenshots of the player as a user sees it, on a virtual screen: zoom 1 and 2, full
# screen, the popup menu, the options window with both of its panels, the device menu.
# Usage: scripts/screenshots.sh [TRACK] (default: the demo track); PNGs go to build/shots.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [[ -z "${GS_SHOTS_INSIDE:-}" ]]; then
  # Run this script again inside one virtual X server.
  GS_SHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x900x24 -noreset" bash "${BASH_SOURCE[0]}" "$@"
fi

player="$build/bin/gsplayer"
track=${1:-$build/demo/demo.bin}
out="$build/shots"
mkdir -p "$out"
settings=$(mktemp -d)
export APPDATA="$settings" SDL_AUDIODRIVER=dummy

# shot NAME ACTIONS: start the player, let it play, run the xdotool actions, take the screen.
shot() {
  "$player" "$track" &
  local pid=$!
  sleep 4
  xdotool mousemove 640 400
  eval "$2"
  sleep 1.5
  import -window root "$out/$1.png"
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "$out/$1.png"
}

shot zoom2 ""
shot zoom1 "xdotool key 1"
shot fullscreen "xdotool key f"
shot popup "xdotool click 3"
shot options "xdotool key Escape"
shot about "xdotool key a"
shot devices "xdotool key Escape; sleep 0.5; xdotool mousemove 700 472 click 1"
rm -rf "$settings"
