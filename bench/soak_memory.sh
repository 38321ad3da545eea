#!/usr/bin/env bash
# Resident memory of a windowed run over many frames, with the offscreen video
# driver and under Xvfb: the peak RSS of runs of FEW and MANY frames (default
# 1000 and 10000, paced as a player sees them) must stay within 10 % of each
# other. Prints one line per driver and exits 1 when memory grows.
#   bash bench/soak_memory.sh [build folder] [few] [many] [scene]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
few=${2:-1000}
many=${3:-10000}
scene=${4:-Demo}
bin=$build/src/app/longshot
[ -x "$bin" ] || { echo "soak: no $bin (build first)" >&2; exit 2; }
source "$here/../tests/app/xvfb.bash"
work=$(mktemp -d "${TMPDIR:-/tmp}/soak.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Peak resident set in MB of one run of $2 frames ($1 names the log).
peak() {
  SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" /usr/bin/time -f "%M" -o "$work/$1.rss" \
    "$bin" --scene "$scene" --frames "$2" >"$work/$1.log" 2>&1 || { cat "$work/$1.log" >&2; return 1; }
  echo $(( $(tail -n 1 "$work/$1.rss") / 1024 ))
}

# Runs the short and the long soak side by side for one driver.
soak() {
  local name=$1 a b
  peak "$name-few" "$few" >"$work/$name-few.mb" &
  local p1=$!
  peak "$name-many" "$many" >"$work/$name-many.mb" &
  local p2=$!
  wait $p1 && wait $p2
  a=$(cat "$work/$name-few.mb") b=$(cat "$work/$name-many.mb")
  local verdict=flat
  [ $(( b * 100 )) -le $(( a * 110 )) ] || { verdict=GROWS; bad=1; }
  echo "soak: $name: peak RSS $a MB after $few frames, $b MB after $many frames ($verdict)"
}

bad=0
SDL_VIDEODRIVER=offscreen soak offscreen
start_xvfb 720x1280
SDL_VIDEODRIVER=x11 soak xvfb
exit $bad
