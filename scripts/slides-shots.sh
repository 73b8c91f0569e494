#!/usr/bin/env bash
# Screenshots of gsauthor's Slides tab with a slide show of the project's own pictures (frames
# of the demo track, and photographs ImageMagick makes up), at a pixel ratio of 1 and of 2:
# the tab with the show, each of its popup menus, the effect chooser in the middle of its
# preview, and the progress window while many large images are prepared. The show is opened
# as a user opens it, through "Load". PNGs go to build/shots (BUILD_DIR overrides build/).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [[ -z "${GS_SHOTS_INSIDE:-}" ]]; then
  # Run this script again inside one virtual X server.
  GS_SHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash "${BASH_SOURCE[0]}" "$@"
fi

out="$build/shots"
mkdir -p "$out"
work=$(mktemp -d)
export APPDATA="$work/settings" SDL_AUDIODRIVER=dummy
mkdir -p "$APPDATA/Glowsmith"
trap 'rm -rf "$work"' EXIT

# The pictures: four moments of the demo track, and made-up photographs of other formats and
# shapes (a wide JPEG, a tall GIF, a PNG), then the show of them, each slide with its own
# palette and an effect of the library.
pictures="$work/pictures"
mkdir -p "$pictures"
for t in 6 12 16 21; do
  "$build/bin/gstool" render "$build/demo/demo.bin" --time "$t" --zoom 2 -o "$pictures/demo-$t.png" >/dev/null
done
convert -seed 7 -size 900x450 plasma:fractal "$pictures/sunset.jpg"
convert -size 240x360 gradient:gold-navy "$pictures/tall.gif"
convert -seed 3 -size 640x480 plasma:red-blue "$pictures/plasma.png"
show="$work/pictures/demo.shw"
"$build/bin/gstool" show new "$pictures/demo-6.png" "$pictures/sunset.jpg" "$pictures/demo-12.png" \
  "$pictures/tall.gif" "$pictures/demo-16.png" "$pictures/plasma.png" "$pictures/demo-21.png" \
  -o "$show" --effect "Spiral In" >/dev/null
# Large photographs for the progress window: each takes a moment to read and reduce.
big=()
for i in $(seq 1 16); do
  convert "$pictures/sunset.jpg" -resize 4000x2000! "$pictures/big-$i.jpg"
  big+=("\"big-$i.jpg\"")
done
# The Load dialog proposes the last slide show file.
printf '[Classic]\r\nshowFile=%s\r\n' "$show" >"$APPDATA/Glowsmith/gs.ini"

# shot NAME SCALE ACTIONS: start gsauthor, load the show, run the actions, take the screen.
# In the actions, $S is the scale and click PX PY clicks at a point of the tab's panel.
shot() {
  local name=$1 S=$2 actions=$3
  QT_SCALE_FACTOR=$S "$build/bin/gsauthor" &
  local pid=$!
  sleep 3
  local id X Y
  id=$(xdotool search --name "Glowsmith Classic" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^X=/X=/p; s/^Y=/Y=/p')"
  # The panel stands 9 pixels in from the window's corner.
  click() { xdotool mousemove $((X + (9 + $1) * S)) $((Y + (9 + $2) * S)) click 1; }
  # Return in the dialog now open, whose title is given.
  dialog() {
    local d
    d=$(xdotool search --sync --name "$1" | head -1)
    xdotool windowfocus --sync "$d"
  }
  click 272 366 # "Load"
  dialog "Select a Slide Show file"
  xdotool key Return
  sleep 2
  eval "$actions"
  sleep "${SHOT_DELAY:-1}"
  import -window root "$out/$name.png"
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "$out/$name.png"
}

for scale in 1 2; do
  # Slide 3 (the wide photograph) current.
  shot "slides-show@${scale}x" "$scale" 'click 57 230'
  shot "slides-menu-colours@${scale}x" "$scale" 'click 57 230; sleep 1; click 207 241'
  shot "slides-menu-del@${scale}x" "$scale" 'click 35 374'
  shot "slides-menu-optimise@${scale}x" "$scale" 'click 214 265'
  # The chooser previews Spiral In from the slide before: half-way after about 0.8 s.
  SHOT_DELAY=0.6 shot "slides-chooser@${scale}x" "$scale" 'click 57 230; sleep 1; click 545 234'
  # Many large photographs at once: the progress window over the filling list.
  SHOT_DELAY=4 shot "slides-progress@${scale}x" "$scale" \
    "click 545 30; dialog 'Select an Image File'; xdotool type --delay 2 '${big[*]}'; xdotool key Return"
done
