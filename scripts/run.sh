#!/usr/bin/env bash
# Installs what the project needs, builds it and plays the demo track in the player.
# On a desktop the player opens there with sound; without a display it plays on a virtual
# screen (Xvfb) and SDL's dummy audio device, and a screenshot shows what it drew.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel

player="$build/bin/gsplayer"
demo="$build/demo/demo.bin"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Playing $demo (close the window or press Ctrl+Q to end)."
  exec "$player" "$demo"
fi

shot="$build/demo/player.png"
echo "No display: playing $demo on a virtual screen with the dummy audio device."
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" "$2" &
  pid=$!
  sleep 8
  import -window root "$3"
  xdotool key ctrl+q 2>/dev/null || kill "$pid"
  wait "$pid" || true
' run "$player" "$demo" "$shot"
echo "The player's window after 8 seconds of the demo: $shot"
