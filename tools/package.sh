#!/usr/bin/env bash
# Builds the Debian package of the game with CPack in its own build folder.
# Usage: tools/package.sh [build folder, default build-package]
# Prints the path of the .deb; install it with `sudo dpkg -i FILE` (or
# `sudo apt install ./FILE`, which also fetches the dependencies).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLONGSHOT_BUILD_TESTS=OFF -DLONGSHOT_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs"
rm -f "$dir"/longshot_*.deb
(cd "$dir" && cpack -G DEB >cpack.log) || { cat "$dir/cpack.log" >&2; exit 1; }
deb=$(ls "$dir"/longshot_*.deb)
dpkg-deb --field "$deb" Package Version Architecture Depends >&2
echo "$deb"
