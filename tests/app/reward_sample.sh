#!/usr/bin/env bash
# The reward popups played through the automation driver, headless, in their
# sample scene: the road walks a first win's step and gives its coins; the
# roulette, skipped three times, spends the keys and shows the reward cards.
# The road's map button goes back to the map behind the loading overlay.
# Usage: bash reward_sample.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/reward_sample.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/sample.txt" <<'SCRIPT'
wait-node btn_sample_road
tap btn_sample_road
wait-node Popup_Game_Map/btn_main 5
record game
tap Popup_Game_Map/btn_main
wait-gone Popup_Game_Map 2
wait-gone img_loading 5
tap btn_sample_roulette
wait-node btn_skip 5
tap btn_skip
wait-node btn_skip 5
tap btn_skip
wait-node btn_skip 5
tap btn_skip
wait-node Popup_Game_Reward 2
record game
wait-node Popup_Game_Reward/btn_main 5
tap Popup_Game_Reward/btn_main
wait-gone Popup_Game_Reward 2
tap btn_close
wait-gone Popup_Roulette 2
quit
SCRIPT

SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --headless --platform dev --scene RewardSample \
  --script "$work/sample.txt" >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -ne 0 ] || grep -q '^error' "$work/out"; then
  echo "FAIL: the sample script ended with status $status"
  cat "$work/out" "$work/err"
  exit 1
fi
# First record: one step, the first reward point's coins; second: the keys spent.
first=$(grep '"game_gift"' "$work/out" | sed -n 1p)
second=$(grep '"game_gift"' "$work/out" | sed -n 2p)
case "$first" in *'"game_gift":[0]'*) ;; *) echo "FAIL: the road took no step: $first"; exit 1 ;; esac
case "$first" in *'"coin":100,'*) ;; *) echo "FAIL: the first reward point gave no coins: $first"; exit 1 ;; esac
case "$second" in *'"key":0,'*) ;; *) echo "FAIL: the roulette kept the keys: $second"; exit 1 ;; esac
echo "reward_sample: ok"
