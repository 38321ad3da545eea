#!/usr/bin/env bash
# The anim sample scene runs headless for a few seconds of game time without a
# logged error (its clips, state graph and movers all load from data).
set -euo pipefail
bin=$1 src=$2 build=$3
work=$(mktemp -d "$build/anim_sample.XXXXXX")
trap 'rm -rf "$work"' EXIT
XDG_DATA_HOME="$work/data" "$bin/longshot" --headless --scene AnimSample --frames 240 >"$work/out.log" 2>"$work/err.log" ||
  { echo "longshot failed:"; cat "$work/out.log" "$work/err.log"; exit 1; }
if grep -q "Error\|Assert\|Exception" "$work/err.log" "$work/out.log"; then
  echo "the anim sample logged errors:"; cat "$work/err.log"; exit 1
fi
echo "anim sample: ok"
