#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test.
# Usage: tools/test.sh [--asan]   (--asan: the AddressSanitizer + UBSan build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
kind=release; dir=build
if [ "${1:-}" = "--asan" ]; then kind=asan; dir=build-asan; fi
bash tools/build.sh "$kind"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
