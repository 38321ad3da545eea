#!/usr/bin/env bash
# The committed sprites, sounds and models are what their generators make.
set -euo pipefail
src=$2
python3 "$src/tools/paint_sprites.py" --check
python3 "$src/tools/synth_sounds.py" --check
python3 "$src/tools/make_models.py" --check
python3 "$src/tools/gen_targets.py" --check
python3 "$src/tools/make_startup_scenes.py" --check
echo "media assets: current"
