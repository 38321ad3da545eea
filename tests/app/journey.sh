#!/usr/bin/env bash
# The player's journey through the real program, headless and then in a window
# under Xvfb: a first launch on a fresh data folder answers the consent, wins
# stage 1 by aiming, walks the success popup and the reward road, loses stage 2
# into the sky (a life taken, the countdown shown), gets the life back half an
# hour later, opens the gun book, mutes the music and quits through the settings
# and their alert. A second launch on the same data asks no consent and finds
# everything kept; it equips a second shotgun (given to the record between the
# launches: the road has not yet handed out the pieces for one) and quits the
# same way; a third launch finds the gun and the mute kept, and the save files,
# decoded by the tool, agree. Nothing is logged as an error on the way.
# Usage: bash journey.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.bash"
work=$(mktemp -d "$build/journey.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT
failures=0

journey() {  # label, then the game's display options
  local label=$1 data="$work/$1/data" state="$work/$1/state.json"
  shift
  mkdir -p "$work/$label"
  launch() {
    SDL_AUDIODRIVER=dummy timeout 300 python3 "$here/journey_steps.py" "$1" "$state" -- \
      "$bin/longshot" "${@:2}" --country KR --data-dir "$data" --size 720x1280 --ad-seconds 0 \
      --script - 2>>"$work/$label/stderr"
  }
  launch first "$@" || return 1
  # A second shotgun, owned: the twenty pieces the road would have handed out.
  "$bin/longshot-tool" save decode "$data/Game.dat" | python3 -c '
import json, sys
g = json.load(sys.stdin)
g["gun_Datas"].append({"eGun": 1, "m_num": 1, "piese": 20, "islock": False})
json.dump(g, open(sys.argv[1], "w"))' "$work/$label/game.json" &&
    "$bin/longshot-tool" save encode game "$work/$label/game.json" "$data/Game.dat" || return 1
  python3 - "$state" "$work/$label/game.json" <<'PY' || return 1
import json, sys
state = json.load(open(sys.argv[1]))
state["game"] = json.load(open(sys.argv[2]))
json.dump(state, open(sys.argv[1], "w"))
PY
  launch second "$@" || return 1
  launch third "$@" || return 1
  # What the last launch found is what the files hold.
  python3 - "$state" "$bin/longshot-tool" "$data" <<'PY'
import json, subprocess, sys
state = json.load(open(sys.argv[1]))
problems = []
for which, name in (("player", "Player.dat"), ("game", "Game.dat")):
    stored = json.loads(subprocess.run([sys.argv[2], "save", "decode", sys.argv[3] + "/" + name],
                                       capture_output=True, text=True, check=True).stdout)
    for key, value in state[which].items():
        if key != "m_play_time" and stored.get(key) != value:
            problems.append("%s %s: stored %r, the game had %r" % (name, key, stored.get(key), value))
game, player = state["game"], state["player"]
if game["my_shotgun"] != 1: problems.append("equipped shotgun %r" % game["my_shotgun"])
if [c["m_stage"] for c in game["clear_Datas"]] != [1]: problems.append("clears %r" % game["clear_Datas"])
if game["life"] != 5: problems.append("lives %r" % game["life"])
if not player["b_Mute_Snd"]: problems.append("the music is not muted")
if problems:
    print("FAIL: " + "; ".join(problems)); sys.exit(1)
PY
}

if ! journey headless --headless; then
  echo "FAIL: the headless journey"; tail -20 "$work/headless/stderr"; failures=$((failures + 1))
fi
# In a window the aim is steered on real time; a sanitizer build draws too
# slowly for that to stand for a player's run, so it plays the headless journey only.
# On fewer than four cores the software renderer shares them with the other
# tests, and frames come too unevenly for aiming on real time.
if grep -q 'LONGSHOT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "journey: the window run is skipped in a sanitizer build"
elif [ "$(nproc)" -lt 4 ]; then
  echo "journey: the window run is skipped on fewer than four cores"
elif start_xvfb 720x1280; then
  if ! journey window; then
    echo "FAIL: the journey in a window"; tail -20 "$work/window/stderr"; failures=$((failures + 1))
  fi
  stop_xvfb
else
  failures=$((failures + 1))
fi
[ "$failures" = 0 ] && echo "journey: ok"
exit $((failures > 0))
