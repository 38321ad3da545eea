#!/usr/bin/env bash
# The committed tables, stage list, stage-play, popup and reward popup templates
# are exactly what their generators write.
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
[ $status -eq 0 ] && echo "tool_data_generators: ok"
exit $status
