#!/usr/bin/env bash
# Screenshots of the player as a user sees it, on a virtual screen: zoom 1 and 2, full
# screen, the popup menu, the options window with both of its panels, the device menu, F1
# (where no browser is installed, the message that says so); then the window at sizes 1 to
# 5 and full screen at pixel ratios 1 and 2, the menus of the control bar's wheel-mode and
# "more" buttons, a changed key and speed, and the time left in place of the length.
# Usage: scripts/screenshots.sh [TRACK] (default: the demo track); PNGs go to build/shots.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [[ -z "${GS_SHOTS_INSIDE:-}" ]]; then
  # Run this script again inside virtual X servers: an ordinary desk for the menus and the
  # options window, and one large enough for size 5 at a pixel ratio of 2.
  GS_SHOTS_INSIDE=menus xvfb-run -a -s "-screen 0 1280x900x24 -noreset" \
    bash "${BASH_SOURCE[0]}" "$@"
  GS_SHOTS_INSIDE=sizes exec xvfb-run -a -s "-screen 0 3200x2400x24 -noreset" \
    bash "${BASH_SOURCE[0]}" "$@"
fi

player="$build/bin/gsplayer"
track=${1:-$build/demo/demo.bin}
out="$build/shots"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy

# The player window's place and size into X, Y, WIDTH and HEIGHT (of the caller's $id).
measure() {
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
}

# shot NAME ACTIONS [SCALE] [AREA]: start the player, let it play, run the xdotool actions
# ($X, $Y, $WIDTH, $HEIGHT are the window's place and size, `measure` takes them again after
# a change of size; $S is the pixel ratio), take the screen. AREA: "screen" (default),
# "window", or "around" (the window and 260 pixels beside it, for a menu that opens over its
# edge).
shot() {
  local S=${3:-1} area=${4:-screen} settings
  settings=$(mktemp -d)  # each shot starts as a new user's player: at size 2, key and speed 0
  APPDATA=$settings QT_SCALE_FACTOR=$S "$player" "$track" &
  local pid=$!
  sleep 4
  local id X Y WIDTH HEIGHT
  id=$(xdotool search --onlyvisible --name "Glowsmith CDG Player" | head -1)
  measure
  # Keys go to the window under the pointer: its middle stays inside at every size, as the
  # window is centred on the screen.
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  eval "$2"
  sleep 1.5
  measure  # the window may have changed its size
  case $area in
    window) import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png" ;;
    around)
      local m=$((260 * S)) left top
      left=$((X > m ? X - m : 0))
      top=$((Y > m ? Y - m : 0))
      import -window root -crop "$((WIDTH + 2 * m))x$((HEIGHT + 2 * m))+${left}+${top}" \
        +repage "$out/$1.png"
      ;;
    *) import -window root "$out/$1.png" ;;
  esac
  kill "$pid"
  wait "$pid" 2>/dev/null
  rm -rf "$settings"
  echo "$out/$1.png"
}

if [[ $GS_SHOTS_INSIDE == menus ]]; then
  shot zoom2 ""
  shot zoom1 "xdotool key 1"
  shot fullscreen "xdotool key f"
  shot popup "xdotool mousemove 640 400 click 3"
  shot options "xdotool key Escape"
  shot about "xdotool key a"
  shot devices "xdotool key Escape; sleep 0.5; xdotool mousemove 700 472 click 1"
  shot help "xdotool key F1; sleep 4"
  exit 0
fi

# The middle of the row of buttons, 28 pixels above the window's bottom edge; at size 1 the
# folded wheel-mode button stands 214 pixels from the left edge, "more" 244.
row='$((Y + HEIGHT - 28 * S))'
for S in 1 2; do
  for size in 1 2 3 4 5; do
    shot "size$size@${S}x" "xdotool key $size" "$S" window
  done
  shot "fullscreen@${S}x" "xdotool key f; sleep 1; xdotool mousemove 400 \$((2400 - 10))" "$S"
  shot "wheel-menu@${S}x" \
    "xdotool key 1 key k; sleep 1; measure; xdotool mousemove \$((X + 214 * S)) $row click 1" "$S" around
  shot "more-menu@${S}x" \
    "xdotool key 1; sleep 1; measure; xdotool mousemove \$((X + 244 * S)) $row click 1" "$S" around
  # Key +2 and speed -4%, still shown once the status text has gone after 3 seconds.
  shot "key-speed@${S}x" "xdotool key 1 key k key Up key Up key s key Down key Down; sleep 3.5" \
    "$S" window
  shot "key@${S}x" "xdotool key k key Up key Up; sleep 3.5" "$S" window
  # A click on the length, at the right end of the bar's top row, shows the time left.
  shot "time-left@${S}x" \
    "xdotool key 1; sleep 1; measure; xdotool mousemove \$((X + WIDTH - 34 * S)) \$((Y + HEIGHT - 52 * S)) click 1" \
    "$S" window
done
