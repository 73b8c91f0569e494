#!/usr/bin/env bash
# Counts the system calls with which gstool writes a built track, against cp copying the
# same file with 64 KB blocks (dd) in the same run: a 120 000-pack slide show built as .cdg and as .bin, a
# sequence of it, and a .bin made from a .cdg and a WAV. Needs strace and GNU time.
# GSTOOL=path measures another gstool (an older build, for instance).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

. "$root/scripts/bench-common.sh"
require_tools strace ffmpeg dd
if [[ -z ${GSTOOL:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target gstool gstool_media >/dev/null
  GSTOOL="$build/bin/gstool"
fi
require_programs "$GSTOOL"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 20 clear screens shown 6000 packs each: 120 000 packs after the opening screen.
{
  printf '[Slideshow]\r\n21\r\n40\r\n'
  for slide in $(seq 0 20); do
    for field in $(seq 0 39); do
      case $field in 24) printf 'Clear Screen\r\n' ;; 26) printf '6000\r\n' ;; 23) printf '\r\n' ;;
        *) printf '0\r\n' ;; esac
    done
  done
} >"$work/show.shw"
"$GSTOOL" show build "$work/show.shw" -o "$work/show.cdg" >/dev/null
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=400" -ac 2 -ar 44100 \
  "$work/song.wav"
printf '[Sequence]\r\n%s\r\n0/0/1/0\r\n1\r\n300/1/%s\r\n' "$work/show.cdg" "$work/show.cdg" \
  >"$work/seq.seq"

# Write calls (write and pwrite), file status calls and system seconds of one command.
measure() {
  local name=$1 output=$2
  shift 2
  rm -f "$output"
  strace -f -c -o "$work/trace" -e trace=write,pwrite64,fstat,newfstatat "$@" >/dev/null 2>&1
  local writes stats bytes
  writes=$(awk '$NF == "write" || $NF == "pwrite64" { n += $4 } END { print n + 0 }' "$work/trace")
  stats=$(awk '$NF == "fstat" || $NF == "newfstatat" { n += $4 } END { print n + 0 }' "$work/trace")
  bytes=$(stat -c %s "$output")
  rm -f "$output"
  /usr/bin/time -o "$work/time" -f '%S' "$@" >/dev/null 2>&1
  awk -v name="$name" -v bytes="$bytes" -v writes="$writes" -v stats="$stats" \
    -v seconds="$(tail -1 "$work/time")" 'BEGIN {
      printf "%-34s %9d bytes %7d writes %7d stats %7.1f KB a write %6.2f s system\n",
        name, bytes, writes, stats, bytes / 1024 / (writes > 0 ? writes : 1), seconds }'
}

measure "show build .cdg (120 000 packs)" "$work/a.cdg" \
  "$GSTOOL" show build "$work/show.shw" -o "$work/a.cdg"
measure "show build .bin" "$work/a.bin" "$GSTOOL" show build "$work/show.shw" -o "$work/a.bin"
measure "show build .bin with a WAV" "$work/w.bin" \
  "$GSTOOL" show build "$work/show.shw" -o "$work/w.bin" --wav "$work/song.wav"
measure "seq build .bin" "$work/s.bin" "$GSTOOL" seq build "$work/seq.seq" -o "$work/s.bin"
measure "bin create (.cdg and WAV)" "$work/c.bin" \
  "$GSTOOL" bin create --cdg "$work/show.cdg" --wav "$work/song.wav" -o "$work/c.bin"
measure "peer: dd bs=64K of that .bin" "$work/copy.bin" \
  dd if="$work/w.bin" of="$work/copy.bin" bs=64K status=none
