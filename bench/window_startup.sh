#!/usr/bin/env bash
# Start-up of the real game under Xvfb: milliseconds to the first window
# (the splash) and to the game window on screen, the processor time until
# the game window, and resident memory a second later, for one run and
# averaged over five more, and a look at which GL libraries the process has
# mapped.
#
# usage: bench/window_startup.sh [GAME_DIR]     (default: build/game)
#
# The game measures itself when NIBBET3_STARTUP_REPORT=1: "first_window_ms"
# and "game_window_ms" count from the process start the kernel records
# (/proc/self/stat starttime, in 10 ms steps, so it includes loading the
# libraries) to the moment the first expose of that window has been painted;
# "from_main_ms" counts from the top of main; "cpu_ms" is the processor time
# used until then, which other work on the machine does not inflate.
# "vmrss_kib" is VmRSS of /proc/self/status one second after the game window
# came up.
#
# Targets: the splash under 200 ms, the game window within 1.3 s (the splash
# plays about a second of it), under 300 ms of processor time until the
# game window, under 64 MiB resident, and no GL implementation loaded.
# Exits 1 when a target is missed.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-$here/build/game}" && pwd)
game=$game_dir/nibbet3
runs=5
[ -x "$game" ] || { echo "no game at $game (build it first)" >&2; exit 2; }
. "$here/bench/xvfb.sh"
start_xvfb 1024x768x24

# The game with its start tower, settings in a scratch folder.
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

gl_pattern='libGL\.so|libGLX|libEGL|libOpenGL|libGLdispatch|libglapi|_dri\.so|libgallium|libnvidia|libvulkan|qxcb-glx|qxcb-egl'
# GL implementations (as opposed to the glvnd dispatch libraries that Qt's
# GUI library is linked against, which load no driver by themselves).
gl_impl_pattern='libGL\.so|libGLX_|libEGL_|libglapi|_dri\.so|libgallium|libnvidia|qxcb-glx|qxcb-egl'

value() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | head -1; }
# A figure of the report line that starts with the window's name.
window_value() { grep "startup: $1" "$3" | sed -n "s/.*$2=\([0-9.]*\).*/\1/p" | head -1; }

# One run: prints "first_window_ms game_window_ms cpu_ms vmrss_kib" and keeps
# the mapped GL libraries in $work/gl.txt.
run_once() {
  local log=$work/run.log
  : >"$log"
  (cd "$game_dir" && exec env DISPLAY=":$display" NIBBET3_STARTUP_REPORT=1 XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$game") >"$log" 2>&1 &
  game_pid=$!
  for _ in $(seq 1000); do grep -q vmrss_kib "$log" && break; sleep 0.01; done
  if ! grep -q vmrss_kib "$log"; then
    echo "the game did not report its start-up:" >&2
    cat "$log" >&2
    return 1
  fi
  grep -E -o "($gl_pattern)[^ ]*" "/proc/$game_pid/maps" | sed 's|.*/||' | sort -u >"$work/gl.txt" || true
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "$(value first_window_ms "$log") $(value game_window_ms "$log") $(window_value game_window cpu_ms "$log")" \
    "$(value vmrss_kib "$log")"
}

run_once >"$work/first.txt" || exit 2
read -r first gamewin cpu rss <"$work/first.txt"
awk -v f="$first" -v g="$gamewin" -v c="$cpu" -v r="$rss" 'BEGIN {
  printf "single run:  splash %6.1f ms, game window %7.1f ms (%6.1f ms processor time), resident %5.1f MiB\n", f, g, c, r / 1024 }'

for _ in $(seq "$runs"); do run_once || exit 2; done >"$work/runs.txt"
read -r avg_first avg_game avg_cpu avg_rss_mib <<<"$(awk '{ f += $1; g += $2; c += $3; r += $4 }
  END { printf "%.1f %.1f %.1f %.1f", f / NR, g / NR, c / NR, r / NR / 1024 }' "$work/runs.txt")"
printf 'mean of %d:   splash %6.1f ms, game window %7.1f ms (%6.1f ms processor time), resident %5.1f MiB\n' \
  "$runs" "$avg_first" "$avg_game" "$avg_cpu" "$avg_rss_mib"
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

echo "GL libraries mapped: $(tr '\n' ' ' <"$work/gl.txt")"
status=0
if grep -E -q "$gl_impl_pattern" "$work/gl.txt"; then
  echo "FAIL: a GL implementation is loaded"
  status=1
else
  echo "ok: no GL implementation loaded (only the dispatch libraries Qt's GUI library links, if any)"
fi
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
if below "$avg_first" 200; then echo "ok: first window under 200 ms"; else echo "FAIL: first window takes 200 ms or more"; status=1; fi
if below "$avg_game" 1300; then echo "ok: game window within 1.3 s"; else echo "FAIL: game window takes 1.3 s or more"; status=1; fi
if below "$avg_cpu" 300; then echo "ok: under 300 ms processor time until the game window"; else
  echo "FAIL: 300 ms processor time or more until the game window"; status=1; fi
if below "$avg_rss_mib" 64; then echo "ok: resident memory under 64 MiB"; else echo "FAIL: resident memory 64 MiB or more"; status=1; fi
exit $status
