#!/usr/bin/env bash
# Screenshots of gsauthor's file work at pixel ratios 1 and 2: the Tools tab asking before
# it replaces a file and naming what it wrote, the renaming's count and the files it left
# alone, the Tracks tab after palettes were written, and Audio Show's sound dialog and
# conversion. It types into the file dialogs with xdotool, through
# scripts/author-shots.sh. PNGs go to build/shots (BUILD_DIR to change the build folder;
# ONLY=tools- to take only the shots whose names begin so).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT

# Tracks of empty packs and silence are enough to look at.
truncate -s $((24 * 300 * 45)) "$files/song.cdg"
truncate -s $((2448 * 75 * 200)) "$files/song.bin"
mkdir "$files/folder"
for name in "Song one" "Song two" "Duet"; do
  truncate -s $((2448 * 75 * 10)) "$files/folder/$name.bin"
done
truncate -s 10 "$files/folder/Duet.cdg"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=1800" -ac 2 "$files/song.mp3"

# Actions, in logical pixels of the window (times S for the pixel ratio). The tabs stand on
# the right; the file dialogs open over the window's middle and take a typed path.
tab='xdotool mousemove $((X + 700*S)) $((Y + (31 + 50*TAB)*S)) click 1; sleep 0.5;'
click='xdotool mousemove $((X + PX*S)) $((Y + PY*S)) click 1;'
type_path='sleep 1.5; xdotool mousemove $((X + 369*S)) $((Y + 221*S)); xdotool type --delay 5 "$FILE"; xdotool key Return; sleep 1;'
paths="TAB=3; $tab PX=102; PY=141; $click PX=59; PY=53; $click FILE='$files/song.cdg'; $type_path"
folder="TAB=3; $tab PX=577; PY=297; $click FILE='$files/folder'; $type_path"
shots=(
  "tools-replace|$paths PX=46; PY=204; $click PX=271; PY=202; $click sleep 1;"
  "tools-created|$paths rm -f '$files/song.bin'; PX=46; PY=204; $click PX=271; PY=202; $click sleep 2;"
  "tools-rename-question|$folder PX=322; PY=385; $click sleep 1;"
  "tools-rename-result|$folder PX=322; PY=385; $click sleep 1; xdotool key Return; sleep 1;"
  "tracks-write-question|PX=561; PY=79; $click FILE='$files/song.cdg'; $type_path"
  "tracks-written|PX=561; PY=79; $click FILE='$files/song.cdg'; $type_path xdotool key Return; sleep 1;"
  "slides-sound-dialog|PX=268; PY=410; $click sleep 1.5;"
  "slides-converting|PX=268; PY=410; $click FILE='$files/song.mp3'; $type_path FILE='$files/show'; ${type_path/sleep 1;/sleep 0.1;}"
)
for scale in 1 2; do
  for entry in "${shots[@]}"; do
    name=${entry%%|*}
    [[ -n ${ONLY:-} && $name != $ONLY* ]] && continue
    file=
    [[ $name == tracks-* ]] && file="$build/demo/demo.cdg"
    GS_AUTHOR_FILE=$file GS_SCALE=$scale "$root/scripts/author-shots.sh" "$name@${scale}x" \
      "S=$scale; ${entry#*|}"
    truncate -s $((2448 * 75 * 200)) "$files/song.bin"
    rm -f "$files/show.bin"
    for name in "Song one" "Song two" "Duet"; do
      [[ -e "$files/folder/$name.cdg" && $name != Duet ]] && mv "$files/folder/$name.cdg" "$files/folder/$name.bin"
    done
  done
done
