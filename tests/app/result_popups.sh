#!/usr/bin/env bash
# The popups around a play, through the real program: a stage popup from the
# map starts stage 1; its bullets run out below the goal, the second chance
# gives three more once, the win then records two stars and 220 coins and the
# success popup leads to the reward road and its map button back to the map; stage 2 lost takes a life and stamps the
# refill time, and the fail popup's home button returns to the map.
# Usage: bash result_popups.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/result_popups.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/play.txt" <<'SCRIPT'
wait-node cell_01
tap cell_01
wait-node Popup_Stage/btn_play 5
wait 0.6
tap Popup_Stage/btn_play
wait-gone img_loading 5
wait 3
play-end 42
wait-node Popup_Game_Chance/btn_add 3
wait 0.6
tap Popup_Game_Chance/btn_add
wait-gone Popup_Game_Chance 2
text txt_game_bullet
play-end 42
wait-node Popup_Game_Result 3
active Popup_Game_Chance
wait-text Popup_Game_Result/txt_coin 220 3
record game
wait-node Popup_Game_Map/btn_main 10
tap Popup_Game_Map/btn_main
wait-node obj_ui_main 5
wait-gone img_loading 5
wait 2
tap cell_02
wait-node Popup_Stage/btn_play 5
wait 0.6
tap Popup_Stage/btn_play
wait-gone img_loading 5
wait 3
play-end 0
wait-node Popup_Game_Chance/btn_play 3
wait 0.6
tap Popup_Game_Chance/btn_play
wait-node Popup_Game_Fail/btn_main 3
active Popup_Game_Fail/btn_retry
record game
wait 0.6
tap Popup_Game_Fail/btn_main
wait-node obj_ui_main 5
quit
SCRIPT

out=$(SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 90 "$bin/longshot" --headless --scene 01.MainScene --ad-seconds 0 \
  --script "$work/play.txt" 2>"$work/stderr")
status=$?
if [ $status -ne 0 ]; then
  echo "FAIL: the script ended with status $status"
  echo "$out" | tail -5
  tail -20 "$work/stderr"
  exit 1
fi
echo "$out" | python3 -c '
import json, sys
lines = sys.stdin.read().splitlines()
records = [json.loads(l[3:]) for l in lines if l.startswith("ok {")]
texts = [l for l in lines if l.startswith("ok \"")]
bools = [l for l in lines if l in ("ok true", "ok false", "ok absent")]
problems = []
if texts != ["ok \"3\""]: problems.append("bullets after the second chance: %r" % texts)
if bools != ["ok absent", "ok true"]: problems.append("popup states: %r" % bools)
won, lost = records
if won["coin"] != 220: problems.append("coins after the win: %r" % won["coin"])
if [(c["m_stage"], c["m_star"]) for c in won["clear_Datas"]] != [(1, 2)]: problems.append("clears: %r" % won["clear_Datas"])
if lost["life"] != 4: problems.append("lives after the loss: %r" % lost["life"])
if not lost["life_date_time"]: problems.append("no refill time stamp after the loss")
if problems:
    print("FAIL: " + "; ".join(problems)); sys.exit(1)
' || { tail -20 "$work/stderr"; exit 1; }
echo "result_popups: ok"
