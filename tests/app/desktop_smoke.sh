#!/usr/bin/env bash
# Renders the smoke scene for real, in a window under Xvfb and with SDL's
# offscreen driver, and checks the pixels of a screenshot of each.
set -euo pipefail
bin=$1 src=$2 build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.bash"
work=$(mktemp -d "$build/desktop_smoke.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT

run() {  # label, then environment assignments
  local label=$1
  shift
  env "$@" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" \
    "$bin/longshot" --scene RenderSmoke --size 360x640 --frames 5 --screenshot "$work/$label.png" \
    >"$work/$label.log" 2>&1 || { echo "longshot ($label) failed:"; cat "$work/$label.log"; exit 1; }
  [ -s "$work/$label.png" ] || { echo "no screenshot from the $label run"; cat "$work/$label.log"; exit 1; }
}

start_xvfb 720x1280
run x11 DISPLAY="$DISPLAY"
stop_xvfb
run offscreen -u DISPLAY SDL_VIDEODRIVER=offscreen
python3 "$here/smoke_pixels.py" "$work/x11.png" "$work/offscreen.png"
