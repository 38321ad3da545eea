#!/usr/bin/env bash
# A first launch as the product starts: the start-up chain from 00.InitScene with
# the country "KR", whose consent popup is answered by tapping both toggles; the
# chain then reaches 01.MainScene, and the analytics stand-in has recorded
# "AppLaunch" with the device id the plug-in stand-in handed out. A second launch
# on the same data shows no consent popup.
# Headless runs have the stand-ins answer by the next frame; the waits' limits
# stay generous for slow machines.
# Usage: bash startup_launch.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/startup_launch.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >"$work/first.txt" <<'SCRIPT'
wait-node AgreePopup 600
tap ServicesUI/AgreeBtn
tap PrivacyUI/AgreeBtn
wait-scene 01.MainScene 600
# Time for the analytics stand-in to write its line.
wait 5
scene
quit
SCRIPT
timeout 300 "$bin/longshot" --headless --country KR --data-dir "$work/data" --script "$work/first.txt" \
  >"$work/out1" 2>"$work/err1"
rc=$?
[ "$rc" = 0 ] || fail "first launch exited with $rc: $(tail -5 "$work/err1")"
grep -qx 'ok 01.MainScene' "$work/out1" || fail "first launch did not reach the main scene: $(cat "$work/out1")"

device_id=$(cat "$work/data/DeviceID.txt" 2>/dev/null)
[ -n "$device_id" ] || fail "the plug-in stand-in kept no device id"
if ! grep -q '"event":"AppLaunch"' "$work/data/analytics.jsonl" 2>/dev/null; then
  fail "analytics.jsonl has no AppLaunch: $(cat "$work/data/analytics.jsonl" 2>/dev/null)"
elif ! grep '"event":"AppLaunch"' "$work/data/analytics.jsonl" | grep -q -- "$device_id"; then
  fail "AppLaunch does not carry the device id $device_id: $(grep AppLaunch "$work/data/analytics.jsonl")"
fi

# Consent is remembered: the second launch goes straight through.
cat >"$work/second.txt" <<'SCRIPT'
wait-scene 01.MainScene 600
active AgreePopup
quit
SCRIPT
timeout 300 "$bin/longshot" --headless --country KR --data-dir "$work/data" --script "$work/second.txt" \
  >"$work/out2" 2>"$work/err2"
grep -qx 'ok absent' "$work/out2" || fail "second launch: $(cat "$work/out2")"

[ "$failures" = 0 ] && echo "startup_launch: ok"
exit $((failures > 0))
