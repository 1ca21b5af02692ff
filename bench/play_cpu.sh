#!/usr/bin/env bash
# Processor time of the game under Xvfb at zoom 2 with sound on and music
# off: running, with ten enemies moving in its room (the hero walled in out
# of their reach, so every second is the same work); paused (the Pause
# key); and in a room with nothing in it. Shares of one core of the game
# process and of the X server over SECONDS-long windows after a warm-up, and
# the game's resident memory after the running window (its effects have
# played). When Debian's Tile World is installed (tworld), the same figures
# for its intro-lynx level 3 in the same X server, and the ratio of the two.
# Medians over RUNS runs.
#
# usage: bench/play_cpu.sh [GAME_DIR]     (default: build/game)
# Environment: NIBBET3_CPU_SECONDS (20), NIBBET3_CPU_RUNS (3), NIBBET3_CPU_ZOOM (2),
#   NIBBET3_CPU_SOUND (True), NIBBET3_CPU_ENV (extra variables for the game),
#   NIBBET3_FRAME_STATS=FILE (the game's frame profile of its last running window).
# Targets: running under 0.85 % of one core (Tile World's figure), X server
# under 0.6 %; paused and idle under 0.05 %; resident memory under 36 MiB.
# Exits 1 when a target is missed.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-$here/build/game}" && pwd)
seconds=${NIBBET3_CPU_SECONDS:-20}
runs=${NIBBET3_CPU_RUNS:-3}
zoom=${NIBBET3_CPU_ZOOM:-2}
. "$here/bench/xvfb.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 2; }

"$game_dir/nibbet3-tower" build "$here/bench/enemies_room.txt" "$work/enemies.nbt" >/dev/null
# The same room with nothing in it but the hero.
sed -e '/^|/s/[oS]/./g' -e 's/^title .*/title "Empty Room"/' "$here/bench/enemies_room.txt" >"$work/idle.txt"
"$game_dir/nibbet3-tower" build "$work/idle.txt" "$work/idle.nbt" >/dev/null

start_xvfb 1600x1200x24
export DISPLAY=":$display"

# Settings in a scratch folder: the zoom, no music (nothing to hear under Xvfb).
mkdir -p "$work/config" "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
printf "[Options]\nZoom=%s\nMusic=False\nSound=%s\n" "$zoom" "${NIBBET3_CPU_SOUND:-True}" >"$work/config/Nibbet3.conf"

# The window of a process with this title, once it is on screen.
window_of() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1) && [ -n "$id" ] && break
    sleep 0.05
  done
  [ -n "$id" ] || { echo "no window \"$2\" of process $1" >&2; return 1; }
  echo "$id"
}
press() {
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.2
  xdotool key --clearmodifiers "$2"
}
resident_mib() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
stop() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# One run of the game on TOWER: "RUNNING_GAME RUNNING_X PAUSED_GAME PAUSED_X RSS"
# (the paused figures only with PAUSE=1).
run_game() {
  local tower=$1 pause=$2 stats_args=()
  [ -n "${NIBBET3_FRAME_STATS:-}" ] && [ "$pause" = 1 ] && stats_args=(--frame-stats "$work/frames.txt")
  env ${NIBBET3_CPU_ENV:-} XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy \
    "$game_dir/nibbet3" "${stats_args[@]}" "$tower" >"$work/game.log" 2>&1 &
  game_pid=$!
  local win running paused="- -" rss
  win=$(window_of "$game_pid" "^Nibbet 3") || return 1
  sleep 3
  read -r _ running <<<"$(cpu_shares_over "$seconds" "$game_pid" "$xvfb_pid")"
  rss=$(resident_mib "$game_pid")
  if [ "$pause" = 1 ]; then
    press "$win" Pause
    sleep 3
    read -r _ paused <<<"$(cpu_shares_over "$seconds" "$game_pid" "$xvfb_pid")"
  fi
  stop "$game_pid"
  game_pid=""
  [ ${#stats_args[@]} -gt 0 ] && [ -f "$work/frames.txt" ] && cp "$work/frames.txt" "$NIBBET3_FRAME_STATS"
  echo "$running $paused $rss"
}

# One run of Tile World on intro-lynx level 3: "RUNNING_GAME RUNNING_X PAUSED_GAME PAUSED_X RSS".
run_tworld() {
  HOME="$work/home" SDL_AUDIODRIVER=dummy tworld -p -S "$work/home/tw" intro-lynx.dac 3 >"$work/tworld.log" 2>&1 &
  game_pid=$!
  local win running paused rss
  win=$(window_of "$game_pid" "Tile World") || { stop "$game_pid"; game_pid=""; return 1; }
  sleep 1
  press "$win" space  # starts the level standing still
  sleep 3
  read -r _ running <<<"$(cpu_shares_over "$seconds" "$game_pid" "$xvfb_pid")"
  rss=$(resident_mib "$game_pid")
  press "$win" BackSpace  # pauses it
  sleep 3
  read -r _ paused <<<"$(cpu_shares_over "$seconds" "$game_pid" "$xvfb_pid")"
  stop "$game_pid"
  game_pid=""
  echo "$running $paused $rss"
}

PATH=$PATH:/usr/games
have_tworld=0
command -v tworld >/dev/null && have_tworld=1
: >"$work/game.txt"; : >"$work/idle_runs.txt"; : >"$work/tw.txt"
for run in $(seq "$runs"); do
  run_game "$work/enemies.nbt" 1 >>"$work/game.txt" || exit 2
  run_game "$work/idle.nbt" 0 >>"$work/idle_runs.txt" || exit 2
  # Tile World now and then never maps its window; a second start does.
  [ "$have_tworld" = 1 ] && { run_tworld >>"$work/tw.txt" || run_tworld >>"$work/tw.txt" || exit 2; }
  echo "run $run of $runs: nibbet3 $(tail -1 "$work/game.txt"), idle $(tail -1 "$work/idle_runs.txt" | cut -d' ' -f1-2)" \
    "$([ "$have_tworld" = 1 ] && echo ", tworld $(tail -1 "$work/tw.txt")")" >&2
done

# The median of column COL of FILE.
median() { awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

read -r g_run x_run g_pause x_pause rss <<<"$(for c in 1 2 3 4 5; do median "$work/game.txt" $c; done | tr '\n' ' ')"
read -r g_idle x_idle <<<"$(for c in 1 2; do median "$work/idle_runs.txt" $c; done | tr '\n' ' ')"
echo "medians of $runs runs of $seconds s, zoom $zoom, sound ${NIBBET3_CPU_SOUND:-True}, music off (share of one core):"
printf "  %-30s %8s %8s %10s\n" "" "game" "X server" "resident"
printf "  %-30s %7.2f%% %7.2f%% %6.1f MiB\n" "nibbet3 running (10 enemies)" "$g_run" "$x_run" "$rss"
printf "  %-30s %7.2f%% %7.2f%%\n" "nibbet3 paused" "$g_pause" "$x_pause"
printf "  %-30s %7.2f%% %7.2f%%\n" "nibbet3 idle room" "$g_idle" "$x_idle"
if [ "$have_tworld" = 1 ]; then
  read -r t_run tx_run t_pause tx_pause t_rss <<<"$(for c in 1 2 3 4 5; do median "$work/tw.txt" $c; done | tr '\n' ' ')"
  printf "  %-30s %7.2f%% %7.2f%% %6.1f MiB\n" "tworld intro-lynx 3 running" "$t_run" "$tx_run" "$t_rss"
  printf "  %-30s %7.2f%% %7.2f%%\n" "tworld paused" "$t_pause" "$tx_pause"
  awk -v a="$g_run" -v b="$t_run" 'BEGIN { if (b > 0) printf "  running, nibbet3 / tworld: %.2f\n", a / b }'
else
  echo "  (Tile World is not installed: apt-get install tworld for the side-by-side figures)"
fi
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

status=0
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
check() {
  if below "$2" "$3"; then echo "ok: $1 under $3"; else echo "FAIL: $1 is $2, target under $3"; status=1; fi
}
check "game running (%)" "$g_run" 0.85
check "X server running (%)" "$x_run" 0.6
check "game paused (%)" "$g_pause" 0.05
check "game in an idle room (%)" "$g_idle" 0.05
check "resident memory after effects (MiB)" "$rss" 36
exit $status
