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
export LSAN_OPTIONS=suppressions=$root/tests/sanitize/lsan.supp
APPDATA=$(mktemp -d)
corpus=$(mktemp -d)
export APPDATA
trap 'rm -rf "$APPDATA" "$corpus"' EXIT

ctest --test-dir "$build" --output-on-failure --timeout 600 --parallel "$(nproc)" --label-exclude window

# Seeds: the start of the demo track's packs and of its WAV file, both in an archive, and a
# small valid file of every other kind a user opens.
targets=(fuzz_decoder fuzz_wav_reader fuzz_sound_decoder fuzz_track_loader fuzz_show_file
  fuzz_sequence_file fuzz_track_data fuzz_palette_file fuzz_effect_file fuzz_hand_over
  fuzz_settings fuzz_lyrics_lrc fuzz_lyrics_ass fuzz_lyrics_ultrastar fuzz_lyrics_plaintext
  fuzz_lyrics_project fuzz_zip_directory fuzz_name_pattern fuzz_control_request fuzz_request_api
  fuzz_request_framing)
for target in "${targets[@]}"; do mkdir -p "$corpus/$target"; done
head -c 24000 "$build/demo/demo.cdg" >"$corpus/fuzz_decoder/demo"
head -c 4096 "$build/demo/demo.wav" >"$corpus/fuzz_wav_reader/demo"
head -c 8192 "$build/demo/demo.wav" >"$corpus/fuzz_sound_decoder/demo.wav"
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=0.3" -b:a 32k "$corpus/seed.mp3"
ffmpeg -v error -nostdin -y -f lavfi -i "sine=frequency=440:duration=0.3" "$corpus/seed.ogg"
head -c 2400 "$build/demo/demo.cdg" >"$corpus/song.cdg"
(cd "$corpus" && zip -q -j fuzz_track_loader/song.zip song.cdg seed.ogg && rm song.cdg)
mv "$corpus/seed.mp3" "$corpus/seed.ogg" "$corpus/fuzz_sound_decoder/"
{
  printf '[Slideshow]\r\n2\r\n40\r\n'
  for slide in 0 1; do
    for field in $(seq 0 39); do
      case $field in 23) printf 'beach.jpg\r\n' ;; 24) printf 'Fade\r\n' ;; 26) printf '600\r\n' ;;
        *) printf '%d\r\n' $((field * slide)) ;; esac
    done
  done
} >"$corpus/fuzz_show_file/show"
printf '[Sequence]\r\n%s\r\n0/0/1/1\r\n2\r\n300/1/a.cdg\r\n0/2/b.bin\r\n' "$build/demo/demo.bin" \
  >"$corpus/fuzz_sequence_file/seq"
printf '[TrackData]\r\n1\r\n%s3\r\n1\r\n10/20\r\n1\r\n5/3\r\n' "$(printf '3855/%.0s' $(seq 16))" \
  >"$corpus/fuzz_track_data/trk"
"$build/bin/gstool" cls save 3 -o "$corpus/cls.cdg"
{ printf '\003'; head -c 48 "$corpus/cls.cdg"; } >"$corpus/fuzz_palette_file/palette"
for row in $(seq 1 16); do for column in $(seq 1 48); do
  printf "\\$(printf '%03o' "$column")\\$(printf '%03o' "$row")"
done; done >"$corpus/fuzz_effect_file/order.gsf"
printf 'SendCommand 0043003A005C0061' >"$corpus/fuzz_hand_over/request"
printf 'PlayerPath\t/usr/bin/gsplayer\r\nzoom\t2\r\n[Classic]\r\nshowFile=a.shw\r\n' \
  >"$corpus/fuzz_settings/utf8"
printf '\377\376k\000\t\000v\000\r\000\n\000' >"$corpus/fuzz_settings/utf16"
printf '[ti:Seed]\n[offset:+100]\n[00:01.00]<00:01.00>Hel<00:01.50>lo <00:02.00>world<00:02.40>%b\n\n%b\n' \
  '<00:02.50>!<00:03.00>' '[00:04.00][00:09.00]P2: La la\n[00:05.00]' >"$corpus/fuzz_lyrics_lrc/seed"
{
  printf '[Script Info]\nTitle: Seed\n[Events]\nFormat: Layer, Start, End, Style, Name, '
  printf 'MarginL, MarginR, MarginV, Effect, Text\n'
  printf 'Dialogue: 0,0:00:01.00,0:00:03.00,P2,,0,0,0,,{\\k50}Hel{\\kf50}lo {\\ko100}world\\Nnext\n'
  printf 'Comment: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,karaoke,{\\k20}{\\K30}a\\hb\n'
} >"$corpus/fuzz_lyrics_ass/seed"
printf '#TITLE:Seed\n#BPM:300,5\n#GAP:1000\n#RELATIVE:yes\nP1\n: 0 4 60 Hel\n: 4 4 60 lo \n%b\n' \
  '* 8 4 62 world\n: 12 4 62 ~\n- 20 20\nP2\nF 24 2 0 Next\nE' >"$corpus/fuzz_lyrics_ultrastar/seed"
printf 'Hel/lo world\n\nP2: Sec/ond line/\n' >"$corpus/fuzz_lyrics_plaintext/seed"
printf '%s\n' '# Glowsmith lyrics' '[song]' 'sound=song.mp3' 'title=Seed' '[style]' 'size=24' \
  'align=left' 'sung=#FF8000' 'lead-in=' 'break=900' '[lyrics]' 'line 2 page' '300 450 part Hel' \
  '450 600 word lo' '- - word world' >"$corpus/fuzz_lyrics_project/seed"
# A zip of a .cdg and its audio, one in zip64 form, and one whose name is in an 8-bit code page.
cp "$corpus/fuzz_track_loader/song.zip" "$corpus/fuzz_zip_directory/song.zip"
(cd "$corpus" && head -c 480 "$build/demo/demo.cdg" >fuzz_zip_directory/a.cdg &&
  zip -q -j -fz fuzz_zip_directory/zip64.zip fuzz_zip_directory/a.cdg && rm fuzz_zip_directory/a.cdg)
(cd "$corpus" && printf 'x' >$'B\x82.cdg' && zip -q fuzz_zip_directory/cp437.zip $'B\x82.cdg' &&
  rm $'B\x82.cdg')
printf '{disc}-{track} - {artist} - {title}|{artist} - {title}\nSC8123-05 - Abba - Waterloo' \
  >"$corpus/fuzz_name_pattern/vendor"
printf '{ignore}_{title} [{artist}]\n01_Waterloo [Abba] [live]' >"$corpus/fuzz_name_pattern/brackets"
printf '{"command":"add","singer":"Zo\303\253","track":"/songs/a.zip","key":-2}\n' \
  >"$corpus/fuzz_control_request/add"
printf 'POST /api/requests\n{"singer":"Zo\303\253","song":1,"key":-2}' >"$corpus/fuzz_request_api/post"
printf 'GET /api/search?q=abba+wat%%C3%%A9rloo&x=1' >"$corpus/fuzz_request_api/search"
printf 'POST /api/requests/0/approve\nP123456' >"$corpus/fuzz_request_api/approve"
printf '{"ok":true,"status":{"night":1,"singers":[]}}\n' >"$corpus/fuzz_control_request/reply"
# The first byte sets how the rest is split: two requests kept alive, the second with a body.
printf '\005GET / HTTP/1.1\r\nHost: h\r\n\r\nPOST /api/requests HTTP/1.1\r\nContent-Length: 5\r\nConnection: close\r\n\r\n{"a":1}' \
  >"$corpus/fuzz_request_framing/two"
printf '\003POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n' >"$corpus/fuzz_request_framing/chunked"

# Inputs each target runs in CI.
declare -A fuzz_runs=([fuzz_decoder]=20000 [fuzz_wav_reader]=500000 [fuzz_sound_decoder]=8000
  [fuzz_track_loader]=20000 [fuzz_show_file]=50000 [fuzz_sequence_file]=100000 [fuzz_track_data]=50000
  [fuzz_palette_file]=200000 [fuzz_effect_file]=50000 [fuzz_hand_over]=300000
  [fuzz_settings]=30000 [fuzz_lyrics_lrc]=100000 [fuzz_lyrics_ass]=100000
  [fuzz_lyrics_ultrastar]=100000 [fuzz_lyrics_plaintext]=100000 [fuzz_lyrics_project]=100000
  [fuzz_zip_directory]=300000 [fuzz_name_pattern]=100000 [fuzz_control_request]=100000
  [fuzz_request_api]=50000 [fuzz_request_framing]=300000)
for target in "${targets[@]}"; do
  if [[ -n $fuzz_seconds ]]; then
    limit=(-max_total_time="$fuzz_seconds")
  else
    limit=(-seed=1 -runs="${fuzz_runs[$target]}")
  fi
  echo "fuzzing $target (${limit[*]})"
  "$build/fuzz/$target" "${limit[@]}" -max_len=65536 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$corpus/" "$corpus/$target" \
    >"$corpus/$target.log" 2>&1 || {
    cat "$corpus/$target.log"
    exit 1
  }
  grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$corpus/$target.log"
done
