#!/usr/bin/env bash
# longshot-tool save / csv / stages: round trips, typed output and bad input.
# Called as: bash tool_data.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 src=$2 build=$3
tool="$bin/longshot-tool"
fixtures="$src/tests/game/data/fixtures"
work=$(mktemp -d "${build}/tool-data.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run <expected status> <description> <command...>: output in $work/out and $work/err.
run() {
  local want=$1 what=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    fail "$what: exit $got, wanted $want"
    sed 's/^/    /' "$work/err"
    return 1
  fi
  if [ "$want" -eq 1 ]; then
    local lines
    lines=$(wc -l <"$work/err")
    # One line in the form "FILE: problem".
    if [ "$lines" -ne 1 ] || ! grep -qE '^[^ ]+: .+$' "$work/err"; then
      fail "$what: wanted one error line on stderr, got:"
      sed 's/^/    /' "$work/err"
    fi
  fi
  return 0
}

# json_check <description> <python expression over `d`, the parsed stdout>
json_check() {
  python3 - "$work/out" "$2" <<'EOF' || fail "$1"
import json, sys
d = json.load(open(sys.argv[1]))
ok = eval(sys.argv[2])
if not ok:
    print("    got:", json.dumps(d)[:400])
sys.exit(0 if ok else 1)
EOF
}

default_password=0
if grep -q '^LONGSHOT_SAVE_PASSWORD:STRING=$' "$build/CMakeCache.txt" 2>/dev/null; then default_password=1; fi

# --- save ---------------------------------------------------------------------------
if [ $default_password -eq 1 ]; then
  # Files made outside this program decode to their text, and encode back to the same bytes.
  run 0 "decode reference Game.dat" "$tool" save decode "$fixtures/Game.dat" &&
    { printf '%s\n' "$(cat "$fixtures/game_reference.json")" | cmp -s - "$work/out" || fail "decoded text differs from the reference"; }
  cp "$fixtures/game_reference.json" "$work/ref.json"
  run 0 "encode reference JSON" "$tool" save encode game "$work/ref.json" "$work/ref.dat" &&
    { cmp -s "$work/ref.dat" "$fixtures/Game.dat" || fail "encoded file differs from the reference bytes"; }
fi

cat >"$work/game.json" <<'EOF'
{ "coin": 250, "future_field": {"x": [1, 2]}, "clear_Datas": [{"m_stage": 4, "m_star": 3}],
  "gun_Datas": [{"eGun": 1, "m_num": 2, "piese": 7}] }
EOF
run 0 "encode game --lenient" "$tool" save encode game "$work/game.json" "$work/Game.dat" --lenient
run 0 "decode game" "$tool" save decode "$work/Game.dat"
json_check "with --lenient unknown keys dropped, missing keys defaulted" \
  'list(d) == ["life","coin","clear_Datas","my_sniper","my_shotgun","ads_date_time","life_date_time","gun_Datas","main_gift","game_gift","_Bufs","key","ads_count"] and d["coin"] == 250 and d["life"] == 5 and d["clear_Datas"] == [{"m_stage":4,"m_star":3,"is_crown":False}] and d["gun_Datas"] == [{"eGun":1,"m_num":2,"piese":7,"islock":True}]'
grep -q ' ' "$work/out" && fail "decode output is not compact"

echo '{"m_session": 3, "m_play_time": 12}' >"$work/player.json"
run 0 "encode player" "$tool" save encode player "$work/player.json" "$work/Player.dat"
run 0 "decode --pretty" "$tool" save decode --pretty "$work/Player.dat"
json_check "pretty player record" 'd["m_session"] == 3 and d["m_play_time"] == 12.0 and d["s_install_time"] == ""'
grep -q '^  "m_session": 3,$' "$work/out" || fail "--pretty does not indent"

printf 'not a save file' >"$work/junk.dat"
run 1 "decode a file that is not a save" "$tool" save decode "$work/junk.dat"
grep -q 'junk.dat' "$work/err" || fail "the error does not name the file"
run 1 "decode a missing file" "$tool" save decode "$work/none.dat"
echo '{"coin": 1,' >"$work/bad.json"
run 1 "encode invalid JSON" "$tool" save encode game "$work/bad.json" "$work/x.dat"
echo '{"coin": "many"}' >"$work/kind.json"
run 1 "encode a value of the wrong kind" "$tool" save encode game "$work/kind.json" "$work/x.dat"
grep -q 'coin' "$work/err" || fail "the error does not name the field"
[ -e "$work/x.dat" ] && fail "a rejected encode wrote a file"
# Keys the record lacks would be dropped and a record of the other kind would
# encode as defaults: both refused (naming the key) unless --lenient.
cp "$work/Game.dat" "$work/kept.dat"
echo '{"coin": 9, "clear_Datas": [{"m_stage": 1, "m_stars": 3}]}' >"$work/typo.json"
echo '{"m_session": 3, "m_play_time": 12}' >"$work/player-only.json"
while IFS='|' read -r kind json message; do
  run 1 "encode $json as $kind" "$tool" save encode "$kind" "$work/$json" "$work/kept.dat" &&
    { grep -qF "$message" "$work/err" || fail "encode $json as $kind: message $(cat "$work/err")"; }
  cmp -s "$work/kept.dat" "$work/Game.dat" || fail "a refused encode replaced the output file"
done <<'CASES'
game|game.json|unknown key "future_field"
game|typo.json|unknown key "clear_Datas[0].m_stars"
game|player-only.json|a player record (key "m_session"), not a game record
player|game.json|unknown key "coin"
CASES
run 0 "encode a player record as game with --lenient" "$tool" save encode game "$work/player-only.json" "$work/x.dat" --lenient
rm -f "$work/x.dat"

# The game stops at the stream's end; the tool says when a file holds more.
cp "$work/Game.dat" "$work/tail.dat" && printf 'xyz' >>"$work/tail.dat"
run 1 "decode a save with bytes after the stream" "$tool" save decode "$work/tail.dat"
grep -qF "tail.dat: 3 bytes after the end of the stream" "$work/err" || fail "trailing bytes message: $(cat "$work/err")"

run 2 "save without a command" "$tool" save
run 2 "encode an unknown record" "$tool" save encode info "$work/game.json" "$work/x.dat"

# --- csv ----------------------------------------------------------------------------
printf 'num,rate,name,odd\r\n1,0.5,"Big, old",5.0\r\n,9,skipped,1\r\n-3,1e3,\\plain\\,x\r\n' >"$work/t.csv"
run 0 "csv dump" "$tool" csv dump "$work/t.csv"
json_check "typed cells" \
  'd == [{"num":1,"rate":0.5,"name":"Big, old","odd":5.0},{"num":-3,"rate":1000.0,"name":"plain","odd":"x"}] and isinstance(d[0]["num"], int) and isinstance(d[0]["odd"], float)'
grep -q '"odd":5.0' "$work/out" || fail "a real cell is not written with a decimal point"
run 0 "csv dump of the gun table" "$tool" csv dump "$src/assets/Csv/gun.csv"
json_check "gun table rows" 'len(d) == 14 and all(isinstance(r["zoom"], float) for r in d)'
printf 'num\n' >"$work/empty.csv"
run 0 "csv dump of a header-only table" "$tool" csv dump "$work/empty.csv"
json_check "empty table" 'd == []'
run 1 "csv dump of a missing file" "$tool" csv dump "$work/none.csv"

# --- stages -------------------------------------------------------------------------
run 0 "validate the shipped stage list" "$tool" stages validate
grep -q '100 stages' "$work/out" || fail "validate does not report the stage count"
run 0 "validate a given path" "$tool" stages validate "$src/assets/Csv/stage.json"
cat >"$work/stages.json" <<'EOF'
{"datas":[{"stage":1,"score":100,"bullet":3,"eGun":0,"map":0,"spawn":[{"num":0,"pos":1,"broken":false}],"mode":0},
 {"stage":2,"score":"lots","bullet":3,"eGun":1,"map":0,"spawn":[{"num":6,"pos":2,"broken":false}],"mode":0},
 {"stage":1,"score":50,"bullet":0,"eGun":2,"map":0,"spawn":[],"mode":3},
 {"stage":4,"score":9,"scroe":50,"bullet":3,"eGun":0,"map":0,"spawn":[{"num":0,"pos":1,"pso":2}],"mode":0}],
 "notes":"x"}
EOF
# Findings and their summary go to stdout, each line "FILE: ...", and nothing to stderr.
"$tool" stages validate "$work/stages.json" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "validate a list with problems: wanted exit 1"
[ -s "$work/err" ] && fail "validate wrote to stderr: $(cat "$work/err")"
s="$work/stages.json"
grep -qF "$s: stage 1: the stage number is used more than once" "$work/out" || fail "duplicate stage not reported"
grep -qF "$s: stage 2: score: expected an integer" "$work/out" || fail "wrong kind not reported with its stage"
for p in 'bullet is 0' 'eGun is 2' 'mode is 3' 'no targets'; do
  grep -qF "$s: stage 1: $p" "$work/out" || fail "problem '$p' not reported"
done
for p in 'stage 4: scroe: unknown key' 'stage 4: spawn[0].pso: unknown key' 'notes: unknown key'; do
  grep -qF "$s: $p" "$work/out" || fail "unknown key '$p' not reported"
done
grep -qF "$s: stage 4: score is 0" "$work/out" && fail "a misspelt key is not reported as unknown alone"
[ "$(tail -n 1 "$work/out")" = "$s: 10 problems" ] || fail "summary line: $(tail -n 1 "$work/out")"
# Against the shipped scene content: a map without a template, a spawn point
# the map does not have, a target without a template.
cat >"$work/content.json" <<'EOF'
{"datas":[{"stage":1,"score":100,"bullet":3,"eGun":0,"map":7,"spawn":[{"num":99,"pos":1,"broken":false}],"mode":0},
 {"stage":2,"score":100,"bullet":3,"eGun":0,"map":0,"spawn":[{"num":1,"pos":12,"broken":false}],"mode":0}]}
EOF
"$tool" stages validate "$work/content.json" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "validate a list naming missing content: wanted exit 1"
c="$work/content.json"
for p in 'stage 1: map 7 has no template Prefabs/Map/map_7' \
         'stage 1: spawn[0]: num 99 has no target template Prefabs/Target/obj_099' \
         'stage 2: spawn[0]: pos 12 is beyond the 12 spawn points of map 0'; do
  grep -qF "$c: $p" "$work/out" || fail "content problem '$p' not reported"
done
echo '{"datas":[' >"$work/broken.json"
run 1 "validate a text that is not JSON" "$tool" stages validate "$work/broken.json"
run 2 "stages without a command" "$tool" stages

# --- every command: a folder or an empty file is bad input, named in one line ------
mkdir -p "$work/folder"
: >"$work/empty"
for input in folder empty; do
  f="$work/$input"
  for cmd in "save decode $f" "save encode game $f $work/x.dat" "csv dump $f" "stages validate $f" \
             "info decode $f --record AppInfo" "info encode --record AppInfo $f $work/x.bytes"; do
    # shellcheck disable=SC2086
    run 1 "$cmd" "$tool" $cmd && { grep -qF "$f: " "$work/err" || fail "$cmd: message does not name the input"; }
  done
done
{ [ -e "$work/x.dat" ] || [ -e "$work/x.bytes" ]; } && fail "a rejected input wrote a file"

if [ $failures -ne 0 ]; then
  echo "tool_data: $failures failure(s)"
  exit 1
fi
echo "tool_data: ok"
