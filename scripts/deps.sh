#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and benchmarks with.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format
  # windows, painting, clipboard, local sockets
  qt6-base-dev qt6-svg-dev libgl-dev
  # audio decoding, time stretching, output, spectrum
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  librubberband-dev libsdl2-dev libfftw3-dev
  # loudness (EBU R 128) of tracks and break music
  libebur128-dev
  # song requests from phones: the HTTP server (it needs Qt WebSockets to configure) and the
  # QR code of the request page
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  # archives and images
  libzip-dev libgraphicsmagick++1-dev libimagequant-dev
  # tests and benchmarks (GNU time measures peak memory)
  libgtest-dev libgmock-dev libbenchmark-dev time
  # PNG files written by gstool
  libpng-dev
  # the song library (SQLite with FTS5); the benchmark's peer lists zips with Python
  libsqlite3-dev python3
  # lyrics tracks: fonts drawn by FreeType, installed fonts found by name, the default font
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # fixtures and independent reference checks
  ffmpeg imagemagick sox zip
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # screenshots of the real windows
  xvfb xauth x11-utils xdotool
  # the player on a session bus of its own (media keys), the installed tree's desktop files;
  # xdg-mime asks the shared MIME database only through libfile-mimeinfo-perl (without it
  # it falls back to file(1), which calls an empty .cdg inode/x-empty)
  dbus-daemon desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  dpkg-dev
  # benchmarks: system calls of the writers, processes; a night's sound recorded from a null sink
  strace procps pulseaudio pulseaudio-utils
  # the request page tested in a real browser
  chromium chromium-driver python3-selenium
  # scripts/fresh-check.sh: a clean Debian 12 root with a clone of the repository
  debootstrap git
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
