#!/usr/bin/env bash
# Builds the tests without windows under AddressSanitizer and UndefinedBehaviorSanitizer
# with clang, runs them, then runs each fuzz target for a few seconds.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-sanitize}
# CI runs each fuzz target over a fixed number of inputs from a fixed seed, so that a run
# is repeatable; FUZZ_SECONDS=N explores for N seconds instead.
fuzz_seconds=${FUZZ_SECONDS:-}

bash "$root/scripts/deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGS_WERROR=ON -DGS_SANITIZE=ON -DGS_FUZZ=ON -DGS_BENCH=OFF -DGS_WINDOWS=OFF
cmake --build "$build" --parallel

export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
APPDATA=$(mktemp -d)
corpus=$(mktemp -d)
export APPDATA
trap 'rm -rf "$APPDATA" "$corpus"' EXIT

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --label-exclude window

# Seeds: the start of the demo track's packs and of its WAV file, and both in an archive.
mkdir -p "$corpus/fuzz_decoder" "$corpus/fuzz_wav_reader" "$corpus/fuzz_sound_decoder" \
  "$corpus/fuzz_track_loader"
head -c 24000 "$build/demo/demo.cdg" >"$corpus/fuzz_decoder/demo"
head -c 4096 "$build/demo/demo.wav" >"$corpus/fuzz_wav_reader/demo"
head -c 8192 "$build/demo/demo.wav" >"$corpus/fuzz_sound_decoder/demo.wav"
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=0.3" -b:a 32k "$corpus/seed.mp3"
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=0.3" "$corpus/seed.ogg"
head -c 2400 "$build/demo/demo.cdg" >"$corpus/song.cdg"
(cd "$corpus" && zip -q -j fuzz_track_loader/song.zip song.cdg seed.ogg && rm song.cdg)
mv "$corpus/seed.mp3" "$corpus/seed.ogg" "$corpus/fuzz_sound_decoder/"

declare -A fuzz_runs=([fuzz_decoder]=3000 [fuzz_wav_reader]=500000 [fuzz_sound_decoder]=8000
  [fuzz_track_loader]=20000)
for target in fuzz_decoder fuzz_wav_reader fuzz_sound_decoder fuzz_track_loader; do
  if [[ -n $fuzz_seconds ]]; then
    limit=(-max_total_time="$fuzz_seconds")
  else
    limit=(-seed=1 -runs="${fuzz_runs[$target]}")
  fi
  echo "fuzzing $target (${limit[*]})"
  "$build/fuzz/$target" "${limit[@]}" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$corpus/" "$corpus/$target" >"$corpus/$target.log" 2>&1 || {
    cat "$corpus/$target.log"
    exit 1
  }
  grep -E '^(Done|stat::number_of_executed_units)' "$corpus/$target.log"
done
