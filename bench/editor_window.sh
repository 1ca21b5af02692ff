#!/usr/bin/env bash
# The tower editor's window under Xvfb, on a 100-room tower whose rooms are
# all full and which names its own picture for each of the 36 tiles:
#  - milliseconds from "&Start Tower Editor..." (the command after Yes) to
#    the editor window's first paint, single run and mean of five;
#  - processor time of the game with the idle editor open over 20 s.
#
# usage: bench/editor_window.sh [GAME_DIR]     (default: build/game)
#
# The game opens the editor as soon as its own window is up when
# NIBBET3_EDITOR_REPORT=1, and prints "first_paint_ms" (from the command to
# the moment the editor's first expose has been painted) and "cpu_ms", the
# processor time the game used meanwhile, which other work on the machine
# does not inflate. The game runs from a scratch program folder holding the
# tower and the pictures.
#
# Targets: first paint under 150 ms; the idle editor under 0.2 % of one core.
# Exits 1 when a target is missed.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-$here/build/game}" && pwd)
seconds=${NIBBET3_CPU_SECONDS:-20}
runs=5
[ -x "$game_dir/nibbet3" ] || { echo "no game at $game_dir (build it first)" >&2; exit 2; }
. "$here/bench/xvfb.sh"

folder=$work/game
mkdir -p "$folder/towers" "$folder/PICS" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cp "$game_dir/nibbet3" "$folder/"
cp "$game_dir/towers/start.nbt" "$folder/towers/"
python3 - "$folder" <<'PY'
import struct, sys
folder = sys.argv[1]

def bmp(path, colour):
    # 32 x 32, 24 bits, rows bottom-up, 96 bytes each (no padding needed).
    pixels = bytes(colour[::-1]) * (32 * 32)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 32, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    open(path, "wb").write(header + info + pixels)

def counted(text):
    data = text.encode("cp1252")
    return struct.pack("<H", len(data)) + data

for code in range(36):
    bmp("%s/PICS/tile%d.bmp" % (folder, code), ((code * 70) % 256, (code * 30) % 256, (code * 110) % 256))
markers = {17, 18, 19}
cells = bytes((i * 7) % 36 if (i * 7) % 36 not in markers else 15 for i in range(10000))
record = counted("") + counted("") + counted("Full") + struct.pack("<h", 1)
record += b"".join(counted("tile%d.bmp" % code) for code in range(36))
for room in range(100):
    record += counted("cave.mid") + counted("A room with something in every cell.") + counted("On you go.")
    record += struct.pack("<hBBBB", 0, 0, 0, 0, 0)
record += struct.pack("<i", 3) + counted("")
open(folder + "/towers/full.nbt", "wb").write(cells + record)
PY

start_xvfb 1280x1024x24
printf "[Options]\nZoom=2\nMusic=False\nSound=False\n" >"$work/config/Nibbet3.conf"

# Starts the game with the editor opened on the full tower and waits for the
# editor's first paint, whose ms it appends to $work/runs.txt. The game keeps
# running ($game_pid).
start_editor() {
  local log=$work/run.log
  : >"$log"
  (cd "$folder" && exec env DISPLAY=":$display" NIBBET3_EDITOR_REPORT=1 XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb ./nibbet3 towers/full.nbt) \
    >"$log" 2>&1 &
  game_pid=$!
  for _ in $(seq 1000); do grep -q first_paint_ms "$log" && break; sleep 0.01; done
  if ! grep -q first_paint_ms "$log"; then
    echo "the editor did not report its first paint:" >&2
    cat "$log" >&2
    return 1
  fi
  sed -n 's/.*first_paint_ms=\([0-9.]*\) cpu_ms=\([0-9.]*\).*/\1 \2/p' "$log" | head -1 >>"$work/runs.txt"
}
stop_game() {
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

: >"$work/runs.txt"
start_editor || exit 2
stop_game
read -r first first_cpu <"$work/runs.txt"
: >"$work/runs.txt"
for _ in $(seq "$runs"); do start_editor || exit 2; stop_game; done
read -r mean mean_cpu <<<"$(awk '{ w += $1; c += $2 } END { printf "%.1f %.1f", w / NR, c / NR }' "$work/runs.txt")"
echo "first paint of the editor: single run $first ms ($first_cpu ms processor time)," \
  "mean of $runs $mean ms ($mean_cpu ms processor time)"

# The idle editor.
start_editor || exit 2
read -r wall idle xs <<<"$(cpu_share "$seconds")"
echo "idle editor over $wall s: game $idle% of one core, X server $xs%"
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"

status=0
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
if below "$mean" 150; then echo "ok: first paint under 150 ms"; else echo "FAIL: first paint takes 150 ms or more"; status=1; fi
if below "$idle" 0.2; then echo "ok: idle editor under 0.2 %"; else echo "FAIL: idle editor takes 0.2 % or more"; status=1; fi
exit $status
