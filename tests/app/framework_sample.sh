#!/usr/bin/env bash
# The framework sample played through the automation driver, headless: open its
# popup, stack a second one on top, and close them top first with the back key;
# the back key also cancels an open load dialog.
# Usage: bash framework_sample.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/framework_sample.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/sample.txt" <<'SCRIPT'
wait-node btn_open
tap btn_open
wait-node SamplePopup
wait 0.5
tap SamplePopup/btn_more
wait-node SamplePopup2
wait 0.5
back
wait-gone SamplePopup2 2
active SamplePopup
back
wait-gone SamplePopup 2
tap btn_load
wait-node FileBrowser
back
wait-gone FileBrowser 2
wait-text txt_result Cancelled 2
quit
SCRIPT

SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --headless --scene FrameworkSample \
  --script "$work/sample.txt" >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -ne 0 ] || grep -q '^error' "$work/out"; then
  echo "FAIL: the sample script ended with status $status"
  cat "$work/out" "$work/err"
  exit 1
fi
if grep -q '\[Error\]' "$work/err"; then
  echo "FAIL: errors were logged"
  cat "$work/err"
  exit 1
fi
grep -q '^ok true$' "$work/out" || { echo "FAIL: the lower popup was not left open"; cat "$work/out"; exit 1; }
echo "framework sample: ok"
