#!/usr/bin/env bash
# Installs what the project needs, builds it and runs every test.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_WERROR=ON
cmake --build "$build" --parallel

# Tests never touch the user's settings, screen or speakers.
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
APPDATA=$(mktemp -d)
export APPDATA
trap 'rm -rf "$APPDATA"' EXIT

ctest --test-dir "$build" --output-on-failure --timeout 600 --parallel "$(nproc)"
