#!/usr/bin/env bash
# Screenshots of gsauthor's Sequence and Tools tabs at work, at pixel ratios 1 and 2: a
# loaded sequence with a line that is not valid, the line editor, the build progress window,
# the question after a build, a refusal, and the Tools tab with its paths chosen. It types
# into the file dialogs with xdotool, through scripts/author-shots.sh. PNGs go to
# build/shots (BUILD_DIR to change the build folder).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT

# Tracks of empty packs and silence are enough to look at; one file is not a track at all.
truncate -s $((24 * 300 * 45)) "$files/Intro slides.cdg"
truncate -s $((24 * 300 * 20)) "$files/Closing slides.cdg"
truncate -s $((2448 * 75 * 200)) "$files/Song one - karaoke version.bin"
truncate -s $((2448 * 75 * 260)) "$files/Backing track.bin"
printf '123' > "$files/Broken.cdg"
truncate -s $((24 * 3000)) "$files/song.cdg"
# A base large enough for the progress window to stay a moment.
truncate -s $((2448 * 150000)) "$files/Long base.bin"
printf '[Sequence]\r\n%s\r\n0/0/1/0\r\n4\r\n0/1/%s\r\n600/1/%s\r\n0/2/%s\r\n300/1/%s\r\n' \
  "$files/Backing track.bin" "$files/Intro slides.cdg" "$files/Song one - karaoke version.bin" \
  "$files/Broken.cdg" "$files/Closing slides.cdg" > "$files/show.seq"
printf '[Sequence]\r\n%s\r\n0/0/1/0\r\n1\r\n0/1/%s\r\n' \
  "$files/Long base.bin" "$files/Song one - karaoke version.bin" > "$files/long.seq"

# Actions, in logical pixels of the window (times S for the pixel ratio). The tabs stand on
# the right; the file dialogs open over the window's middle and take a typed path.
tab='xdotool mousemove $((X + 700*S)) $((Y + (31 + 50*TAB)*S)) click 1; sleep 0.5;'
type_path='sleep 1.5; xdotool mousemove $((X + 369*S)) $((Y + 221*S)); xdotool type --delay 5 "$FILE"; xdotool key Return; sleep 1;'
load="TAB=1; $tab xdotool mousemove \$((X + 605*S)) \$((Y + 406*S)) click 1; FILE='$files/show.seq'; $type_path"
shots=(
  "sequence-refusal|$load"
  "sequence-lines|$load xdotool key Return; sleep 0.5;"
  "sequence-editor|$load xdotool key Return; sleep 0.5; xdotool mousemove \$((X + 57*S)) \$((Y + 70*S)) click --repeat 2 --delay 80 1; sleep 1;"
  "sequence-question|TAB=1; $tab xdotool mousemove \$((X + 605*S)) \$((Y + 406*S)) click 1; FILE='$files/long.seq'; $type_path xdotool mousemove \$((X + 540*S)) \$((Y + 372*S)) click 1; FILE='$files/out.bin'; ${type_path/sleep 1;/sleep 0.2;} import -window root \"\$out/sequence-progress@\${S}x.png\"; sleep 5;"
  "tools-paths|TAB=3; $tab xdotool mousemove \$((X + 102*S)) \$((Y + 141*S)) click 1; xdotool mousemove \$((X + 59*S)) \$((Y + 53*S)) click 1; FILE='$files/song.cdg'; $type_path"
)
for scale in 1 2; do
  for entry in "${shots[@]}"; do
    GS_SCALE=$scale "$root/scripts/author-shots.sh" "${entry%%|*}@${scale}x" "S=$scale; ${entry#*|}"
    rm -f "$files/out.bin"
  done
done
