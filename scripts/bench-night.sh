#!/usr/bin/env bash
# A 20-song night as the room hears it: gshost plays twenty singers' songs, each a tone over
# a few seconds of graphics followed by six seconds of trailing silence, with a folder of
# break music (noise) between them, and a host who starts the next singer three seconds
# after a song ends. The sound card is a PulseAudio null sink of our own whose monitor is
# recorded; the recording shows:
#   - dead air: each stretch below -50 dBFS between the first and the last sound of the night;
#   - song end -> break music audible: the silence between a song's last tone and the noise.
# The peer is the same twenty tracks played back to back to their ends, as a player without
# a host's song end or break music does: its dead air is each track's trailing silence.
# BENCH_BUILD=DIR uses a build there (default build-bench, made here in Release);
# NIGHT_RECORDING=FILE keeps the recording (8 kHz mono, signed 16-bit raw).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}

. "$root/scripts/bench-common.sh"
require_tools ffmpeg zip python3 pulseaudio parec pactl
if [[ -z ${BENCH_BUILD:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" --target gshost gs_demo_track >/dev/null
fi
GSHOST="$build/bin/gshost"
require_programs "$GSHOST"

songs=20
work=$(mktemp -d "${TMPDIR:-/tmp}/gs-night-bench.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A sound server of our own: one null sink, reached through a socket in the work folder, so
# the benchmark neither needs nor disturbs the machine's own sound.
mkdir -p "$work/pulse" "$work/runtime" && chmod 700 "$work/pulse" "$work/runtime"
cat >"$work/null.pa" <<EOF
load-module module-null-sink sink_name=night rate=44100
set-default-sink night
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/socket
EOF
HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
  --disallow-exit --use-pid-file=no --system=no -F "$work/null.pa" >"$work/pulse.log" 2>&1 &
pids+=("$!")
export PULSE_SERVER="unix:$work/pulse/socket"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { cat "$work/pulse.log" >&2; exit 1; }

# The tracks: the demo's first three seconds of graphics over five seconds of a tone (a
# different pitch for each) and six seconds of silence.
head -c $((3 * 300 * 24)) "$build/demo/demo.cdg" >"$work/graphics.cdg"
tracks=()
for n in $(seq 1 "$songs"); do
  name="NB$(printf %03d "$n")-01 - Artist $n - Song $n"
  cp "$work/graphics.cdg" "$work/$name.cdg"
  ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=$((300 + 20 * n)):duration=5" \
    -af "volume=-6dB,apad=pad_dur=6" -b:a 192k "$work/$name.mp3"
  cp "$work/$name.mp3" "$work/peer-$n.mp3"
  (cd "$work" && zip -q -0 -j -m "$name.zip" "$name.cdg" "$name.mp3")
  tracks+=("$work/$name.zip")
done
mkdir -p "$work/break"
for n in 1 2 3; do
  ffmpeg -v error -nostdin -y -f lavfi -i "anoisesrc=color=white:amplitude=0.25:duration=20:seed=$n" \
    -b:a 192k "$work/break/break $n.mp3"
done

export APPDATA="$work/settings" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=pulseaudio
mkdir -p "$APPDATA/Glowsmith"
printf '[General]\nbreakFolder=%s\n' "$work/break" >"$APPDATA/Glowsmith/host.ini"

parec -d night.monitor --raw --format=s16le --rate=8000 --channels=1 >"$work/night.raw" &
pids+=("$!")
record_start=$(date +%s.%N)
"$GSHOST" >"$work/host.log" 2>&1 &
pids+=("$!")
until "$GSHOST" --status >/dev/null 2>&1; do sleep 0.05; done
for n in $(seq 1 "$songs"); do
  "$GSHOST" --add "Singer $n" "${tracks[$((n - 1))]}" >/dev/null
done
sleep 3 # the break music before the first singer

playing() { "$GSHOST" --status | grep -q '"playing":{'; }
for n in $(seq 1 "$songs"); do
  "$GSHOST" --next >/dev/null
  until playing; do sleep 0.02; done
  while playing; do sleep 0.05; done
  sleep 3 # the host calls the next singer
done
sleep 1
kill "${pids[1]}"
record_end=$(date +%s.%N)
[[ -z ${NIGHT_RECORDING:-} ]] || cp "$work/night.raw" "$NIGHT_RECORDING"

# Peer: each track's trailing silence (below -50 dBFS) as ffmpeg finds it.
for n in $(seq 1 "$songs"); do
  ffmpeg -v info -nostdin -i "$work/peer-$n.mp3" -af silencedetect=noise=-50dB:d=0.05 -f null - 2>&1 |
    sed -n 's/.*silence_duration: \([0-9.]*\).*/\1/p' | tail -1
done >"$work/peer.txt"

python3 - "$work/night.raw" "$work/peer.txt" "$songs" "$record_start" "$record_end" <<'EOF'
import array, statistics, sys

raw, peer_file, songs = sys.argv[1], sys.argv[2], int(sys.argv[3])
wall = float(sys.argv[5]) - float(sys.argv[4])
rate, window = 8000, 80  # 10 ms windows
samples = array.array("h")
with open(raw, "rb") as f:
    samples.frombytes(f.read())
floor = 32768 * 10 ** (-50 / 20)
# Each window: silent, a tone (few zero crossings) or noise (many).
kinds = []
for start in range(0, len(samples) - window + 1, window):
    part = samples[start:start + window]
    if max(abs(v) for v in part) < floor:
        kinds.append("s")
        continue
    crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
    kinds.append("t" if crossings * rate / window / 2 < 1200 else "n")

# Runs of one kind: [kind, first window, windows].
runs = []
for i, kind in enumerate(kinds):
    if runs and runs[-1][0] == kind:
        runs[-1][2] += 1
    else:
        runs.append([kind, i, 1])
# A song: tone runs of 200 ms or more, joined across silences shorter than a second (a
# dropout while it plays). Noise is never part of a song.
sung = []  # [first window, end window, dropouts in windows]
for kind, first, length in runs:
    if kind != "t" or length < 20:
        continue
    if sung and first - sung[-1][1] < 100 and all(k == "s" for k in kinds[sung[-1][1]:first]):
        sung[-1][2].append(first - sung[-1][1])
        sung[-1][1] = first + length
    else:
        sung.append([first, first + length, []])

def silences(begin, end):
    """The silent stretches of 50 ms or more between two windows, in seconds."""
    found, length = [], 0
    for kind in kinds[begin:end] + ["x"]:
        if kind == "s":
            length += 1
            continue
        if length >= 5:
            found.append(length / 100)
        length = 0
    return found

dead, to_break = [], []
for song, after in zip(sung, sung[1:]):
    between = silences(song[1], after[0])
    dead.append(sum(between))
    # The silence right after the song, up to the first noise (the break music).
    gap = 0
    while song[1] + gap < after[0] and kinds[song[1] + gap] == "s":
        gap += 1
    if song[1] + gap < after[0] and kinds[song[1] + gap] == "n":
        to_break.append(gap / 100)
dropouts = [d / 100 for song in sung for d in song[2]]
peer = [float(line) for line in open(peer_file) if line.strip()]
peer_dead = peer[:-1]  # back to back, each trailing silence but the last is dead air

def figures(values):
    values = sorted(values) or [0.0]
    return statistics.median(values), values[-1]

med, worst = figures(dead)
peer_med, _ = figures(peer_dead)
bmed, bworst = figures(to_break)
print(f"recorded: {len(samples) / rate:.1f} s of {wall:.1f} s; songs heard: {len(sung)} of {songs}; "
      f"dropouts while a song played: {len(dropouts)} ({sum(dropouts) * 1000:.0f} ms in all)")
print(f"dead air between songs: median {med:.2f} s, worst {worst:.2f} s, in all {sum(dead):.1f} s "
      f"(back to back to their ends: median {peer_med:.2f} s, in all {sum(peer_dead):.1f} s: "
      f"x{med / peer_med if peer_med else 0:.2f})")
print(f"song end -> break music audible: {len(to_break)} of {len(sung) - 1} songs, "
      f"median {bmed:.2f} s, worst {bworst:.2f} s")
EOF
