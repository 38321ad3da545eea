#!/usr/bin/env bash
# The stage editor driven through the automation driver (headless), and
# `longshot-tool stages import` installing an edited list into an assets folder.
# Called as: bash stage_editor.sh <folder of the executables> <source folder> <build folder>
set -u
bin=$1 src=$2 build=$3
work=$(mktemp -d "${build}/stage-editor.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- the editor: load stage 1 of an empty list, place a target, save ---------------
out="$work/edit/stage.json"
cat >"$work/edit.txt" <<SCRIPT
wait-text txt_save "new stage list $out" 5
tap btn_load
tap btn_top
tap obj_pos/pos_2
tap btn_obj_next
tap btn_spawn
tap btn_mid
tap btn_save
text txt_save
quit
SCRIPT
"$bin/longshot" --headless --editor --stage-out "$out" --script "$work/edit.txt" >"$work/answers" 2>"$work/err" ||
  { fail "editor run failed"; cat "$work/err"; }
head -n 1 "$work/answers" | grep -q '^ok' || fail "the path is not shown at start: $(cat "$work/answers")"
grep -qF "ok \"Saved 1 stages to $out\"" "$work/answers" || fail "the path is not shown after the save"
want='{"datas":[{"stage":1,"score":0,"bullet":0,"eGun":0,"map":0,"spawn":[{"num":1,"pos":2,"broken":false}],"mode":0}]}'
[ "$(cat "$out" 2>/dev/null)" = "$want" ] || fail "editor file: $(cat "$out" 2>/dev/null)"
ls "$work/edit" | grep -v '^stage.json$' && fail "a temporary file was left next to the editor's file"

# --- stages import ---------------------------------------------------------------------
mkdir -p "$work/assets"
cp -r "$src/assets/Csv" "$src/assets/Prefabs" "$work/assets/"
export LONGSHOT_ASSETS="$work/assets"
shipped="$work/assets/Csv/stage.json"
before=$(cat "$shipped")
"$bin/longshot-tool" stages import "$out" >"$work/out" 2>&1
[ $? -eq 1 ] || fail "importing a list with problems: wanted exit 1"
grep -qF "$out: stage 1: bullet is 0" "$work/out" || fail "import does not report the validation: $(cat "$work/out")"
grep -qF "$out: not imported" "$work/out" || fail "import does not say it refused"
[ "$(cat "$shipped")" = "$before" ] || fail "a refused import changed the shipped list"

cat >"$work/good.json" <<'EOF'
{ "datas": [ { "stage": 1, "score": 300, "bullet": 5, "eGun": 0, "map": 0,
               "spawn": [ { "num": 0, "pos": 2 }, { "num": 3, "pos": 7, "broken": false } ], "mode": 0 } ] }
EOF
"$bin/longshot-tool" stages import "$work/good.json" >"$work/out" 2>&1 || fail "importing a good list: $(cat "$work/out")"
grep -qF "1 stages installed as $shipped" "$work/out" || fail "import output: $(cat "$work/out")"
want='{"datas":[{"stage":1,"score":300,"bullet":5,"eGun":0,"map":0,"spawn":[{"num":0,"pos":2,"broken":false},{"num":3,"pos":7,"broken":false}],"mode":0}]}'
[ "$(cat "$shipped")" = "$want" ] || fail "installed list: $(cat "$shipped")"
"$bin/longshot-tool" stages import >/dev/null 2>&1
[ $? -eq 2 ] || fail "import without a FILE: wanted exit 2"

if [ $failures -ne 0 ]; then
  echo "stage_editor: $failures failure(s)"
  exit 1
fi
echo "stage_editor: ok"
