#!/usr/bin/env bash
# Installs what the project needs, builds it and shows the demo track: its screen at a
# few moments, rendered to PNG files.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel

gstool="$build/tools/gstool/gstool"
demo="$build/demo/demo.bin"
out="$build/demo"
for seconds in 5 12.3 19; do
  "$gstool" render "$demo" --time "$seconds" --zoom 2 -o "$out/demo-${seconds}s.png"
done
echo
echo "The demo track is $demo."
echo "Its screen at 5, 12.3 and 19 seconds: $out/demo-5s.png, demo-12.3s.png, demo-19s.png"
