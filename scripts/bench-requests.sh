#!/usr/bin/env bash
# Song requests from phones under load, over the loopback with the 200 000-track library of
# bench-library.sh, while gshost plays a song; each side by side with a peer in one run:
#   - 100 phones typing searches at once, each keystroke one search: its time to the
#     results, against the library's search for phones alone, in process;
#   - 1000 connections held open (idle keep-alives and clients that sent half a request)
#     while a phone opens the page and searches, against the same phone with nothing held;
#   - the window's event loop during both: the round trip of a status request over the
#     control socket, which the window answers, against the same probe with nothing going on;
#   - the sound during both: the song, a tone, plays into a PulseAudio null sink of our own
#     and is recorded; its dropouts (5 ms or more of near silence), against the idle stretch.
# LIBRARY_BENCH_DIR=DIR makes the library there; SCALE=F makes F times the library;
# REQUESTS_RECORDING=FILE keeps the recording (8 kHz mono, signed 16-bit raw).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

. "$root/scripts/bench-common.sh"
require_tools ffmpeg zip python3 pulseaudio parec pactl
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target gshost gstool gstool_library make_library bench_requests \
  gs_demo_track >/dev/null
GSTOOL="$build/bin/gstool"
GSHOST="$build/bin/gshost"
make_library="$build/bench/library/make_library"
bench_requests="$build/bench/requests/bench_requests"
require_programs "$GSTOOL" "$GSHOST" "$make_library" "$bench_requests"

scale=${SCALE:-1}
parent=${LIBRARY_BENCH_DIR:-${TMPDIR:-/tmp}}
work=$(mktemp -d "$parent/gs-requests-bench.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# The 200 000-track library.
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=0.1" -b:a 32k "$work/tiny.mp3"
"$make_library" "$work/library" --scale "$scale" --audio "$work/tiny.mp3" >/dev/null
export APPDATA="$work/settings"
mkdir -p "$APPDATA/Glowsmith"
db="$APPDATA/Glowsmith/library.db"
while IFS=$'\t' read -r folder pattern; do
  "$GSTOOL" library add "$folder" --pattern "$pattern" --db "$db" >/dev/null
done <"$work/library/roots.txt"
"$GSTOOL" library scan --db "$db" >/dev/null
tracks=$("$GSTOOL" library stats --db "$db" | sed -n 's/^tracks: \([0-9][0-9 ]*[0-9]\) (.*/\1/p')
# What singers type: the longest word of a track's artist and the start of its title, for
# tracks found by each letter.
for letter in {a..z}; do
  "$GSTOOL" library search "$letter" --limit 8 --db "$db"
done | python3 -c '
import sys
words = []
for line in sys.stdin.buffer.read().decode("utf-8", "replace").splitlines():
    artist, title = line.split("\t")[:2]
    typed = (max(artist.split(), key=len, default="") + " " + title[:5]).lower()
    if typed not in words:
        words.append(typed)
sys.stdout.buffer.write("".join(w + "\n" for w in words[:100]).encode())' >"$work/words.txt"
(($(wc -l <"$work/words.txt") > 0)) || { echo "bench-requests.sh: no words found" >&2; exit 1; }

# The peer of a search over HTTP: the same searches in process.
"$bench_requests" finder "$db" "$work/words.txt" >"$work/finder.txt"

# A sound server of our own (as bench-night.sh): one null sink, recorded from its monitor.
mkdir -p "$work/pulse" && chmod 700 "$work/pulse"
cat >"$work/null.pa" <<EOF
load-module module-null-sink sink_name=requests rate=44100
set-default-sink requests
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/socket
EOF
HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --disallow-exit --use-pid-file=no --system=no -F "$work/null.pa" >"$work/pulse.log" 2>&1 &
pids+=("$!")
export PULSE_SERVER="unix:$work/pulse/socket" SDL_AUDIODRIVER=pulseaudio
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { cat "$work/pulse.log" >&2; exit 1; }

# The song: the demo's graphics over three minutes of a tone, in a zip.
name="SC8001-01 - Bench - Tone"
cp "$build/demo/demo.cdg" "$work/$name.cdg"
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=180" -b:a 192k "$work/$name.mp3"
(cd "$work" && zip -q -0 -j -m "$name.zip" "$name.cdg" "$name.mp3")

parec -d requests.monitor --latency-msec=50 --raw --format=s16le --rate=8000 --channels=1 \
  >"$work/sound.raw" &
recorder=$!
pids+=("$recorder")
# The recording starts when its first bytes come (the recorder takes a while to connect).
for _ in $(seq 1000); do [[ -s $work/sound.raw ]] && break; sleep 0.005; done
[[ -s $work/sound.raw ]] || { echo "bench-requests.sh: nothing recorded" >&2; exit 1; }
record_start=$(date +%s.%N)
"$GSHOST" --requests 127.0.0.1:0 >"$work/host.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")
for _ in $(seq 300); do "$GSHOST" --status >/dev/null 2>&1 && break; sleep 0.05; done
status_field() { "$GSHOST" --status | python3 -c "import json, sys; print($1)"; }
page=$(status_field 'json.load(sys.stdin)["requests"]["page"] or ""')
[[ -n $page ]] || { cat "$work/host.log" >&2; echo "bench-requests.sh: no phone page" >&2; exit 1; }
"$GSHOST" --add Bench "$work/$name.zip" >/dev/null && "$GSHOST" --next >/dev/null
playing() {
  [[ $(status_field '(json.load(sys.stdin)["playing"] or {}).get("position_ms", 0) > 0') == True ]]
}
for _ in $(seq 200); do playing && break; sleep 0.05; done
playing || { echo "bench-requests.sh: the song did not start" >&2; exit 1; }
sleep 3 # the song settles: the idle stretch is measured from here

"$bench_requests" load "$page" "$work/words.txt" >"$work/load.txt"
cat "$work/finder.txt" "$work/load.txt"
sleep 1
if ! kill -0 "$host_pid" 2>/dev/null; then
  cat "$work/host.log" >&2
  echo "bench-requests.sh: gshost ended during the load" >&2
  exit 1
fi
kill "$host_pid" "$recorder"
wait "$host_pid" "$recorder" 2>/dev/null || true
record_end=$(date +%s.%N)
[[ -z ${REQUESTS_RECORDING:-} ]] || cp "$work/sound.raw" "$REQUESTS_RECORDING"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Dropouts in the recorded tone, phase by phase.
python3 - "$work/sound.raw" "$work/load.txt" "$record_start" "$record_end" >"$work/sound.txt" <<'EOF'
import array, sys

raw, load_file, record_start, record_end = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
rate = 8000
shortest = rate * 5 // 1000  # a dropout: 5 ms or more of near silence
floor = 32768 * 10 ** (-50 / 20)
samples = array.array("h")
with open(raw, "rb") as f:
    samples.frombytes(f.read())
print(f"recorded {len(samples) / rate:.1f} {record_end - record_start:.1f}")
if len(samples) / rate < record_end - record_start - 0.5:
    sys.exit("bench-requests.sh: the recording lost sound: its times cannot be matched")
for line in open(load_file):
    fields = line.split()
    if fields[0] != "phase":
        continue
    name, start, end = fields[1], float(fields[2]), float(fields[3])
    first, last = int((start - record_start) * rate), int((end - record_start) * rate)
    part = samples[first:last]
    if len(part) < 0.95 * (last - first):
        sys.exit(f"bench-requests.sh: the recording does not reach the end of {name}")
    heard = sum(1 for v in part if abs(v) >= floor)
    if heard < 0.5 * len(part):
        sys.exit(f"bench-requests.sh: the song was not heard during {name}")
    dropouts, longest, run = 0, 0, 0
    for v in list(part) + [32767]:
        if abs(v) < floor:
            run += 1
            continue
        if run >= shortest:
            dropouts += 1
            longest = max(longest, run)
        run = 0
    print(f"dropouts_{name} {dropouts} {longest * 1000 / rate:.1f} {len(part) / rate:.1f}")
EOF

cat "$work/sound.txt"
echo
field() { awk -v name="$1" -v n="$2" '$1 == name { print $n; exit }' "$work"/finder.txt "$work"/load.txt "$work"/sound.txt; }
echo "library: $tracks tracks; $(wc -l <"$work/words.txt") words typed, such as \"$(head -1 "$work/words.txt")\""
echo "load average (1, 5, 15 min): $load_before before, $load_after after, on $(nproc) cores"
awk '{ for (i = 2; i <= NF; i++) x[$1, i] = $i }
END {
  search95 = x["search_ms", 3]; alone = x["page_search_alone_ms", 2]; idle = x["probe_idle_ms", 2]
  late = x["probe_search_ms", 4] > x["probe_hold_ms", 4] ? x["probe_search_ms", 4] : x["probe_hold_ms", 4]
  printf "100 phones searching:     %d searches, %s errors; p50 %.1f ms, p95 %.1f ms, worst %.1f ms (goal p95 <= 150 ms)\n", x["search_ms", 5], x["search_errors", 2], x["search_ms", 2], search95, x["search_ms", 4]
  printf "                          search alone, in process: median %.1f ms; over HTTP p95 x%.1f\n", x["finder_ms", 2], search95 / x["finder_ms", 2]
  printf "page + search, 1000 held: median %.1f ms, worst %.1f ms, page alone median %.1f ms; %d of 20, %s errors (goal <= 500 ms)\n", x["page_search_held_ms", 2], x["page_search_held_ms", 4], x["page_held_ms", 2], x["page_search_held_ms", 5], x["page_held_errors", 2]
  printf "                          nothing held: median %.1f ms, worst %.1f ms: x%.1f\n", alone, x["page_search_alone_ms", 4], x["page_search_held_ms", 2] / alone
  printf "                          held: %d taken, %d still open at the end, %d dropped by the server in its 10 s\n", x["held_opened", 2], x["held_open_at_end", 2], x["held_dropped_in_time", 2]
  printf "window (status trip):     searching worst %.1f ms, held worst %.1f ms; idle median %.1f ms, worst %.1f ms: late by up to %.1f ms (goal <= 50 ms), worst x%.1f; %d unanswered\n", x["probe_search_ms", 4], x["probe_hold_ms", 4], idle, x["probe_idle_ms", 4], late - idle, late / x["probe_idle_ms", 4], x["probe_failures", 2]
  printf "sound dropouts (>= 5 ms): searching %d in %.0f s (longest %.1f ms), held %d in %.0f s (longest %.1f ms); idle %d in %.0f s (longest %.1f ms)\n", x["dropouts_search", 2], x["dropouts_search", 4], x["dropouts_search", 3], x["dropouts_hold", 2], x["dropouts_hold", 4], x["dropouts_hold", 3], x["dropouts_idle", 2], x["dropouts_idle", 4], x["dropouts_idle", 3]
}' "$work/finder.txt" "$work/load.txt" "$work/sound.txt"
