#!/usr/bin/env bash
# The balance bot plays the first ten stages through the game's own input step;
# every play decides in time (the bot's exit status) and every stage reaches at
# least one star with perfect aim.
# Usage: bash bot.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
work=$(mktemp -d "$build/bot.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" timeout 300 "$bin/longshot" --headless --bot --stages 1-10 \
  --report "$work/report.csv" 2>"$work/stderr"; then
  echo "FAIL: the bot run failed"; tail -20 "$work/stderr"; exit 1
fi
rows=$(tail -n +2 "$work/report.csv" | wc -l)
if [ "$rows" -ne 10 ]; then echo "FAIL: $rows stages in the report"; cat "$work/report.csv"; exit 1; fi
bad=$(awk -F, 'NR > 1 && $7 < 1 { print $1 }' "$work/report.csv")
if [ -n "$bad" ]; then echo "FAIL: no star with perfect aim on stage(s) $bad"; cat "$work/report.csv"; exit 1; fi
grep -q '^| stage |' "$work/report.csv.md" || { echo "FAIL: no Markdown table"; exit 1; }
echo "ok"
