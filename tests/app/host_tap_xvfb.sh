#!/usr/bin/env bash
# The host's tap test (a pointer down and up injected through Input at a
# button's centre runs its handler, headless and windowed) with the windowed
# run in a real X window under Xvfb instead of the offscreen driver.
set -euo pipefail
bin=$1 src=$2 build=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.bash"
trap stop_xvfb EXIT
start_xvfb 720x1280
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$build/tests/test_platform_host" \
  --gtest_filter='Modes/HostTap.*' --gtest_brief=1 >"$build/host_tap_xvfb.log" 2>&1 || {
  cat "$build/host_tap_xvfb.log"; exit 1; }
grep -q "no display found" "$build/host_tap_xvfb.log" && { echo "the window did not use Xvfb"; cat "$build/host_tap_xvfb.log"; exit 1; }
grep -q "2 tests.*PASSED\|PASSED.*2 tests" "$build/host_tap_xvfb.log" || { cat "$build/host_tap_xvfb.log"; exit 1; }
echo "host tap under Xvfb: ok"
