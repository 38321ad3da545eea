#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives a game that runs from there:
# both executables, the assets, the desktop entry and the icons in their
# folders, and the installed game reads its own assets, not the source tree's,
# when started from elsewhere without --assets or $LONGSHOT_ASSETS.
# Usage: bash install.sh <folder of the executables> <source folder> <build folder>
set -u
src=$2 build=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/longshot-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { echo "cmake --install failed:"; cat "$work/install.log"; exit 1; }

for f in bin/longshot bin/longshot-tool; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as an executable"
done
diff -r "$src/assets" "$prefix/share/longshot/assets" >/dev/null || fail "the installed assets differ from the source tree's"

desktop=$prefix/share/applications/longshot.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Name=Longshot' 'Exec=longshot' 'Icon=longshot'; do
  grep -qxF "$line" "$desktop" 2>/dev/null || fail "longshot.desktop lacks '$line'"
done
grep -qE '^Categories=(.*;)?Game;' "$desktop" 2>/dev/null || fail "longshot.desktop is not in the Game category"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/longshot.png
  # The PNG header's width and height, big-endian at bytes 16 to 23.
  got=$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$got" = "${size}x${size}" ] || fail "icon for ${size}x${size} is '${got:-missing}'"
done

# Runs from a folder outside the source tree with the assets variable unset:
# the log names the folder the game reads, which must be the installed one.
# Where a private mount namespace is allowed, the source tree's assets are
# also hidden under an empty folder for these runs.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
installed=$prefix/share/longshot/assets
hide=()
if unshare -m --propagation private mount -t tmpfs none "$src/assets" 2>/dev/null; then
  hide=(unshare -m --propagation private sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' sh "$src/assets")
fi
run() {  # label, then arguments
  local label=$1
  shift
  "${hide[@]}" env -u LONGSHOT_ASSETS SDL_AUDIODRIVER=dummy "$@" >"$work/$label.out" 2>"$work/$label.err"
}
run game "$prefix/bin/longshot" --headless --frames 5 --data-dir "$work/data" --verbose \
  || fail "the installed game failed: $(head -c 600 "$work/game.err")"
grep -qxF "[Log] assets folder: $installed (installed)" "$work/game.out" \
  || fail "the installed game does not read its own assets: $(grep 'assets folder' "$work/game.out")"
[ ! -s "$work/game.err" ] || fail "the installed game logged errors: $(head -c 600 "$work/game.err")"
[ -d "$work/data" ] || fail "the installed game made no data folder"

run tool "$prefix/bin/longshot-tool" stages validate \
  || fail "the installed tool cannot check the installed stage list: $(head -c 300 "$work/tool.err")"

# $LONGSHOT_ASSETS still wins over the installed folder.
cp -r "$installed" "$work/other-assets"
env LONGSHOT_ASSETS="$work/other-assets" SDL_AUDIODRIVER=dummy "$prefix/bin/longshot" --headless --frames 1 \
  --data-dir "$work/data" --verbose >"$work/env.out" 2>&1 || fail "run with \$LONGSHOT_ASSETS failed"
grep -qxF "[Log] assets folder: $work/other-assets (\$LONGSHOT_ASSETS)" "$work/env.out" \
  || fail "\$LONGSHOT_ASSETS is not used: $(grep 'assets folder' "$work/env.out")"

if [ "$failures" -ne 0 ]; then echo "install: $failures failure(s)"; exit 1; fi
echo "install: ok"
