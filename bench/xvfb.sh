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

# Processor time in nanoseconds that PID's threads have run so far (the
# first figure of each /proc/PID/task/*/schedstat): finer than the 10 ms
# steps of /proc/PID/stat, which a sleeping process needs.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}

# The share of one core (percent) that each PID used over SECONDS of wall
# time from now; prints "WALL SHARE...".
cpu_shares_over() {
  local seconds=$1 pid t0 t1
  shift
  local -a before=()
  for pid in "$@"; do before+=("$(cpu_ns "$pid")"); done
  t0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(date +%s.%N)
  local line
  line=$(awk -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", t1 - t0 }')
  local i=0
  for pid in "$@"; do
    line+=" $(awk -v a="${before[$i]}" -v b="$(cpu_ns "$pid")" -v t0="$t0" -v t1="$t1" \
      'BEGIN { printf "%.3f", 100 * (b - a) / 1e9 / (t1 - t0) }')"
    i=$((i + 1))
  done
  echo "$line"
}

# The processor share of $game_pid and of the X server over SECONDS of wall
# time after a 3-second warm-up; prints "WALL GAME XSERVER", the shares in
# percent of one core.
cpu_share() {
  sleep 3
  cpu_shares_over "$1" "$game_pid" "$xvfb_pid"
}
