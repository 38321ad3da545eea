#!/usr/bin/env bash
# The ads sample scene on the device stand-ins: the banner shows by itself, a
# rewarded test ad counts down, rewards and closes, a full-screen ad closes from
# its close button. With --platform dev nothing loads and the reward button
# stays disabled.
# Usage: bash ads_sample.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/ads_sample.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() { # label, expected answers, script, extra arguments...
  local label=$1 expected=$2 script=$3; shift 3
  printf '%s\n' "$script" >"$work/$label.txt"
  # SDL's offscreen window: real time, as the stand-ins answer in real time.
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" \
    --size 360x640 --scene AdsSample \
    --script "$work/$label.txt" "$@" >"$work/$label.out" 2>"$work/$label.err"
  local rc=$?
  [ $rc -eq 0 ] || fail "$label: exit $rc: $(head -c 400 "$work/$label.err")"
  [ "$(cat "$work/$label.out")" = "$expected" ] || fail "$label: answers were:
$(cat "$work/$label.out")"
}

run device 'ok
ok
ok true
ok
ok
ok
ok
ok
ok
ok
ok
ok' 'wait-text txt_result "Tap a button" 10
wait-node AdsTestBanner 10
active AdsTestBanner
wait 0.6
tap btn_reward
wait-node AdsTestFullscreen 10
wait-text txt_result "Reward: 1 reward" 10
wait-gone AdsTestFullscreen 10
wait 0.6
tap btn_fullscreen
wait-text txt_result "Full-screen ad" 10
quit' --ad-seconds 1

run dev 'ok
ok
ok
ok
ok "Tap a button"
ok absent
ok' 'wait-text txt_result "Tap a button" 10
wait 1
tap btn_reward
frames 5
text txt_result
active AdsTestBanner
quit' --platform dev

[ $failures -eq 0 ] && echo "ads sample: ok (device and dev)"
exit $((failures > 0))
