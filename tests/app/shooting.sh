#!/usr/bin/env bash
# A scripted sniper shot on stage 1, entered through the start-up chain and the
# stage popup: the touch raises the gun into the scope,
# holding the finger right of and then below the touch-down point turns the
# view onto the ring, the release fires; the bullet camera shows the flight,
# the ring's points reach the score, and play comes back for the next shot.
# A touch that begins on the gun button raises nothing and spends nothing.
# Usage: bash shooting.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/shooting.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/play.txt" <<'SCRIPT'
wait-scene 01.MainScene 60
wait-node cell_01
wait 1
tap cell_01
wait-node Popup_Stage/btn_play 5
wait 0.6
tap Popup_Stage/btn_play
wait-gone img_loading 5
wait 2.5
text txt_game_stat_score
down 360 640
wait 0.6
active obj_scope
move 560 640
wait 1.27
move 360 740
wait 0.13
move 360 640
up
frames 2
active Bullet_Camera
text txt_game_bullet
wait 1.5
text txt_game_stat_score
wait 4
active Bullet_Camera
active obj_scope
active obj_game_cross
quit
SCRIPT
expected='ok
ok
ok
ok
ok
ok
ok
ok
ok
ok "<color=#FFE123>0</color>/50"
ok
ok
ok true
ok
ok
ok
ok
ok
ok
ok
ok true
ok "2"
ok
ok "<color=#FFE123>40</color>/50"
ok
ok false
ok false
ok true
ok'

out=$(SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --headless --country US \
  --size 720x1280 --script "$work/play.txt" 2>"$work/stderr")
if [ "$out" != "$expected" ]; then
  echo "FAIL: unexpected answers"
  diff <(echo "$expected") <(echo "$out")
  tail -20 "$work/stderr"
  exit 1
fi
# The gun button's place on this screen, then a touch there.
run_script() {
  SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data2" timeout 60 "$bin/longshot" --headless --country US \
    --size 720x1280 --script "$1" 2>>"$work/stderr"
}
start='wait-scene 01.MainScene 60
wait-node cell_01
wait 1
tap cell_01
wait-node Popup_Stage/btn_play 5
wait 0.6
tap Popup_Stage/btn_play
wait-gone img_loading 5
wait 2.5'
printf '%s\npos btn_game_gun\nquit\n' "$start" >"$work/pos.txt"
read -r _ x y _ < <(run_script "$work/pos.txt" | tail -2 | head -1)
printf '%s\ndown %s %s\nwait 0.6\nactive obj_scope\nup\nwait 0.5\ntext txt_game_bullet\nquit\n' "$start" "$x" "$y" \
  >"$work/button.txt"
out=$(run_script "$work/button.txt" | tail -5 | head -4 | tr '\n' ' ')
if [ "$out" != 'ok false ok ok ok "3" ' ]; then
  echo "FAIL: a touch on the gun button at $x $y: $out"
  tail -20 "$work/stderr"
  exit 1
fi
echo "shooting: ok"
