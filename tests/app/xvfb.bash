# Helpers for the desktop tests (sourced, not a test itself).
#   start_xvfb WIDTHxHEIGHT   starts Xvfb on a free display, exports DISPLAY
#   stop_xvfb                 ends the Xvfb this script started
# Xvfb picks the display itself (-displayfd), so tests running side by side never
# share or steal one another's display.
XVFB_PID=""
XVFB_FIFO=""

start_xvfb() {
  local size=${1:-720x1280}
  XVFB_FIFO=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
  mkfifo "$XVFB_FIFO"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$XVFB_FIFO" >/dev/null 2>&1 &
  XVFB_PID=$!
  local d=""
  read -r -t 10 d <"$XVFB_FIFO" || true
  rm -f "$XVFB_FIFO"
  if [ -z "$d" ]; then
    echo "xvfb: Xvfb did not start" >&2
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$d"
  local i
  for i in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    [ -e "/tmp/.X11-unix/X$d" ] && return 0
    sleep 0.1
  done
  return 0
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  fi
}
