#!/usr/bin/env bash
# Audio benchmarks, each against a peer measured side by side in the same run:
#   1. the playback pipeline (decode, key +2, speed +10, mix) on a 3-minute MP3, rendered
#      offline by gstool, against ffmpeg's rubberband filter on the same file: CPU time;
#   2. opening and measuring a 5-minute MP3 (gstool info) against ffprobe;
#   3. opening a 50 MB .bin (gstool info) against reading the file with cat.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
repetitions=${REPETITIONS:-5}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target gstool >/dev/null
gstool="$build/bin/gstool"
. "$root/scripts/bench-common.sh"
require_tools ffmpeg awk
require_programs "$gstool"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Something like music: a chord with a wandering melody and a little noise.
tone="0.2*sin(2*PI*220*t)+0.1*sin(2*PI*277.2*t)+0.1*sin(2*PI*330*t)+0.1*sin(2*PI*(440+40*sin(2*t))*t)"
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=${tone}:s=44100:d=180" -f lavfi -i "anoisesrc=a=0.02:d=180:r=44100" \
  -filter_complex amix=inputs=2 -ac 2 -b:a 192k "$work/three.mp3"
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=${tone}:s=44100:d=300" -ac 2 -b:a 192k "$work/five.mp3"
head -c $((20480 * 2448)) /dev/urandom >"$work/fifty.bin"  # 20480 sectors, 50 MB

# CPU seconds (user + system) of one run of a command.
cpu() {
  local TIMEFORMAT='%U %S'
  local times
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$times" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}
# Wall seconds of one run.
wall() {
  local TIMEFORMAT='%R'
  { time "$@" >/dev/null 2>&1; } 2>&1
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours_pipeline() { "$gstool" audio render "$work/three.mp3" -o "$work/out.wav" --key 2 --speed 10; }
ffmpeg_pipeline() { ffmpeg -v error -nostdin -i "$work/three.mp3" -af rubberband=pitch=1.12246:tempo=1.1 -f null -; }
ours_mp3() { "$gstool" info "$work/five.mp3"; }
ffprobe_mp3() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/five.mp3"; }
ours_bin() { "$gstool" info "$work/fifty.bin"; }
cat_bin() { cat "$work/fifty.bin"; }

ours_pipeline_runs=() ffmpeg_pipeline_runs=() ours_mp3_runs=() ffprobe_mp3_runs=() ours_bin_runs=() cat_bin_runs=()
cat_bin >/dev/null  # the file in the cache for both
for ((i = 0; i < repetitions; ++i)); do
  ours_pipeline_runs+=("$(cpu ours_pipeline)")
  ffmpeg_pipeline_runs+=("$(cpu ffmpeg_pipeline)")
  ours_mp3_runs+=("$(wall ours_mp3)")
  ffprobe_mp3_runs+=("$(wall ffprobe_mp3)")
  ours_bin_runs+=("$(wall ours_bin)")
  cat_bin_runs+=("$(wall cat_bin)")
done

report() {  # label, ours, peer label, peer
  awk -v l="$1" -v o="$2" -v pl="$3" -v p="$4" 'BEGIN {
    printf "%-44s %8.3f s   %-28s %8.3f s   ratio %.2f\n", l, o, pl, p, o / p }'
}
echo "Median of $repetitions alternating runs:"
report "pipeline, key +2 speed +10, 3 min (CPU)" "$(median "${ours_pipeline_runs[@]}")" \
  "ffmpeg rubberband (CPU)" "$(median "${ffmpeg_pipeline_runs[@]}")"
report "open and measure a 5-minute MP3 (wall)" "$(median "${ours_mp3_runs[@]}")" \
  "ffprobe (wall)" "$(median "${ffprobe_mp3_runs[@]}")"
report "open a 50 MB .bin (wall)" "$(median "${ours_bin_runs[@]}")" \
  "cat (wall)" "$(median "${cat_bin_runs[@]}")"
"$gstool" info "$work/five.mp3" | grep total
