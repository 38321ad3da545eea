#!/usr/bin/env bash
# cpack makes a Debian package of the build: its name, version and section,
# dependencies on the libraries the executables link and on the fonts, the
# files in the install layout, and a game that starts from the unpacked files.
# Usage: bash package_deb.sh <folder of the executables> <source folder> <build folder>
set -u
src=$2 build=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { echo "cpack failed:"; cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/longshot_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no longshot_*.deb:"; ls "$work/out"; exit 1; }
deb=${debs[0]}

version=$(sed -n 's/^project(longshot VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = longshot ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "version '$(field Version)', the project is $version"
[ "$(field Section)" = games ] || fail "section '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
depends=$(field Depends)
# Package names as Debian 12 calls them; each must be a dependency of its own.
for dep in fonts-dejavu-core fonts-thai-tlwg fonts-nanum 'libsdl2-2\.0-0' 'libsdl2-mixer-2\.0-0' libepoxy0 \
           'libbullet[0-9.]*' libfreetype6 libharfbuzz0b libstb0 'libssl3[a-z0-9]*' libc6; do
  grep -qE "(^|, )$dep( \(|,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

dpkg-deb -x "$deb" "$work/root" || { echo "dpkg-deb -x failed"; exit 1; }
for f in usr/bin/longshot usr/bin/longshot-tool usr/share/longshot/assets/Csv/stage.json \
         usr/share/applications/longshot.desktop usr/share/icons/hicolor/256x256/apps/longshot.png; do
  [ -e "$work/root/$f" ] || fail "the package lacks /$f"
done
cd "$work"
env -u LONGSHOT_ASSETS SDL_AUDIODRIVER=dummy "$work/root/usr/bin/longshot" --headless --frames 5 \
  --data-dir "$work/data" --verbose >"$work/run.out" 2>&1 || fail "the unpacked game failed: $(head -c 600 "$work/run.out")"
grep -qxF "[Log] assets folder: $work/root/usr/share/longshot/assets (installed)" "$work/run.out" \
  || fail "the unpacked game does not read its own assets: $(grep 'assets folder' "$work/run.out")"

if [ "$failures" -ne 0 ]; then echo "package_deb: $failures failure(s)"; exit 1; fi
echo "package_deb: ok"
