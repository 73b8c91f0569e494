#!/usr/bin/env bash
# Times gstool render against ffmpeg's CD+G decoder on the same five-minute mixed stream,
# whole process against whole process, in alternating runs so that both see the same
# machine; then runs the core benchmarks. Extra arguments go to gs_bench.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
repetitions=${REPETITIONS:-7}

. "$root/scripts/bench-common.sh"
require_tools ffmpeg

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" --target gstool make_mixed_stream gs_bench
require_programs "$build/bin/gstool" "$build/bench/make_mixed_stream" "$build/bench/gs_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stream="$work/mixed.cdg"
"$build/bench/make_mixed_stream" "$stream"

gstool_run() { "$build/bin/gstool" render "$stream" -o "$work/last.png" >/dev/null; }
ffmpeg_run() { ffmpeg -nostdin -v error -i "$stream" -f null -; }

# Wall time of one run in nanoseconds, read from bash's own clock (starting a date
# process around each run would add its own start-up to the time).
elapsed() {
  local start end
  start=${EPOCHREALTIME/./}
  "$@"
  end=${EPOCHREALTIME/./}
  echo $(((end - start) * 1000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One untimed run each, so that neither pays for a cold file cache.
gstool_run
ffmpeg_run

gstool_times=()
ffmpeg_times=()
for ((i = 0; i < repetitions; ++i)); do
  gstool_times+=("$(elapsed gstool_run)")
  ffmpeg_times+=("$(elapsed ffmpeg_run)")
done

gstool_median=$(median "${gstool_times[@]}")
ffmpeg_median=$(median "${ffmpeg_times[@]}")
echo
echo "Whole process, median of $repetitions alternating runs, 90000 packs:"
awk -v g="$gstool_median" -v f="$ffmpeg_median" 'BEGIN {
  printf "  gstool render         %9.1f ms\n", g / 1e6
  printf "  ffmpeg -f null        %9.1f ms\n", f / 1e6
  printf "  ratio ffmpeg / gstool %9.1f (target: 20 or more)\n", f / g
}'
echo

"$build/bench/gs_bench" "$@"
