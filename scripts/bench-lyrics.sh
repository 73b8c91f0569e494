#!/usr/bin/env bash
# Lyrics tracks: builds a 4-minute song of 400 syllables on 60 lines (sung at 4, 6 and 8
# syllables a second in turn) into a .zip with gstool, whole process, side by side with
# ffmpeg decoding the same MP3 (which the build does once, to measure it) and decoding the
# built .cdg; then the scheduler's report at one pace throughout, with the lines apart and
# back to back. The song and its sound are made here; nothing is downloaded or kept.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
repetitions=${REPETITIONS:-5}

. "$root/scripts/bench-common.sh"
require_tools ffmpeg

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" --target gstool
require_programs "$build/bin/gstool"
gstool="$build/bin/gstool"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=220:sample_rate=44100:duration=240" \
  -ac 2 -b:a 128k "$work/song.mp3"

# song RATE SPACING: 60 lines of 6 or 7 syllables (400 in all), every second one ending a
# word, from 10 s on. RATE 0 takes 4, 6 and 8 a second in turn; SPACING 0 puts the lines
# back to back (a tenth of a second apart), otherwise each starts SPACING seconds after the
# one before.
song() {
  awk -v rate="$1" -v spacing="$2" '
    function stamp(x) { return sprintf("%02d:%05.2f", int(x / 60), x - 60 * int(x / 60)) }
    BEGIN {
      split("la sun shi ning o ver ka ra ok ed morn wave go be ly tri mer sing ing a long", w, " ")
      n = 0; t = 10
      for (l = 0; l < 60; l++) {
        count = l % 3 == 0 ? 6 : 7
        r = rate > 0 ? rate : 4 + 2 * (l % 3)
        printf "[%s]", stamp(t)
        for (s = 0; s < count; s++) {
          printf "<%s>%s%s", stamp(t + s / r), w[n % 21 + 1], s % 2 == 1 ? " " : ""
          n++
        }
        printf "<%s>\n", stamp(t + count / r)
        t += spacing > 0 ? spacing : count / r + 0.1
      }
    }'
}

elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $((end - start))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

song 0 3.8 >"$work/song.lrc"
build_times=()
sound_times=()
decode_times=()
for ((i = 0; i < repetitions; ++i)); do
  build_times+=("$(elapsed "$gstool" lyrics build "$work/song.lrc" --audio "$work/song.mp3" \
    -o "$work/song.zip")")
  sound_times+=("$(elapsed ffmpeg -v error -nostdin -i "$work/song.mp3" -f null -)")
  "$gstool" lyrics build "$work/song.lrc" --audio "$work/song.mp3" -o "$work/song.cdg" >/dev/null
  decode_times+=("$(elapsed ffmpeg -v error -nostdin -i "$work/song.cdg" -f null -)")
done
report=$("$gstool" lyrics build "$work/song.lrc" --audio "$work/song.mp3" -o "$work/song.zip" |
  sed -n '1s/^[^:]*: //p')

echo
echo "A 4-minute song of 400 syllables on 60 lines (4, 6 and 8 a second in turn), median of" \
  "$repetitions runs:"
awk -v b="$(median "${build_times[@]}")" -v s="$(median "${sound_times[@]}")" \
  -v d="$(median "${decode_times[@]}")" 'BEGIN {
  printf "  gstool lyrics build (.zip)   %6.3f s  whole process\n", b / 1e9
  printf "  ffmpeg decoding the MP3      %6.3f s  (build / decode: %.2f)\n", s / 1e9, b / s
  printf "  ffmpeg decoding the .cdg     %6.3f s  (build / decode: %.2f)\n", d / 1e9, b / d
}'
echo "  report: $report"

echo
echo "The scheduler at one pace throughout, default font and size:"
for spacing in 3.8 0; do
  for rate in 6 8 10 12 16; do
    song "$rate" "$spacing" >"$work/pace.lrc"
    line=$("$gstool" lyrics build "$work/pace.lrc" --audio "$work/song.mp3" -o "$work/pace.zip" \
      2>/dev/null | sed -n '1s/^.*packs used, //p')
    if [[ $spacing == 0 ]]; then where="back to back"; else where="${spacing} s apart"; fi
    printf "  %2d a second, lines %-12s %s\n" "$rate" "$where" "$line"
  done
done
