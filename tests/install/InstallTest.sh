#!/usr/bin/env bash
# The installed tree, from a temporary prefix: every file in its place, the desktop files
# and store texts valid, the file types known, and the installed programs finding their
# module, their effects and each other from there.
# Usage: InstallTest.sh BUILD_DIR DEMO_TRACK
set -euo pipefail

build=$1
demo=$2
prefix=$(mktemp -d)
home=$(mktemp -d)
trap 'rm -rf "$prefix" "$home"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/gsplayer bin/gsauthor bin/gshost bin/gstool \
  lib/glowsmith/gstool-media.so lib/glowsmith/gstool-library.so lib/glowsmith/libTimeEditGS.so \
  lib/glowsmith/libgs_components.so \
  share/applications/org.glowsmith.Player.desktop share/applications/org.glowsmith.Author.desktop \
  share/applications/org.glowsmith.Host.desktop share/metainfo/org.glowsmith.Host.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.glowsmith.Host.svg \
  share/metainfo/org.glowsmith.Player.metainfo.xml share/metainfo/org.glowsmith.Author.metainfo.xml \
  share/mime/packages/glowsmith.xml \
  share/icons/hicolor/scalable/apps/org.glowsmith.Player.svg \
  share/icons/hicolor/scalable/apps/org.glowsmith.Author.svg \
  share/glowsmith/help/index.html share/glowsmith/help/sections/player.html; do
  [[ -e $prefix/$file ]] || fail "$file is not installed"
done
# Nothing of the build tree's own: no tests, gallery or benchmarks.
for stray in bin/gsgallery; do
  [[ ! -e $prefix/$stray ]] || fail "$stray should not be installed"
done

desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop files"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.xml >/dev/null || fail "metainfo"

# The installed programs, run from the prefix.
export APPDATA=$home QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
[[ $("$prefix/bin/gstool" --version) == "gstool "* ]] || fail "gstool --version"
[[ $("$prefix/bin/gsplayer" --version) == "gsplayer "* ]] || fail "gsplayer --version"
[[ $("$prefix/bin/gsauthor" --version) == "gsauthor "* ]] || fail "gsauthor --version"
[[ $("$prefix/bin/gshost" --version) == "gshost "* ]] || fail "gshost --version"
# gstool's media module comes from lib/glowsmith.
"$prefix/bin/gstool" info "$demo" | grep -q '^packs:' || fail "gstool info from the prefix"
# And its library module, with the library in the settings folder.
"$prefix/bin/gstool" library stats | grep -q "^library: $home/Glowsmith/library.db" ||
  fail "gstool library from the prefix"
# The effects are found in share/glowsmith/FX when there are any.
if compgen -G "$prefix/share/glowsmith/FX/*.gsf" >/dev/null; then
  first=$(basename "$(ls "$prefix"/share/glowsmith/FX/*.gsf | head -1)" .gsf)
  "$prefix/bin/gstool" show effects | grep -qi "^$first\$" || fail "effects from the prefix"
fi
# The time control library loads from lib/glowsmith (no dependency is missing).
if ldd "$prefix/bin/gsauthor" | grep -q 'not found'; then fail "gsauthor's libraries"; fi
if ldd "$prefix/lib/glowsmith/libTimeEditGS.so" | grep -q 'not found'; then
  fail "the time control's libraries"
fi

# A .cdg is a karaoke track, and a double click opens it in the player.
update-mime-database "$prefix/share/mime" >/dev/null 2>&1
update-desktop-database "$prefix/share/applications" >/dev/null 2>&1
touch "$home/song.cdg"
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
type=$(xdg-mime query filetype "$home/song.cdg" 2>/dev/null || true)
[[ $type == application/x-karaoke-cdg* ]] || fail ".cdg is $type"
default=$(xdg-mime query default application/x-karaoke-cdg 2>/dev/null || true)
[[ $default == org.glowsmith.Player.desktop ]] || fail "the player is not the default: $default"

echo "xdg-mime: $type, opened by $default"
if ((failures > 0)); then
  exit 1
fi
echo "installed tree complete in $prefix"
