#!/usr/bin/env bash
# A windowed start on a machine without a sound card prints one line of ours
# about it and none of the sound libraries' own messages (they go to the log,
# shown with --verbose). Passes without checking where a sound card opens.
set -euo pipefail
bin=$1 src=$2 build=$3
work=$(mktemp -d "$build/quiet_audio.XXXXXX")
trap 'rm -rf "$work"' EXIT
env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen XDG_DATA_HOME="$work/data" \
  "$bin/longshot" --frames 20 >"$work/out.log" 2>"$work/err.log"
if ! grep -q "no sound device" "$work/err.log"; then
  echo "a sound device opened here; nothing to check"
  exit 0
fi
lines=$(grep -c . "$work/err.log" || true)
ours=$(grep -c "^longshot: audio: no sound device" "$work/err.log" || true)
if [ "$ours" != 1 ] || grep -q "ALSA lib\|^ALSA" "$work/err.log" || [ "$lines" -gt 2 ]; then
  echo "stderr of a start without a sound card:"; cat "$work/err.log"; exit 1
fi
echo "quiet audio: ok"
