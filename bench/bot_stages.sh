#!/usr/bin/env bash
# The balance bot through all 100 stages with perfect aim (no noisy plays),
# headless on the virtual clock, pinned to one core. Prints the wall and CPU
# seconds of the run and the report's summary (wall time counts what else the
# machine runs; CPU time is the figure to compare).
# Budget: 100 stages with perfect aim <= 60 s on one core.
#   bash bench/bot_stages.sh [build folder] [core]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
core=${2:-0}
bin=$build/src/app/longshot
[ -x "$bin" ] || { echo "bot_stages: no $bin (build first)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/bot_stages.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s.%N)
SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" /usr/bin/time -f '%U %S' -o "$work/cpu" \
  taskset -c "$core" "$bin" --headless --bot --stages 1-100 --noisy-runs 0 --report "$work/report.csv" 2>"$work/stderr" ||
  { echo "bot_stages: the bot run failed" >&2; tail -5 "$work/stderr" >&2; exit 1; }
end=$(date +%s.%N)
read -r user sys <"$work/cpu"
awk -v wall="$(echo "$end - $start" | bc)" -v user="$user" -v sys="$sys" -F, '
  NR > 1 { n++; p += $7; s += $9; if ($7 == 3) full++ }
  END {
    printf "bot_stages: %d stages with perfect aim in %.1f s wall, %.1f s CPU on one core\n", n, wall, user + sys
    printf "bot_stages: %.2f stars a stage (3 on %d stages), %.1f shots a stage\n", p / n, full, s / n
  }' "$work/report.csv"
