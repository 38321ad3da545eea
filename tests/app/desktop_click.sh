#!/usr/bin/env bash
# Clicks the smoke scene's button with xdotool under Xvfb; the button reports
# the click on stdout and ends the run.
set -euo pipefail
bin=$1 src=$2 build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.bash"
work=$(mktemp -d "$build/desktop_click.XXXXXX")
game=""
cleanup() {
  if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then kill "$game"; wait "$game" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb 720x1280
SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" \
  "$bin/longshot" --scene RenderSmoke --size 360x640 --frames 3000 >"$work/out.log" 2>&1 &
game=$!

window=""
for i in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Longshot$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || { echo "longshot ended before its window showed:"; cat "$work/out.log"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no Longshot window appeared"; cat "$work/out.log"; exit 1; }
sleep 0.3  # a few frames, so the UI is laid out under the pointer

# The button "Click" is at (280, 70) from the window's top left.
xdotool mousemove --window "$window" 280 70
sleep 0.2
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1

for i in $(seq 1 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
  echo "longshot still running 5 s after the click"
  cat "$work/out.log"
  exit 1
fi
wait "$game" || { echo "longshot failed:"; cat "$work/out.log"; exit 1; }
game=""
grep -q "smoke: button clicked" "$work/out.log" || { echo "the button did not receive the click:"; cat "$work/out.log"; exit 1; }
echo "desktop click: the button received the click"
