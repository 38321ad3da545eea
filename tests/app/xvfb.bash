# Helpers for the desktop tests (sourced, not a test itself).
#   start_xvfb WIDTHxHEIGHT   starts Xvfb on a free display, exports DISPLAY
#   stop_xvfb                 ends the Xvfb this script started
XVFB_PID=""

start_xvfb() {
  local size=${1:-720x1280}
  local d
  for d in $(seq 90 190); do
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
    Xvfb ":$d" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      if [ -e "/tmp/.X11-unix/X$d" ]; then
        export DISPLAY=":$d"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break   # lost the race for this display
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
  echo "xvfb: no free display could be started" >&2
  return 1
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  fi
}
