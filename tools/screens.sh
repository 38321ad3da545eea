#!/usr/bin/env bash
# Regenerates the screen gallery in docs/screens/ from the driver scripts in
# tools/screens/: every script runs in a real (offscreen) window at 720x1280,
# and again at a wide 1440x1920 whose shots are halved into docs/screens/wide/.
# Each run gets a fresh data folder and the same seed.
#
#   tools/screens.sh [BUILD_DIR]          every script (BUILD_DIR defaults to build)
#   SCREENS="main play" tools/screens.sh  only those scripts
#   KEEP=1 tools/screens.sh               keeps the runs' folders
#
# A script's first line may hold `# args: ...`, the options of its run (its
# scene and the like); a line `# after: NAME` starts the run on a copy of the
# data folder NAME's run left (its progress), once NAME is done, and a line
# `# game: {JSON}` then sets those keys of its game record (longshot-tool
# decodes and encodes it). `@CX@` and
# `@CY@` in a script stand for the centre of the window in pixels. Any failing run makes the whole command fail, naming
# the script and showing the end of its log; the shots of the runs that did
# succeed are still copied.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin=$build/src/app/longshot
scripts=$root/tools/screens
out=$root/docs/screens
jobs=${JOBS:-2}
[ -x "$bin" ] || { echo "screens: no game executable at $bin (build first: tools/build.sh)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/screens.XXXXXX")
# KEEP=1 leaves the runs' folders (shots, answers, logs) for a look at a failure.
if [ -n "${KEEP:-}" ]; then trap 'echo "screens: runs kept in $work" >&2' EXIT; else trap 'rm -rf "$work"' EXIT; fi
mkdir -p "$out/wide"

all_names=$(cd "$scripts" && for f in ./*.txt; do f=${f#./}; echo "${f%.txt}"; done)
if [ -n "${SCREENS:-}" ]; then
  names=$SCREENS
else
  names=$all_names
fi

# One run: NAME SIZE. Writes its shots to $work/NAME.SIZE/ and its log beside.
run_one() {
  local name=$1 size=$2
  local dir=$work/$name.$size w=${2%x*} h=${2#*x}
  mkdir -p "$dir"
  local args after
  args=$(sed -n '1s/^# args://p' "$scripts/$name.txt")
  after=$(sed -n 's/^# after: *//p' "$scripts/$name.txt")
  if [ -n "$after" ]; then
    if [ "$(cat "$work/$after.$size/status" 2>/dev/null)" != 0 ]; then
      echo "the run it comes after ($after) failed" >"$dir/log.txt"
      echo 1 >"$dir/status"
      return
    fi
    cp -r "$work/$after.$size/data" "$dir/data"
    local game
    game=$(sed -n 's/^# game: *//p' "$scripts/$name.txt")
    if [ -n "$game" ]; then
      if ! "$build/src/app/longshot-tool" save decode "$dir/data/Game.dat" |
        python3 -c 'import json, sys; g = json.load(sys.stdin); g.update(json.loads(sys.argv[1])); json.dump(g, open(sys.argv[2], "w"))' \
          "$game" "$dir/game.json" >>"$dir/log.txt" 2>&1 ||
        ! "$build/src/app/longshot-tool" save encode game "$dir/game.json" "$dir/data/Game.dat" >>"$dir/log.txt" 2>&1; then
        echo "the game record could not be set from: $game" >>"$dir/log.txt"
        echo 1 >"$dir/status"
        return
      fi
    fi
  else
    mkdir -p "$dir/data"
  fi
  sed -e "s/@CX@/$((w / 2))/g" -e "s/@CY@/$((h / 2))/g" "$scripts/$name.txt" >"$dir/script.txt"
  # shellcheck disable=SC2086  # the args line is a list of words
  (cd "$dir" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 300 "$bin" --size "$size" --seed 7 \
    --data-dir "$dir/data" $args --script "$dir/script.txt" >"$dir/answers.txt" 2>"$dir/log.txt")
  echo $? >"$dir/status"
}

for name in $names; do
  [ -f "$scripts/$name.txt" ] || { echo "screens: no script $scripts/$name.txt" >&2; exit 1; }
done
# First the scripts that start afresh, then those that go on from another's data.
for phase in first after; do
  running=0
  for name in $names; do
    if grep -q '^# after:' "$scripts/$name.txt"; then [ $phase = after ] || continue; else [ $phase = first ] || continue; fi
    for size in 720x1280 1440x1920; do
      run_one "$name" "$size" &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
    done
  done
  wait
done

failed=""
for name in $names; do
  for size in 720x1280 1440x1920; do
    dir=$work/$name.$size
    status=$(cat "$dir/status" 2>/dev/null || echo "?")
    if [ "$status" != 0 ]; then
      failed="$failed $name@$size"
      echo "screens: $name at $size failed (exit $status):" >&2
      tail -n 15 "$dir/log.txt" >&2
      continue
    fi
    for png in "$dir"/*.png; do
      [ -e "$png" ] || continue
      if [ "$size" = 720x1280 ]; then
        echo "--same-size $png $out/$(basename "$png")"
      else
        echo "$png $out/wide/$(basename "$png")"
      fi
    done >>"$work/shots.txt"
  done
done
# The shots as committed: RGB, the wide ones halved.
if [ -s "$work/shots.txt" ]; then
  xargs -P "$jobs" -L 1 python3 "$scripts/shrink.py" <"$work/shots.txt" || failed="$failed (packing the shots)"
fi
# The index: each script's own description, then its shots, narrow and wide.
{
  echo "# Screen gallery"
  echo
  echo "The game's screens as a player sees them, at 720 × 1280 and (halved) in a wide"
  echo "1440 × 1920 window. Made by \`tools/screens.sh\` from the driver scripts in"
  echo "\`tools/screens/\` (fresh data, \`--seed 7\`, SDL's offscreen window); run it again"
  echo "after changing a screen and look at the pictures before committing them."
  for name in $all_names; do
    echo
    echo "## $name"
    echo
    sed -n '/^# args:/d; /^# after:/d; /^# game:/d; /^# Opened first/,$d; /^#/!q; s/^# \{0,1\}//p' "$scripts/$name.txt"
    echo
    sed -n 's/^screenshot \(.*\)$/\1/p' "$scripts/$name.txt" | while read -r shot; do
      [ -e "$out/$shot" ] || continue
      echo "<a href=\"$shot\"><img src=\"$shot\" width=\"180\" alt=\"$shot\"></a>"
      [ -e "$out/wide/$shot" ] && echo "<a href=\"wide/$shot\"><img src=\"wide/$shot\" width=\"135\" alt=\"wide $shot\"></a>"
    done
  done
} >"$out/README.md"

if [ -n "$failed" ]; then
  echo "screens: FAILED:$failed" >&2
  exit 1
fi
shots=("$out"/*.png)
echo "screens: ${#shots[@]} shots in $out"
