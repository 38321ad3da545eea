#!/usr/bin/env bash
# The back key on the main screen, headless through the driver: with no popup
# open it asks whether to quit (the back key again answers no), a popup takes
# the key before the question does, and OK on the question ends the run.
# Usage: bash back_key.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/back_key.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/back.txt" <<'SCRIPT'
wait-scene 01.MainScene 60
wait-node cell_01 10
wait 3
back
wait 1
active OKBtn
back
wait 1
active OKBtn
tap cell_01
wait-node Popup_Stage/btn_play 5
wait 0.5
back
wait 1
active Popup_Stage
active OKBtn
back
wait 1
tap OKBtn
wait 3
quit 9
SCRIPT
expected='ok
ok
ok
ok
ok
ok true
ok
ok
ok absent
ok
ok
ok
ok
ok
ok absent
ok absent
ok
ok'

out=$(SDL_AUDIODRIVER=dummy timeout 120 "$bin/longshot" --headless --scene 01.MainScene --country US --data-dir "$work/data" \
  --script "$work/back.txt" 2>"$work/err.txt")
status=$?
failures=0
# OK on the question quits before the script's own `quit 9`.
if [ $status -ne 0 ]; then echo "FAIL: exit status $status"; tail -20 "$work/err.txt"; failures=1; fi
if [ "$out" != "$expected" ]; then
  echo "FAIL: answers differ"; diff <(echo "$expected") <(echo "$out"); failures=1
fi
[ $failures -eq 0 ] && echo "back key: ok"
exit $failures
