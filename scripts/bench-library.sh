#!/usr/bin/env bash
# The song library at 200 000 tracks, side by side with what a script would do, in one run:
# a synthetic library (bench/library/make_library: 150 000 zips, 45 000 loose .cdg + audio
# pairs, 5 000 .bin images in four roots named by four patterns, accents, articles, CP437
# member names, about 1 % bad files of a dozen kinds, 5 % of songs in several versions); its
# first scan against a Python zipfile listing of every zip and against find's walk of the tree
# (the floor); a rescan with nothing changed; 1 000 searches of one to three typed prefixes in
# process; whole `gstool library search` processes. The tree is walked once before anything is
# timed, so that every contender finds the same warm caches.
# LIBRARY_BENCH_DIR=DIR makes the library there (about 1 GB of disk at scale 1; the loose
# files are sparse); KEEP_LIBRARY=1 keeps it; SCALE=F makes F times the library.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

. "$root/scripts/bench-common.sh"
require_tools python3 ffmpeg find
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target gstool gstool_media gstool_library make_library \
  bench_library_search >/dev/null
GSTOOL="$build/bin/gstool"
make_library="$build/bench/library/make_library"
search_bench="$build/bench/library/bench_library_search"
require_programs "$GSTOOL" "$make_library" "$search_bench" /usr/bin/time

scale=${SCALE:-1}
parent=${LIBRARY_BENCH_DIR:-${TMPDIR:-/tmp}}
free_kb=$(df -Pk "$parent" | awk 'NR == 2 { print $4 }')
need_kb=$(awk -v s="$scale" 'BEGIN { printf "%d", s * 1600000 }')
if ((free_kb < need_kb)); then
  echo "${0##*/}: $parent has $((free_kb / 1024)) MB free, the library needs about" \
    "$((need_kb / 1024)) MB; LIBRARY_BENCH_DIR=DIR puts it elsewhere" >&2
  exit 1
fi
work=$(mktemp -d "$parent/gs-library-bench.XXXXXX")
cleanup() {
  if [[ -n ${KEEP_LIBRARY:-} ]]; then
    echo "kept: $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=0.1" -b:a 32k "$work/tiny.mp3"
"$make_library" "$work/library" --scale "$scale" --audio "$work/tiny.mp3"
db="$work/library.db"
while IFS=$'\t' read -r folder pattern; do
  "$GSTOOL" library add "$folder" --pattern "$pattern" --db "$db" >/dev/null
done <"$work/library/roots.txt"

# The peer: every zip listed with Python's zipfile, as a script would; anything but a regular
# file is passed over (zipfile would wait on a FIFO for ever).
cat >"$work/zip-list.py" <<'PY'
import os, stat, sys, zipfile
members = 0
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        path = os.path.join(folder, name)
        if name.lower().endswith(".zip") and stat.S_ISREG(os.lstat(path).st_mode):
            try:
                with zipfile.ZipFile(path) as archive:
                    members += len(archive.namelist())
            except (zipfile.BadZipFile, OSError, ValueError):
                pass
print(members)
PY

# timed NAME COMMAND...: wall seconds and peak memory (KB) into $seconds and $peak.
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" || {
    cat "$work/err" >&2
    exit 1
  }
  read -r seconds peak <"$work/time"
}

find "$work/library" -type f -printf '%s %T@\n' >/dev/null
timed find "$work/library" -type f -printf '%s %T@\n'
find_s=$seconds
timed python3 "$work/zip-list.py" "$work/library"
python_s=$seconds
timed "$GSTOOL" library scan --db "$db"
scan_s=$seconds
scan_peak=$peak
summary=$(cat "$work/out")
# The peer again after the scan: the better of its two runs is the one compared.
timed python3 "$work/zip-list.py" "$work/library"
python_s=$(awk -v a="$python_s" -v b="$seconds" 'BEGIN { print (a < b ? a : b) }')
timed "$GSTOOL" library scan --db "$db"
rescan_s=$seconds
rescan_summary=$(cat "$work/out")

in_process=$("$search_bench" "$db" "$work/library/queries.txt")

# Whole processes: the first 20 searches, each its own gstool run.
process_ms=()
while read -r query; do
  start=$(date +%s%N)
  # shellcheck disable=SC2086 # the words of the query are its arguments
  "$GSTOOL" library search $query --db "$db" >/dev/null
  process_ms+=($((($(date +%s%N) - start) / 1000000)))
done < <(head -20 "$work/library/queries.txt")
mapfile -t sorted < <(printf '%s\n' "${process_ms[@]}" | sort -n)

echo
echo "library: $summary"
echo "rescan:  $rescan_summary"
awk -v scan="$scan_s" -v py="$python_s" -v find="$find_s" -v peak="$scan_peak" \
  -v rescan="$rescan_s" 'BEGIN {
    printf "first scan           %7.1f s   (target <= 60 s)\n", scan
    printf "Python zipfile list  %7.1f s   scan / Python = %.2f (target <= 1.0)\n", py, scan / py
    printf "find -printf         %7.1f s   scan / find   = %.1f\n", find, scan / find
    printf "scan peak memory     %7.0f MB  (target <= 300 MB)\n", peak / 1024
    printf "rescan, no change    %7.1f s   (target <= 3 s)\n", rescan }'
echo "search in process: $in_process"
echo "search as a whole gstool process: median ${sorted[$((${#sorted[@]} / 2))]} ms," \
  "worst ${sorted[-1]} ms over ${#sorted[@]} runs (target <= 150 ms)"
