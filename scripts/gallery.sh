#!/usr/bin/env bash
# Every control in every state, saved as pictures on a virtual screen (Xvfb) at pixel ratios
# 1 and 2, for looking at: build/shots/gallery@1x.png and gallery@2x.png. Builds gsgallery
# first when it is missing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
gallery="$build/bin/gsgallery"
out="$build/shots"

if [[ ! -x "$gallery" ]]; then
  cmake --build "$build" --target gsgallery
fi
mkdir -p "$out"
for scale in 1 2; do
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 2800x2200x24" \
    "$gallery" --shot "$out/gallery@${scale}x.png"
  echo "$out/gallery@${scale}x.png"
done
