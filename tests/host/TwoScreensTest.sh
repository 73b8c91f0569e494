#!/usr/bin/env bash
# The singer screen on a real X server of two screens: the host's window stays on the first,
# and during a song the second is filled with the track's picture (a drawing of many
# colours, not one), between songs with "Up next".
# Usage: TwoScreensTest.sh GSHOST DEMO_CDG DEMO_WAV
set -euo pipefail

if [[ -z "${GS_TWO_SCREENS_INSIDE:-}" ]]; then
  GS_TWO_SCREENS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -screen 1 1024x768x24" \
    bash "${BASH_SOURCE[0]}" "$@"
fi

gshost=$1
work=$(mktemp -d)
pid=
cleanup() {
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# The windows go to the X server, whatever platform the tests around this one use.
unset QT_QPA_PLATFORM
export APPDATA="$work/settings" SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$APPDATA" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$2" "$work/Toto - Africa.cdg"
cp "$3" "$work/Toto - Africa.wav"
(cd "$work" && zip -q -j -m "Toto - Africa.zip" "Toto - Africa.cdg" "Toto - Africa.wav")

display=${DISPLAY%.*}
"$gshost" &
pid=$!
for _ in $(seq 100); do "$gshost" --status >/dev/null 2>&1 && break; sleep 0.2; done
"$gshost" --add Ana "$work/Toto - Africa.zip"

# colours SCREEN: how many colours the screen shows.
colours() { import -display "$display.$1" -window root png:- | convert png:- -format %k info:; }
where() { xwininfo -display "$display.$1" -root -tree | grep -F "$2" || true; }

sleep 1
[[ -n $(where 1 '"Glowsmith Host - Singer Screen"' | grep 1024x768) ]] ||
  { echo "FAILED: the singer screen does not fill the second screen"; where 1 Glowsmith; exit 1; }
[[ -n $(where 0 '"Glowsmith Host": ("gshost"') ]] ||
  { echo "FAILED: the host's window is not on the first screen"; exit 1; }
between=$(colours 1)
"$gshost" --next
sleep 5
during=$(colours 1)
echo "colours on the second screen: $between between songs, $during during the song"
((between >= 2)) || { echo "FAILED: nothing between songs"; exit 1; }
((during >= 8)) || { echo "FAILED: no picture during the song"; exit 1; }
echo "PASSED"
