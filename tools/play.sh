#!/usr/bin/env bash
# Sets up the machine, builds the game (only the `longshot` target), and starts
# it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh release longshot
exec ./build/src/app/longshot "$@"
