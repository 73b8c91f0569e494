#!/usr/bin/env bash
# Slide shows: builds a 50-slide show of photograph-like pictures with gstool (seconds and
# packs), then compares the quality of our optimised 16-colour reduction with ImageMagick's
# `convert -colors 16` on the same composed pictures (PSNR). The pictures are drawn here
# from fixed seeds; nothing is downloaded or kept.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
slides=${SLIDES:-50}
repetitions=${REPETITIONS:-3}

. "$root/scripts/bench-common.sh"
require_tools convert

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build" --target gstool gs_slide_quality
require_programs "$build/bin/gstool" "$build/bench/gs_slide_quality"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/images" "$work/composed"
for ((i = 1; i <= slides; ++i)); do
  convert -seed "$i" -size 640x480 plasma: "$work/images/$(printf '%03d' "$i").jpg"
done

gstool="$build/bin/gstool"
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $((end - start))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

new_times=()
build_times=()
for ((i = 0; i < repetitions; ++i)); do
  new_times+=("$(elapsed "$gstool" show new "$work"/images/*.jpg -o "$work/show.shw")")
  build_times+=("$(elapsed "$gstool" show build "$work/show.shw" -o "$work/show.cdg")")
done
packs=$("$gstool" show build "$work/show.shw" -o "$work/show.cdg" | sed -E 's/.*: ([0-9]+) packs .*/\1/')
graphics=$(od -An -v -tu1 -w24 "$work/show.cdg" | awk '$1 % 64 == 9 { n++ } END { print n + 0 }')

echo
echo "A show of $slides photographs (640 x 480 JPEG), median of $repetitions runs:"
awk -v n="$(median "${new_times[@]}")" -v b="$(median "${build_times[@]}")" \
  -v p="$packs" -v g="$graphics" 'BEGIN {
  printf "  gstool show new    %7.2f s  (load, compose, optimise each palette, save)\n", n / 1e9
  printf "  gstool show build  %7.2f s  (load and compose again, effects, write)\n", b / 1e9
  printf "  packs              %7d    (%d graphics packs, the rest viewing time)\n", p, g
}'

"$build/bench/gs_slide_quality" compose "$work/composed" "$work"/images/*.jpg
for picture in "$work"/composed/[0-9][0-9][0-9].png; do
  base=${picture%.png}
  convert "$picture" -colors 16 "$base-im.png"
  convert "$picture" +dither -colors 16 "$base-im-plain.png"
done
echo
"$build/bench/gs_slide_quality" psnr "$work/composed"
