#!/usr/bin/env bash
# Processor time of the running game with ten moving enemies in its room, at
# zoom 2 under Xvfb: utime + stime of the game process and of the X server
# (from /proc/PID/stat) over a 20-second window after a warm-up.
#
# usage: bench/play_cpu.sh [GAME_DIR]     (default: build/game)
# Target: the game under 1% of one core; the X server's share small too.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-$here/build/game}" && pwd)
seconds=${NIBBET3_CPU_SECONDS:-20}
. "$here/bench/xvfb.sh"

"$game_dir/nibbet3-tower" build "$here/bench/enemies_room.txt" "$work/enemies.nbt" >/dev/null

start_xvfb 1600x1200x24

# Settings in a scratch folder: zoom 2, no music (nothing to hear under Xvfb).
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
printf "[Options]\nZoom=2\nMusic=False\nSound=${NIBBET3_CPU_SOUND:-True}\n" >"$work/config/Nibbet3.conf"
env ${NIBBET3_CPU_ENV:-} DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy \
  "$game_dir/nibbet3" "$work/enemies.nbt" >"$work/game.log" 2>&1 &
game_pid=$!

read -r wall game xs <<<"$(cpu_share "$seconds")"
printf "over %.1f s: game %.2f%% of one core, X server %.2f%%\n" "$wall" "$game" "$xs"
awk -v game="$game" 'BEGIN { exit (game < 1.0) ? 0 : 1 }'
