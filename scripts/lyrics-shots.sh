#!/usr/bin/env bash
# Frames of a karaoke track built from timed lyrics: the title screen, a page in the middle
# of a wipe, a duet line (each singer's colour, and both singers'), a break's countdown and
# a long line wrapped, each drawn by gstool render at zoom 2 from the built .zip. The lyrics
# and the sound are made here. PNGs go to build/shots (BUILD_DIR overrides build/).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
gstool="$build/bin/gstool"
out="$build/shots"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=330:sample_rate=44100:duration=42" \
  -ac 2 -b:a 96k "$work/song.mp3"
cat >"$work/song.lrc" <<'LYRICS'
[ti:Morning Light]
[ar:The Example Band]
[by:Lyrics timed by ear]
[00:08.00]<00:08.00>When <00:08.40>the <00:08.80>mor<00:09.10>ning <00:09.50>light <00:10.00>comes <00:10.50>in<00:11.20>
[00:11.50]<00:11.50>I <00:11.80>will <00:12.10>be <00:12.40>sing<00:12.70>ing <00:13.00>a<00:13.30>gain<00:14.00>
[00:14.50]P2: <00:14.50>You <00:14.90>will <00:15.30>hear <00:15.70>me <00:16.10>call<00:17.00>
[00:17.50]P1+P2: <00:17.50>To<00:17.80>ge<00:18.10>ther <00:18.50>we <00:18.90>go<00:20.00>

[00:29.00]<00:29.00>Af<00:29.30>ter <00:29.60>the <00:29.90>break <00:30.40>a <00:30.70>long<00:31.00>er <00:31.40>line <00:31.80>that <00:32.10>has <00:32.40>to <00:32.70>wrap <00:33.00>a<00:33.30>round<00:34.00>
[00:34.50]<00:34.50>The <00:34.80>end<00:36.00>
LYRICS
"$gstool" lyrics build "$work/song.lrc" --audio "$work/song.mp3" -o "$work/song.zip"

shot() {
  "$gstool" render "$work/song.zip" --time "$2" --zoom 2 -o "$out/lyrics-$1.png" >/dev/null
  echo "$out/lyrics-$1.png"
}
shot 1-title 3
shot 2-mid-wipe 9.2
shot 3-second-singer 16
shot 4-both-singers 18.3
shot 5-countdown 24
shot 6-wrapped-line 31.9
