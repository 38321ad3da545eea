#!/usr/bin/env bash
# The game executable's option checks: what is refused, with which exit status
# and message, and that --help explains the run lengths.
# Usage: bash options.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/options.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
touch "$work/a-file"

# exit status | message fragment | arguments
cases=(
  "1|--data-dir $work/a-file/data: cannot be created|--headless --frames 1 --data-dir $work/a-file/data"
  "1|--data-dir /proc/longshot-data: cannot be created|--headless --frames 1 --data-dir /proc/longshot-data"
  "1|--assets $work/missing: no such folder|--headless --frames 1 --assets $work/missing"
  "2|--screenshot needs a window|--headless --frames 1 --screenshot $work/shot.png"
  "2|--frames 2000000000 is too large (at most 1000000000)|--headless --frames 2000000000"
  "2|--frames 99999999999999999999 is too large|--headless --frames 99999999999999999999"
  "2|--frames needs a whole number >= 0|--headless --frames -1"
  "2|--clock-offset needs a number of seconds|--headless --clock-offset soon"
  "2|--editor opens the editor's scene; leave out --scene|--headless --frames 1 --editor --scene Demo"
  "2|--stage-out needs a value|--headless --frames 1 --editor --stage-out"
  "2|--language needs a language name|--headless --frames 1 --language ko-KR"
  "0||--headless --frames 0 --data-dir $work/data"
  "0||--headless --frames 2 --clock-offset -3600 --data-dir $work/data"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want message args <<<"$c"
  # shellcheck disable=SC2086 # the arguments are words
  XDG_DATA_HOME="$work/xdg" "$bin/longshot" $args >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq "$want" ] || { fail "$args: exit $rc, expected $want ($(head -c 300 "$work/err"))"; continue; }
  [ -z "$message" ] || grep -qF -- "$message" "$work/err" || fail "$args: standard error was: $(cat "$work/err")"
done

# A data folder that exists but cannot be written (root may write anywhere, so
# only when not root).
if [ "$(id -u)" -ne 0 ]; then
  mkdir "$work/locked" && chmod a-w "$work/locked"
  "$bin/longshot" --headless --frames 1 --data-dir "$work/locked" >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 1 ] && grep -q "cannot be written" "$work/err" || fail "read-only data folder: exit $rc, $(cat "$work/err")"
fi

"$bin/longshot" --help >"$work/help" || fail "--help: exit $?"
for phrase in "--frames N" "0: stop before the first frame" "runs until the game quits" "--script FILE" "--clock-offset S" \
  "--screenshot FILE" "not headless"; do
  grep -qF -- "$phrase" "$work/help" || fail "--help does not say '$phrase'"
done

[ $failures -eq 0 ] && echo "options: ${#cases[@]} cases"
exit $((failures > 0))
