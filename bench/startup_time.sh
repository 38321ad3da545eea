#!/usr/bin/env bash
# Start-up time of a windowed run under Xvfb, from the process start to the main
# scene accepting input (01.MainScene active and its fade-in responder gone), on
# the real clock, fresh data folder, country "US" (no consent popup). Prints the
# median of RUNS launches, the waits the chain prescribes, our own work (the
# rest) split by step from the --verbose step lines, and the resident memory at
# the main scene. Budget: our own work <= 150 ms, memory <= 150 MB.
#   bash bench/startup_time.sh [build folder] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-3}
bin=$build/src/app/longshot
[ -x "$bin" ] || { echo "startup_time: no $bin (build first)" >&2; exit 2; }
source "$here/../tests/app/xvfb.bash"
work=$(mktemp -d "${TMPDIR:-/tmp}/startup_time.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "${SIZE:-720x1280}"

# The waits of the chain with prompt replies and no popup (seconds): init 3 x 0.15,
# splash 0.15 + 2, start 2 x 0.15, set-up 3 x 0.15, agree 2 x 0.15, late set-up
# 2 x 0.15, permission 0.15 + two 0.25 s polls + 0.5, intro 0.15, the fade into
# the main scene 0.15 and the main scene's fade-out 0.15.
prescribed=5.55

one_run() {
  local n=$1 data="$work/data$n"
  local t0 t1 rss pid
  t0=$(date +%s.%N)
  coproc GAME { SDL_AUDIODRIVER=dummy exec "$bin" --size "${SIZE:-720x1280}" --country US --data-dir "$data" --verbose \
                  --script - 2>"$work/err$n"; }
  pid=$GAME_PID
  exec {to}>&"${GAME[1]}" {from}<&"${GAME[0]}"
  echo "wait-scene 01.MainScene 60" >&$to
  # Log lines written before the driver takes the standard output come first.
  line="["
  while [ "${line#\[}" != "$line" ]; do read -r -t 90 line <&$from || break; done
  echo "wait-gone SceneMTouchResponder_ScreenFTouchResponder 10" >&$to
  read -r -t 30 line2 <&$from
  t1=$(date +%s.%N)
  rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
  echo "quit" >&$to
  read -r -t 30 _ <&$from || true
  wait "$pid" || true
  exec {to}>&- {from}<&-
  [ "$line" = ok ] && [ "$line2" = ok ] || { echo "startup_time: run $n: $line / $line2" >&2; tail -5 "$work/err$n" >&2; return 1; }
  echo "$(echo "$t1 - $t0" | bc -l) $rss"
}

: >"$work/runs"
for n in $(seq 1 "$runs"); do one_run "$n" >>"$work/runs"; done
median=$(sort -n "$work/runs" | awk -v n="$runs" 'NR == int((n + 1) / 2) {print $1}')
rss=$(sort -n "$work/runs" | awk -v n="$runs" 'NR == int((n + 1) / 2) {print $2}')
own_ms=$(echo "($median - $prescribed) * 1000" | bc -l | xargs printf '%.0f')
printf 'startup_time: %.3f s to input (median of %d), prescribed waits %.2f s, own work %d ms (budget 150); RSS at the main scene %d MB (budget 150)\n' \
  "$median" "$runs" "$prescribed" "$own_ms" "$rss"
# The steps of the last run: real time against game time at each step.
grep -o 'Start-up: .*' "$work/err$runs" | sed 's/^/  /'
# The same chain headless on the virtual clock (frames of exactly 1/fps): game
# time at the request of the main scene against the waits prescribed up to that
# step (all but the two fades at the end).
printf 'wait-scene 01.MainScene 60\nquit\n' >"$work/headless.txt"
"$bin" --headless --country US --data-dir "$work/headless-data" --verbose --script "$work/headless.txt" \
  >/dev/null 2>"$work/headless-err" || true
grep -o 'Start-up: 01.MainScene at .*' "$work/headless-err" |
  sed 's/.*, \([0-9.]*\) s game/\1/' |
  awk -v p="$prescribed" '{printf "startup_time: headless, 01.MainScene asked for at %.3f s of game time, prescribed %.2f s, own %d ms\n", $1, p - 0.3, ($1 - p + 0.3) * 1000 + 0.5}'
