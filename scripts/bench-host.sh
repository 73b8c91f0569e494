#!/usr/bin/env bash
# The host program as a host feels it, side by side with a peer in one run:
#   - "next singer" to the first sound and the first picture of a three-minute track in a
#     zip, against the player's transport opening the same zip alone;
#   - with the 200 000-track library of bench-library.sh: gshost's start to a window that
#     answers, against gsplayer's start to a window that answers; each keystroke typed in the
#     search box to results shown, against the library's own search of the same prefixes;
#     gshost's peak memory, against gsplayer's playing a track.
#   - a 20-song night with break music, recorded (scripts/bench-night.sh).
# LIBRARY_BENCH_DIR=DIR makes the library there; SCALE=F makes F times the library.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

. "$root/scripts/bench-common.sh"
require_tools ffmpeg zip
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target gshost gsplayer gstool gstool_library make_library bench_host \
  gs_demo_track >/dev/null
GSTOOL="$build/bin/gstool"
GSHOST="$build/bin/gshost"
GSPLAYER="$build/bin/gsplayer"
make_library="$build/bench/library/make_library"
bench_host="$build/bench/host/bench_host"
require_programs "$GSTOOL" "$GSHOST" "$GSPLAYER" "$make_library" "$bench_host" /usr/bin/time

scale=${SCALE:-1}
parent=${LIBRARY_BENCH_DIR:-${TMPDIR:-/tmp}}
work=$(mktemp -d "$parent/gs-host-bench.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Ten three-minute songs in zips: the demo's graphics with a song of tones.
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=330:duration=180" -b:a 192k "$work/song.mp3"
zips=()
for n in $(seq 1 10); do
  name="SC80$n-01 - Artist $n - Song $n"
  cp "$build/demo/demo.cdg" "$work/$name.cdg"
  cp "$work/song.mp3" "$work/$name.mp3"
  (cd "$work" && zip -q -0 -j -m "$name.zip" "$name.cdg" "$name.mp3")
  zips+=("$work/$name.zip")
done
"$bench_host" next "${zips[@]}" >"$work/next.txt"
cat "$work/next.txt"

# The 200 000-track library.
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=0.1" -b:a 32k "$work/tiny.mp3"
"$make_library" "$work/library" --scale "$scale" --audio "$work/tiny.mp3" >/dev/null
export APPDATA="$work/settings"
mkdir -p "$APPDATA/Glowsmith"
db="$APPDATA/Glowsmith/library.db"
while IFS=$'\t' read -r folder pattern; do
  "$GSTOOL" library add "$folder" --pattern "$pattern" --db "$db" >/dev/null
done <"$work/library/roots.txt"
"$GSTOOL" library scan --db "$db" >/dev/null
tracks=$("$GSTOOL" library stats --db "$db" | sed -n 's/^tracks: \([0-9][0-9 ]*[0-9]\) (.*/\1/p')
# What a host types: the artist and the start of the title of a track of the library.
words=$("$GSTOOL" library search b --limit 1 --db "$db" | awk -F'\t' '{ print $1 " " substr($2, 1, 5); exit }')
"$bench_host" search "$db" "$words" >"$work/search.txt"
cat "$work/search.txt"

# started PROGRAM ASK...: starts PROGRAM in the background; $seconds from its start until ASK
# succeeds, $pid its process.
started() {
  local program=$1 start
  shift
  start=$(date +%s.%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  until "$@" >/dev/null 2>&1; do sleep 0.01; done
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
}
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

started "$GSHOST" "$GSHOST" --status
host_start=$seconds
host_pid=$pid
"$GSHOST" --add Bench "${zips[0]}" >/dev/null && "$GSHOST" --next >/dev/null && sleep 3
host_kb=$(peak_kb "$host_pid")
kill "$host_pid"
# gsplayer answers a second start once its window runs: the second one hands it a track, once
# the first holds its lock (a second start before that would become the player itself).
player_answers() {
  [[ -e "$XDG_RUNTIME_DIR/Glowsmith CDG Player-$(id -u).lock" ]] && "$GSPLAYER" "${zips[0]}"
}
started "$GSPLAYER" player_answers
player_start=$seconds
player_pid=$pid
sleep 3
player_kb=$(peak_kb "$player_pid")
kill "$player_pid"

echo "library: $tracks tracks; typed: \"$words\""
read -r _ sound_med _ sound_max < <(grep '^next_to_first_sound' "$work/next.txt")
read -r _ picture_med _ picture_max < <(grep '^next_to_first_picture' "$work/next.txt")
read -r _ peer_sound _ _ < <(grep '^peer_open_to_first_sound' "$work/next.txt")
read -r _ peer_picture _ _ < <(grep '^peer_open_to_first_picture' "$work/next.txt")
read -r _ key_med key_p95 key_max < <(grep '^keystroke' "$work/search.txt")
read -r _ peer_med _ _ < <(grep '^peer_library' "$work/search.txt")
awk -v sm="$sound_med" -v sx="$sound_max" -v pm="$picture_med" -v px="$picture_max" \
  -v ps="$peer_sound" -v pp="$peer_picture" -v km="$key_med" -v k95="$key_p95" -v kx="$key_max" \
  -v lm="$peer_med" -v hs="$host_start" -v gs="$player_start" -v hk="$host_kb" -v gk="$player_kb" 'BEGIN {
  printf "next singer -> first sound:   median %.0f ms, worst %.0f ms (player alone %.0f ms: x%.2f)\n", sm, sx, ps, sm / ps
  printf "next singer -> first picture: median %.0f ms, worst %.0f ms (player alone %.0f ms: x%.2f)\n", pm, px, pp, pm / (pp > 0 ? pp : 1)
  printf "keystroke -> results shown:   median %.1f ms, p95 %.1f ms, worst %.1f ms (library search alone %.1f ms: x%.2f)\n", km, k95, kx, lm, km / lm
  printf "start -> window answers:      %.2f s (gsplayer %.2f s: x%.2f)\n", hs, gs, hs / gs
  printf "peak memory:                  %.0f MB (gsplayer playing %.0f MB: x%.2f)\n", hk / 1024, gk / 1024, hk / gk
}'

# A 20-song night as the room hears it: dead air, and each song's end to the break music.
BENCH_BUILD="$build" bash "$root/scripts/bench-night.sh"
