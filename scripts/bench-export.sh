#!/usr/bin/env bash
# Times gstool export of a 4-minute track as a 1280 x 720, 30 fps MP4 against the ffmpeg
# command line making one from the same .cdg and MP3 with its own CD+G decoder, H.264 and
# AAC, whole process against whole process, in alternating runs so that both see the same
# machine. The track is the decoder benchmark's mixed stream (shaped like a real song:
# lyrics drawn, then wiped with XOR tiles, clear screens, colour loads) cut to 4 minutes.
#
# The two do not make the same pictures. Ours are the 288 x 192 visible window exactly as
# gstool render decodes it, enlarged 3.75 times with nearest pixel to 1080 x 720 and centred
# on the border colour. ffmpeg's are its decoder's whole 300 x 216 memory, border area
# included, stretched to 16 : 9 (28 % wider than the screen is) with a smoothing scaler,
# and its decoder departs from ours on Memory Preset repeats, Border Preset, channels,
# scrolling and offsets. Set FRAMES=DIR to keep both movies' frames at 30, 90 and 180 s,
# and our render at those times, for looking.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
repetitions=${REPETITIONS:-3}

. "$root/scripts/bench-common.sh"
require_tools ffmpeg

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target gstool gstool_media make_mixed_stream >/dev/null
gstool="$build/bin/gstool"
require_programs "$gstool" "$build/bin/gstool-media.so" "$build/bench/make_mixed_stream"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/make_mixed_stream" "$work/mixed.cdg" >/dev/null
head -c $((4 * 60 * 300 * 24)) "$work/mixed.cdg" >"$work/X.cdg"
tone="0.2*sin(2*PI*220*t)+0.1*sin(2*PI*277.2*t)+0.1*sin(2*PI*330*t)+0.1*sin(2*PI*(440+40*sin(2*t))*t)"
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=${tone}:s=44100:d=240" -ac 2 -b:a 192k "$work/X.mp3"

ours() { "$gstool" export "$work/X.cdg" -o "$work/ours.mp4" --size 1280x720 --fps 30; }
peer() {
  ffmpeg -v error -nostdin -y -i "$work/X.cdg" -i "$work/X.mp3" -s 1280x720 -r 30 \
    -c:v libx264 -c:a aac "$work/peer.mp4"
}

# "wall cpu" seconds of one run.
measure() {
  local TIMEFORMAT='%R %U %S'
  local times
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$times" 'BEGIN { split(t, a, " "); printf "%.2f %.2f\n", a[1], a[2] + a[3] }'
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours_wall=() ours_cpu=() peer_wall=() peer_cpu=()
for ((i = 0; i < repetitions; ++i)); do
  read -r wall cpu < <(measure ours)
  ours_wall+=("$wall") ours_cpu+=("$cpu")
  read -r wall cpu < <(measure peer)
  peer_wall+=("$wall") peer_cpu+=("$cpu")
done

frames() {  # movie: its video frame count
  ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets \
    -of csv=p=0 "$1"
}
echo "Export of a 4-minute track at 1280 x 720, 30 fps, median of $repetitions alternating runs:"
awk -v ow="$(median "${ours_wall[@]}")" -v oc="$(median "${ours_cpu[@]}")" \
  -v pw="$(median "${peer_wall[@]}")" -v pc="$(median "${peer_cpu[@]}")" \
  -v os="$(stat -c %s "$work/ours.mp4")" -v ps="$(stat -c %s "$work/peer.mp4")" \
  -v of="$(frames "$work/ours.mp4")" -v pf="$(frames "$work/peer.mp4")" 'BEGIN {
  printf "  gstool export        %7.1f s wall %7.1f s CPU  %6.1f MB  %d frames\n", ow, oc, os / 1e6, of
  printf "  ffmpeg               %7.1f s wall %7.1f s CPU  %6.1f MB  %d frames\n", pw, pc, ps / 1e6, pf
  printf "  ratio gstool / ffmpeg %6.2f wall (target: at most 1.0) %6.2f CPU\n", ow / pw, oc / pc
}'

if [[ -n ${FRAMES:-} ]]; then
  mkdir -p "$FRAMES"
  for t in 30 90 180; do
    ffmpeg -v error -nostdin -y -ss "$t" -i "$work/ours.mp4" -frames:v 1 "$FRAMES/ours-$t.png"
    ffmpeg -v error -nostdin -y -ss "$t" -i "$work/peer.mp4" -frames:v 1 "$FRAMES/ffmpeg-$t.png"
    "$gstool" render "$work/X.cdg" --time "$t" --zoom 2 -o "$FRAMES/render-$t.png" >/dev/null
  done
  echo "Frames at 30, 90 and 180 s in $FRAMES"
fi
