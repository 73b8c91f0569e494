#!/usr/bin/env bash
# Screenshots of gshost as a host sees it, on a virtual display of two screens (the host's
# and the room's): the host's window during a night at a pixel ratio of 1 and of 2, and the
# singer screen between songs ("Up next", with the code phones open the request page with) and
# during a song. A small library of the demo
# track under vendor names is made first. PNGs go to build/shots.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [[ -z "${GS_SHOTS_INSIDE:-}" ]]; then
  # Two screens: 2560x1600 for the host (1280x800 at a pixel ratio of 2), 1280x720 for the
  # room.
  GS_SHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 2560x1600x24 -screen 1 1280x720x24 -noreset" \
    bash "${BASH_SOURCE[0]}" "$@"
fi

for program in "$build/bin/gshost" "$build/bin/gstool" "$build/demo/demo.cdg"; do
  [[ -e $program ]] || { echo "missing: $program" >&2; exit 1; }
done
out="$build/shots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export APPDATA="$work/settings" SDL_AUDIODRIVER=dummy
mkdir -p "$APPDATA" "$work/songs"

ffmpeg -v error -nostdin -y -i "$build/demo/demo.wav" -b:a 96k "$work/demo.mp3"
for name in "SC8123-05 - Abba - Waterloo" "PHM1201 - Abba - Waterloo" \
  "SC8001-01 - Queen - Bohemian Rhapsody" "Gloria Gaynor - I Will Survive" \
  "SF090-12 - Whitney Houston - I Wanna Dance With Somebody" "Toto - Africa" \
  "ZM2201 - Bon Jovi - Livin' on a Prayer" "Beyoncé - Crazy in Love"; do
  cp "$build/demo/demo.cdg" "$work/$name.cdg"
  cp "$work/demo.mp3" "$work/$name.mp3"
  (cd "$work" && zip -q -j -m "songs/$name.zip" "$name.cdg" "$name.mp3")
done
"$build/bin/gstool" library add "$work/songs" >/dev/null
"$build/bin/gstool" library scan >/dev/null

# phone SINGER WORDS: a singer asks from a phone for the first version of what WORDS find.
phone() {
  "$build/bin/gshost" --status | python3 -c '
import json, sys, urllib.parse, urllib.request
page = json.load(sys.stdin)["requests"]["page"]
singer, words = sys.argv[1], sys.argv[2]
with urllib.request.urlopen(page + "api/search?q=" + urllib.parse.quote(words)) as reply:
    song = json.load(reply)["songs"][0]["versions"][0]["id"]
body = json.dumps({"singer": singer, "song": song, "key": 1}).encode()
urllib.request.urlopen(urllib.request.Request(page + "api/requests", data=body, method="POST"))
' "$1" "$2"
}

# night SCALE: start gshost taking requests from phones, with four singers and their songs and
# two requests waiting.
host() {
  QT_SCALE_FACTOR=$1 "$build/bin/gshost" --requests 127.0.0.1:0 &
  pid=$!
  for _ in $(seq 50); do "$build/bin/gshost" --status >/dev/null 2>&1 && break; sleep 0.2; done
  phone "Eve" "toto africa"
  phone "<b>Finn</b>" "whitney dance"
  local songs="$work/songs"
  "$build/bin/gshost" --add "Ana" "$songs/SC8123-05 - Abba - Waterloo.zip" --key -2
  "$build/bin/gshost" --add "Ana" "$songs/Toto - Africa.zip"
  "$build/bin/gshost" --add "Bram" "$songs/SC8001-01 - Queen - Bohemian Rhapsody.zip" --key 1
  "$build/bin/gshost" --add "Chloé" "$songs/Gloria Gaynor - I Will Survive.zip"
  "$build/bin/gshost" --add "Dev" "$songs/ZM2201 - Bon Jovi - Livin' on a Prayer.zip" --key 3
}

display=${DISPLAY%.*}
host_window() { xdotool search --onlyvisible --name "^Glowsmith Host$" | head -1; }
# type_search TEXT: a click in the search box (there is no window manager to give focus), then
# the text as typed.
type_search() {
  local id X Y
  id=$(host_window)
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y)=')"
  xdotool mousemove $((X + 60 * scale)) $((Y + 50 * scale)) click 1
  sleep 0.3
  xdotool type --delay 80 "$1"
  sleep 1
}
# Between songs: the singer screen says who is next.
scale=1
host 1
sleep 2
import -display "$display.1" -window root "$out/host-singer-upnext.png"
"$build/bin/gshost" --next
sleep 6
import -display "$display.1" -window root "$out/host-singer-song.png"
type_search "waterl"
import -display "$display.0" -window "$(host_window)" "$out/host@1x.png"
kill "$pid"; wait "$pid" 2>/dev/null

rm -f "$APPDATA/Glowsmith/show.db"*
scale=2
host 2
"$build/bin/gshost" --next
sleep 4
type_search "abba"
import -display "$display.0" -window "$(host_window)" "$out/host@2x.png"
kill "$pid"; wait "$pid" 2>/dev/null
ls "$out"/host*.png
