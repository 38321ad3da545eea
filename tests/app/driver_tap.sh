#!/usr/bin/env bash
# The automation driver taps the demo's Spin button, whose handler relabels it;
# the same script passes headless, with SDL's offscreen window and in a window
# under Xvfb, and a windowed run writes a screenshot. A drag scrolls a scroll
# view.
# Usage: bash driver_tap.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.bash"
work=$(mktemp -d "$build/driver_tap.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >"$work/tap.txt" <<'SCRIPT'
# The stage spins at first, so the button offers to stop it.
wait-node btn_spin
text btn_spin
active Canvas/btn_spin
tap btn_spin
wait-text btn_spin Spin 2
tap btn_spin
text btn_spin
scene
quit
SCRIPT
expected='ok
ok "Stop"
ok true
ok
ok
ok
ok "Stop"
ok Demo
ok'

run() { # label, extra arguments...
  local label=$1; shift
  SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --scene Demo --script "$work/tap.txt" "$@" \
    >"$work/$label.out" 2>"$work/$label.err"
  local rc=$?
  [ $rc -eq 0 ] || fail "$label: exit $rc: $(head -c 400 "$work/$label.err")"
  [ "$(cat "$work/$label.out")" = "$expected" ] || fail "$label: answers were:
$(cat "$work/$label.out")"
}

run headless --headless

# A drag scrolls the smoke scene's scroll view: its content follows the pointer.
printf 'frames 2\npos img_inside\ndrag 270 100 270 180 0.3\nup\npos img_inside\n' >"$work/drag.txt"
XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --headless --size 360x640 --scene RenderSmoke \
  --script "$work/drag.txt" >"$work/drag.out" 2>"$work/drag.err" || fail "drag: exit $?: $(cat "$work/drag.err")"
read -r _ _ before _ < <(sed -n 2p "$work/drag.out")
read -r _ _ after _ < <(sed -n 5p "$work/drag.out")
awk -v a="${before:-0}" -v b="${after:-0}" 'BEGIN { exit !(b - a > 50) }' ||
  fail "drag moved the content from y ${before:-?} to ${after:-?}: $(cat "$work/drag.out")"
SDL_VIDEODRIVER=offscreen run offscreen --size 360x640
if start_xvfb 720x1280; then
  run windowed --size 360x640
  printf 'frames 2\nscreenshot %s\n' "$work/shot.png" >"$work/shot.txt"
  SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --scene Demo --size 360x640 \
    --script "$work/shot.txt" >"$work/shot.out" 2>"$work/shot.err" || fail "screenshot run: $(cat "$work/shot.err")"
  [ "$(head -c 4 "$work/shot.png" 2>/dev/null | od -An -c | tr -d ' ')" = '211PNG' ] || fail "no PNG written"
  stop_xvfb
else
  fail "Xvfb did not start"
fi

[ $failures -eq 0 ] && echo "driver tap: ok (headless, offscreen and windowed)"
exit $((failures > 0))
