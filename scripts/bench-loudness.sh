#!/usr/bin/env bash
# Loudness measurement against a peer measured side by side in the same run: 20 three-minute
# songs (MP3 in zips with a small .cdg) and 10 plain MP3s (break music), measured by
# `gstool library loudness` (integrated loudness and true peak, as the host measures them)
# and by `ffmpeg -af ebur128=peak=true` on the same audio. Reports CPU time, the real-time
# factor per core of each, their ratio, and the largest difference in LUFS between the two.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
repetitions=${REPETITIONS:-3}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target gstool >/dev/null
gstool="$build/bin/gstool"
. "$root/scripts/bench-common.sh"
require_tools ffmpeg zip awk
require_programs "$gstool" "$build/bin/gstool-media.so" "$build/bin/gstool-library.so"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/songs" "$work/break" "$work/audio"

# Songs of different levels and colours: a chord with a wandering melody over pink or white
# noise, each at its own gain.
head -c $((24 * 300)) /dev/zero >"$work/tiny.cdg"  # a second of empty packs
for i in $(seq 1 30); do
  gain=$(((i * 7) % 19 - 14))
  colour=$([[ $((i % 3)) == 0 ]] && echo white || echo pink)
  tone="0.2*sin(2*PI*$((200 + i * 10))*t)+0.1*sin(2*PI*$((250 + i * 13))*t)+0.1*sin(2*PI*(440+40*sin(2*t))*t)"
  ffmpeg -v error -nostdin -y -f lavfi -i "aevalsrc=${tone}:s=44100:d=180" \
    -f lavfi -i "anoisesrc=a=0.05:d=180:r=44100:c=${colour}" \
    -filter_complex "amix=inputs=2:normalize=0,volume=${gain}dB" -ac 2 -b:a 192k "$work/audio/$i.mp3"
  if ((i <= 20)); then
    name="BENCH$i - Artist $i - Song $i"
    cp "$work/audio/$i.mp3" "$work/$name.mp3"
    cp "$work/tiny.cdg" "$work/$name.cdg"
    (cd "$work" && zip -q -0 "songs/$name.zip" "$name.cdg" "$name.mp3" && rm "$name.cdg" "$name.mp3")
  else
    cp "$work/audio/$i.mp3" "$work/break/Break $i.mp3"
  fi
done
tracks=()  # in number order, as the peer measures them
for i in $(seq 1 20); do tracks+=("$work/songs/BENCH$i - Artist $i - Song $i.zip"); done
for i in $(seq 21 30); do tracks+=("$work/break/Break $i.mp3"); done

# CPU seconds (user + system) of one run of a command.
cpu() {
  local TIMEFORMAT='%U %S'
  local times
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v t="$times" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours() { "$gstool" library loudness "${tracks[@]}" --db "$work/library.db"; }
peer() {
  local i
  for i in $(seq 1 30); do
    ffmpeg -nostdin -hide_banner -i "$work/audio/$i.mp3" -af ebur128=peak=true -f null - 2>&1 | tail -n 12
  done
}

ours_runs=() peer_runs=()
for ((i = 0; i < repetitions; ++i)); do
  ours_runs+=("$(cpu ours)")
  peer_runs+=("$(cpu peer)")
done

# The loudness each gives, file by file, in the same order.
ours >"$work/ours.txt"
peer >"$work/peer.txt"
paste <(awk -F'\t' '$1 ~ /LUFS/ { sub(/ LUFS/, "", $1); print $1 }' "$work/ours.txt") \
      <(awk '$1 == "I:" { print $2 }' "$work/peer.txt") >"$work/pairs.txt"
count=$(wc -l <"$work/pairs.txt")
((count == 30)) || { echo "bench-loudness: expected 30 measures, got $count" >&2; exit 1; }

seconds=$((30 * 180))
ours_cpu=$(median "${ours_runs[@]}")
peer_cpu=$(median "${peer_runs[@]}")
echo "Median of $repetitions alternating runs, $seconds s of sound (20 songs in zips, 10 plain MP3s):"
awk -v o="$ours_cpu" -v p="$peer_cpu" -v s="$seconds" 'BEGIN {
  printf "%-34s %8.3f s CPU   %6.0fx real time per core\n", "gstool library loudness", o, s / o
  printf "%-34s %8.3f s CPU   %6.0fx real time per core\n", "ffmpeg -af ebur128=peak=true", p, s / p
  printf "ratio ours / ffmpeg (CPU)          %8.2f\n", o / p }'
awk '{ d = $1 - $2; if (d < 0) d = -d; if (d > max) max = d; sum += d }
  END { printf "LUFS, ours against ffmpeg: largest difference %.2f LU, mean %.2f LU over %d files\n", max, sum / NR, NR
        if (max > 0.5) { print "bench-loudness: a difference above 0.5 LU" > "/dev/stderr"; exit 1 } }' "$work/pairs.txt"
