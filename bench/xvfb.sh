# Sourced by the measurement scripts: a scratch folder $work, an Xvfb
# server on a free display (start_xvfb SIZE sets $display and $xvfb_pid),
# the processor share of the game and the X server (cpu_share), and a
# clean-up on exit that also stops $game_pid.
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

# Processor time (utime + stime of /proc/PID/stat) of $game_pid and of the X
# server over SECONDS of wall time after a 3-second warm-up; prints "WALL GAME
# XSERVER", the shares in percent of one core.
cpu_share() {
  local hz g0 x0 t0 g1 x1 t1
  ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  hz=$(getconf CLK_TCK)
  sleep 3
  g0=$(ticks "$game_pid"); x0=$(ticks "$xvfb_pid"); t0=$(date +%s.%N)
  sleep "$1"
  g1=$(ticks "$game_pid"); x1=$(ticks "$xvfb_pid"); t1=$(date +%s.%N)
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
    wall = t1 - t0
    printf "%.1f %.3f %.3f\n", wall, 100 * g / hz / wall, 100 * x / hz / wall
  }'
}
