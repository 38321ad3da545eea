#!/usr/bin/env bash
# The main scene run headless through the driver: the map opens on its first
# page of five, the page buttons turn pages, the gift panel opens and closes,
# and the real-time ticker counts play time into the player record.
# Usage: bash main_scene.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/main_scene.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/main.txt" <<'SCRIPT'
# Opened first, the main scene hands over to the start-up chain, which opens it again.
wait-scene 01.StartScene 60
wait-scene 01.MainScene 60
wait-node btn_main_stage_next
frames 2
text txt_main_stage
active btn_main_stage_prev
tap btn_main_stage_next
text txt_main_stage
active btn_main_stage_prev
tap btn_main_stage_prev
text txt_main_stage
text txt_life
active txt_life_time
tap obj_main_gift_close
active obj_main_gift_open
tap btn_gift_close
active obj_main_gift_open
wait 3
quit
SCRIPT
expected='ok
ok
ok
ok
ok "1/5"
ok false
ok
ok "2/5"
ok true
ok
ok "1/5"
ok "5"
ok false
ok
ok true
ok
ok false
ok
ok'

out=$(SDL_AUDIODRIVER=dummy timeout 120 "$bin/longshot" --headless --scene 01.MainScene --data-dir "$work/data" \
  --script "$work/main.txt" 2>"$work/err.txt")
status=$?
failures=0
if [ $status -ne 0 ]; then echo "FAIL: exit status $status"; cat "$work/err.txt"; failures=1; fi
if [ "$out" != "$expected" ]; then
  echo "FAIL: answers differ"; diff <(echo "$expected") <(echo "$out"); failures=1
fi
# The ticker saved the play time (at least the 3 s waited).
play=$("$bin/longshot-tool" save decode "$work/data/Player.dat" | python3 -c 'import json,sys; print(int(json.load(sys.stdin)["m_play_time"]))')
if [ "${play:-0}" -lt 3 ]; then echo "FAIL: play time $play"; failures=1; fi
[ $failures -eq 0 ] && echo "main scene: ok"
exit $failures
