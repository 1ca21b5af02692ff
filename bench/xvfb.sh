# Sourced by the measurement scripts: a scratch folder $work, an Xvfb
# server on a free display (start_xvfb SIZE sets $display and $xvfb_pid),
# and a clean-up on exit that also stops $game_pid.
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
  display=99
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 "$1" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.02; done
  [ -e "/tmp/.X11-unix/X${display}" ] || { echo "Xvfb did not start" >&2; exit 2; }
}
