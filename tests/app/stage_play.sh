#!/usr/bin/env bash
# From the main scene a tap on the stage 1 cell opens its stage popup, whose
# play button starts a play: the game panel
# opens behind the loading overlay, stage 1's map and target are laid out, the
# camera glides in and the crosshair comes on; the record keeps its lives.
# Usage: bash stage_play.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/stage_play.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/play.txt" <<'SCRIPT'
wait-node cell_01
active obj_ui_game
tap cell_01
wait-node Popup_Stage/btn_play 5
text Popup_Stage/txt_level
active Popup_Stage/obj_lock
wait 0.6
tap Popup_Stage/btn_play
wait-node obj_ui_game 5
wait-gone Popup_Stage 2
active obj_ui_main
wait-gone img_loading 5
active map_0
active obj_000
text txt_game_bullet
text txt_game_stat_score
wait-node obj_game_cross 3
active obj_game_shotgun
quit
SCRIPT
expected='ok
ok false
ok
ok
ok "1"
ok true
ok
ok
ok
ok
ok false
ok
ok true
ok true
ok "3"
ok "<color=#FFE123>0</color>/50"
ok
ok false
ok'

out=$(SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --headless --scene 01.MainScene \
  --script "$work/play.txt" 2>"$work/stderr")
if [ "$out" != "$expected" ]; then
  echo "FAIL: unexpected answers"
  diff <(echo "$expected") <(echo "$out")
  tail -20 "$work/stderr"
  exit 1
fi
echo "stage_play: ok"
