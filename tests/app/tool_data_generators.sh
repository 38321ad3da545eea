#!/usr/bin/env bash
# The committed tables, stage-play, popup and reward popup templates are
# exactly what their generators write; the stage list keeps the stage rules.
# Called as: bash tool_data_generators.sh <folder of the executables> <source folder> <build folder>
set -u
src=$2
status=0
python3 "$src/tools/gen_tables.py" --check || status=1
python3 "$src/tools/gen_stages.py" --check || status=1
python3 "$src/tools/gen_play_content.py" --check || status=1
python3 "$src/tools/gen_popup_content.py" --check || status=1
python3 "$src/tools/gen_popups.py" --check || status=1
python3 "$src/tools/gen_reward_popups.py" --check || status=1
python3 "$src/tools/gen_editor_scene.py" --check || status=1
# The stage list is the source once edited: the check refuses a list that
# breaks the stage rules (a target out of the steering range, a sniper stage
# on an even number), and seeding keeps an edited list unless forced.
work=$(mktemp -d "${TMPDIR:-/tmp}/gen_stages.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$src/assets/Csv/stage.json" "$work" <<'PY'
import json, pathlib, sys
stages = json.loads(pathlib.Path(sys.argv[1]).read_text())
out = pathlib.Path(sys.argv[2])
far = json.loads(json.dumps(stages)); far["datas"][0]["spawn"][0]["pos"] = 0   # map 0, nearest row, far left
kind = json.loads(json.dumps(stages)); kind["datas"][1]["eGun"] = 0
(out / "far.json").write_text(json.dumps(far)); (out / "kind.json").write_text(json.dumps(kind))
(out / "edited.json").write_text(json.dumps(far))
PY
for case in "far|beyond the steering limit" "kind|odd stages are sniper stages"; do
  bad=${case%%|*} want=${case#*|}
  if python3 "$src/tools/gen_stages.py" --check --out "$work/$bad.json" 2>"$work/err"; then
    echo "FAIL: gen_stages --check passed a list with the $bad fault"; status=1
  elif ! grep -q "$want" "$work/err"; then
    echo "FAIL: gen_stages --check did not say \"$want\""; cat "$work/err"; status=1
  fi
done
if python3 "$src/tools/gen_stages.py" --out "$work/edited.json" 2>/dev/null; then
  echo "FAIL: seeding wrote over an edited list"; status=1
fi
cmp -s "$work/edited.json" "$work/far.json" || { echo "FAIL: the edited list changed"; status=1; }
python3 "$src/tools/gen_stages.py" --force --out "$work/edited.json" || status=1
python3 "$src/tools/gen_stages.py" --check --out "$work/edited.json" || { echo "FAIL: a forced seed fails its check"; status=1; }
[ $status -eq 0 ] && echo "tool_data_generators: ok"
exit $status
