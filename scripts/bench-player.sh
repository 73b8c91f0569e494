#!/usr/bin/env bash
# The player as a karaoke host uses it, each figure beside a peer measured in the same run:
#   1. peak memory of gstool info and of the player on a .cdg without audio of 10 000 and of
#      1 000 000 packs (the long one may take no more than 20 MB more);
#   2. opening a 50 MB .bin (gstool info) against reading it with cat: wall time and peak
#      memory, and gstool's own start-up (info on a one-sector .bin) beside them;
#   3. the player's wake-ups a second at rest (no track, paused, stopped) and while playing,
#      and its CPU while playing the demo .cdg with its audio, beside ffplay playing the same
#      .cdg with the same audio;
#   4. gstool audio render of a 3-minute MP3 at normal key and speed against ffmpeg's plain
#      decode of it to WAV;
#   5. key and speed turned on and off in the middle of a sound, rendered to a WAV: the
#      joins beside the music unchanged (bench_key_switch).
# Runs inside a virtual X server (Xvfb) with SDL's dummy audio driver.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

. "$root/scripts/bench-common.sh"
require_tools ffmpeg ffplay xvfb-run /usr/bin/time awk

if [[ -z "${GS_BENCH_INSIDE:-}" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target gstool gsplayer bench_key_switch gs_demo_track >/dev/null
  GS_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash "${BASH_SOURCE[0]}" "$@"
fi

gstool="$build/bin/gstool"
player="$build/bin/gsplayer"
require_programs "$gstool" "$player" "$build/bench/bench_key_switch"
[[ -s $build/demo/demo.cdg && -s $build/demo/demo.wav ]] || {
  echo "${0##*/}: $build/demo/demo.cdg or demo.wav is missing (was it built?)" >&2
  exit 1
}
repetitions=${REPETITIONS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy APPDATA="$work/settings" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$APPDATA" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Tracks: silent .cdg files of zero packs, a 50 MB .bin, the demo song, a 3-minute MP3.
head -c $((10000 * 24)) /dev/zero >"$work/short.cdg"
head -c $((1000000 * 24)) /dev/zero >"$work/long.cdg"
head -c $((20480 * 2448)) /dev/urandom >"$work/fifty.bin"
head -c 2448 /dev/urandom >"$work/one.bin"
cp "$build/demo/demo.cdg" "$build/demo/demo.wav" "$work/"
tone="0.2*sin(2*PI*220*t)+0.1*sin(2*PI*277.2*t)+0.1*sin(2*PI*330*t)+0.1*sin(2*PI*(440+40*sin(2*t))*t)"
ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=${tone}:s=44100:d=180" \
  -f lavfi -i "anoisesrc=a=0.02:d=180:r=44100" -filter_complex amix=inputs=2 -ac 2 -b:a 192k \
  "$work/three.mp3"

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Wall seconds of one run (bash's own clock, to the millisecond).
wall() {
  local TIMEFORMAT='%R'
  { time "$@" >/dev/null 2>&1; } 2>&1
}
# CPU seconds (user + system) of one run.
cpu() {
  local TIMEFORMAT='%U %S'
  local times
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$times" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}
# Peak resident memory of one run, in MB.
peak() {
  /usr/bin/time -o "$work/peak" -f '%M' "$@" >/dev/null 2>&1 || true
  awk '{ printf "%.1f\n", $1 / 1024 }' "$work/peak"
}
# Context switches of all a process's threads so far: each is a wake-up.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { s += $2 } END { print s }'
}
wakeups() {  # pid seconds
  local a b
  a=$(switches "$1")
  sleep "$2"
  b=$(switches "$1")
  awk -v a="$a" -v b="$b" -v s="$2" 'BEGIN { printf "%.1f\n", (b - a) / s }'
}
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
cpu_percent() {  # pid seconds
  local a b
  a=$(ticks "$1")
  sleep "$2"
  b=$(ticks "$1")
  awk -v a="$a" -v b="$b" -v s="$2" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f\n", (b - a) * 100 / hz / s }'
}
# The player started on a track; its pid in $started.
start_player() {
  "$player" "$@" &
  started=$!
  sleep 4
}
stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
player_peak() {  # track: the player's peak memory in MB a few seconds into it
  start_player "$1"
  awk '/VmHWM/ { printf "%.1f\n", $2 / 1024 }' /proc/"$started"/status
  stop "$started"
}

echo "1. Peak memory (MB) on a .cdg without audio"
printf '   %-22s %12s %14s %12s\n' "" "10 000 packs" "1 000 000 packs" "difference"
short=$(peak "$gstool" info "$work/short.cdg")
long=$(peak "$gstool" info "$work/long.cdg")
printf '   %-22s %12s %14s %12s\n' "gstool info" "$short" "$long" \
  "$(awk -v a="$short" -v b="$long" 'BEGIN { printf "%.1f", b - a }')"
short=$(player_peak "$work/short.cdg")
long=$(player_peak "$work/long.cdg")
printf '   %-22s %12s %14s %12s\n' "gsplayer" "$short" "$long" \
  "$(awk -v a="$short" -v b="$long" 'BEGIN { printf "%.1f", b - a }')"

echo "2. Opening a 50 MB .bin, median of $repetitions"
cat "$work/fifty.bin" >/dev/null  # in the cache for both
info_runs=() one_runs=() cat_runs=()
for ((i = 0; i < repetitions; ++i)); do
  info_runs+=("$(wall "$gstool" info "$work/fifty.bin")")
  one_runs+=("$(wall "$gstool" info "$work/one.bin")")
  cat_runs+=("$(wall cat "$work/fifty.bin")")
done
info=$(median "${info_runs[@]}") one=$(median "${one_runs[@]}") catted=$(median "${cat_runs[@]}")
printf '   %-40s %7.3f s %7.1f MB\n' "gstool info fifty.bin" "$info" "$(peak "$gstool" info "$work/fifty.bin")"
printf '   %-40s %7.3f s %7.1f MB\n' "gstool info one.bin (its start-up alone)" "$one" \
  "$(peak "$gstool" info "$work/one.bin")"
printf '   %-40s %7.3f s %7.1f MB\n' "cat fifty.bin" "$catted" "$(peak cat "$work/fifty.bin")"
awk -v i="$info" -v o="$one" -v c="$catted" 'BEGIN {
  printf "   opening itself (the difference) %.3f s: %.2f x cat\n", i - o, (i - o) / c }'

echo "3. Wake-ups a second, and CPU while playing the demo .cdg with its audio"
start_player
printf '   %-34s %8s\n' "gsplayer, no track" "$(wakeups "$started" 10)"
"$player" "$work/demo.cdg"  # handed over to the running copy
sleep 3
printf '   %-34s %8s\n' "gsplayer, playing" "$(wakeups "$started" 5)"
xdotool key p
sleep 3
printf '   %-34s %8s\n' "gsplayer, paused" "$(wakeups "$started" 10)"
xdotool key period
sleep 3
printf '   %-34s %8s\n' "gsplayer, stopped" "$(wakeups "$started" 10)"
stop "$started"
ffplay_cdg() {
  ffplay -v error -autoexit -f lavfi "movie=$work/demo.cdg[out0];amovie=$work/demo.wav[out1]" &
  started=$!
  sleep 3
}
ffplay_cdg
printf '   %-34s %8s\n' "ffplay, playing" "$(wakeups "$started" 5)"
stop "$started"
ours=() theirs=()
for ((i = 0; i < repetitions; ++i)); do
  start_player "$work/demo.cdg"
  ours+=("$(cpu_percent "$started" 10)")
  stop "$started"
  ffplay_cdg
  theirs+=("$(cpu_percent "$started" 10)")
  stop "$started"
done
printf '   CPU while playing, median of %s: gsplayer %s %%, ffplay %s %%\n' "$repetitions" \
  "$(median "${ours[@]}")" "$(median "${theirs[@]}")"

echo "4. A 3-minute MP3 at normal key and speed to WAV, median of $repetitions"
ours=() theirs=() ours_wall=() theirs_wall=()
for ((i = 0; i < repetitions; ++i)); do
  ours+=("$(cpu "$gstool" audio render "$work/three.mp3" -o "$work/ours.wav")")
  theirs+=("$(cpu ffmpeg -v error -nostdin -y -i "$work/three.mp3" "$work/theirs.wav")")
  ours_wall+=("$(wall "$gstool" audio render "$work/three.mp3" -o "$work/ours.wav")")
  theirs_wall+=("$(wall ffmpeg -v error -nostdin -y -i "$work/three.mp3" "$work/theirs.wav")")
done
awk -v o="$(median "${ours[@]}")" -v t="$(median "${theirs[@]}")" \
  -v ow="$(median "${ours_wall[@]}")" -v tw="$(median "${theirs_wall[@]}")" 'BEGIN {
  printf "   gstool audio render  %.3f s CPU %.3f s wall\n", o, ow
  printf "   ffmpeg decode to WAV %.3f s CPU %.3f s wall\n", t, tw
  printf "   ratio %.2f (CPU), %.2f (wall)\n", o / t, ow / tw }'

echo "5. Key and speed turned on and off while the demo song plays"
"$build/bench/bench_key_switch" "$work/demo.wav" "$work/switches.wav" | sed 's/^/   /'
