#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test.
# Usage: tools/test.sh [--asan|--tsan]
#   --asan: the AddressSanitizer + UBSan build, every test
#   --tsan: the ThreadSanitizer build (build-tsan, not part of CI), the test
#           programs of the code that crosses threads: the main-thread queue and
#           service registry (core), the service stand-ins (sdk), the framework
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
if [ "${1:-}" = "--tsan" ]; then
  threaded=(test_platform_core test_platform_sdk test_framework)
  bash tools/build.sh tsan "${threaded[@]}"
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
  for t in "${threaded[@]}"; do
    echo "== $t"
    build-tsan/tests/"$t" --gtest_brief=1
  done
  exit 0
fi
kind=release; dir=build
if [ "${1:-}" = "--asan" ]; then kind=asan; dir=build-asan; fi
bash tools/build.sh "$kind"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
