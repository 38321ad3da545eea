#!/usr/bin/env bash
# The dialog sample played through the automation driver, headless: the back key
# answers a two-button alert with cancel and a one-button alert with OK; the
# Korean consent form ignores the back key and closes once both switches are on;
# toasts and the indicator come and go without a logged error.
# Usage: bash dialog_sample.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/dialog_sample.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/sample.txt" <<'SCRIPT'
wait-node btn_alert
tap btn_alert
wait-node AlertPopup
wait 0.5
back
wait-gone AlertPopup 2
wait-text txt_result "Alert: Cancel" 1
tap btn_alert_one
wait-node AlertPopup
wait 0.5
back
wait-gone AlertPopup 2
wait-text txt_result "Alert: OK" 1
tap btn_agree_norm
wait-node AgreePopup
back
frames 2
active AgreePopup
tap ServicesUI/AgreeBtn
active AgreePopup
tap PrivacyUI/AgreeBtn
wait-gone AgreePopup 1
wait-text txt_result "Consent given" 1
tap btn_toasts
wait-node ToastPopup
back
tap btn_indicator
wait-node IndicatorSpinner
wait-gone IndicatorSpinner 3
wait-gone ToastPopup 10
quit
SCRIPT

SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 60 "$bin/longshot" --headless --scene DialogSample \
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
[ "$(grep -c '^ok true$' "$work/out")" -eq 2 ] || { echo "FAIL: the consent popup did not stay open"; cat "$work/out"; exit 1; }
echo "dialog sample: ok"
