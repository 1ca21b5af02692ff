#!/usr/bin/env bash
# Start-up of the real game under Xvfb with a tower that names no custom
# tile pictures against the same tower naming a picture at the size cap
# (256 x 256) for each of the 36 tile kinds that can have one, each a
# different file: milliseconds to the game window on screen and the
# processor time until then (see bench/window_startup.sh for how the game
# measures itself), the median of RUNS runs each (default 15), taken in turns.
# The pictures are noise with the Paeth filter on every row, the slowest
# for the PNG decoder to undo and nothing for zlib to squeeze.
#
# Target: with every picture at the cap, the game window within 10 % as
# soon as without. Exits 1 when the target is missed. The processor time
# is shown beside it: the pictures' share of the work, which the splash's
# second does not hide.
# The same start-up without a window, in process: nibbet3_qt_bench.
#
# usage: bench/custom_pictures_startup.sh [GAME_DIR] [RUNS]     (default: build/game 15)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game_dir=$(cd "${1:-$here/build/game}" && pwd)
runs=${2:-15}
[ -x "$game_dir/nibbet3" ] || { echo "no game at $game_dir (build it first)" >&2; exit 2; }
. "$here/bench/xvfb.sh"

# The game folder copied, so that its PICS can hold the pictures; settings
# in a scratch folder.
cp -R "$game_dir" "$work/game"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
python3 - "$work/game/PICS" <<'PY'
import os, random, struct, sys, zlib
random.seed(7)
def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
side = 256
for code in range(36):
    rows, above = [], bytes(3 * side)
    for y in range(side):
        pixels = bytes(random.getrandbits(8) for _ in range(3 * side))
        filtered = bytes((pixels[i] - paeth(pixels[i - 3] if i >= 3 else 0, above[i],
                                             above[i - 3] if i >= 3 else 0)) & 0xFF for i in range(3 * side))
        rows.append(b"\4" + filtered)
        above = pixels
    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    with open(os.path.join(sys.argv[1], "tile%d.png" % code), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))
PY
start=$here/data/towers/start.txt
"$work/game/nibbet3-tower" build "$start" "$work/none.nbt"
sed '/^fileVersion/q' "$start" >"$work/each.txt"
for code in $(seq 0 35); do echo "graphic $code \"tile$code.png\"" >>"$work/each.txt"; done
sed '1,/^fileVersion/d' "$start" >>"$work/each.txt"
"$work/game/nibbet3-tower" build "$work/each.txt" "$work/each.nbt"

start_xvfb 1024x768x24
# One run of TOWER: prints "game_window_ms cpu_ms".
run_once() {
  local log=$work/run.log
  : >"$log"
  (cd "$work/game" && exec env DISPLAY=":$display" NIBBET3_STARTUP_REPORT=1 XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb ./nibbet3 "$1") >"$log" 2>&1 &
  game_pid=$!
  for _ in $(seq 1000); do grep -q "startup: game_window" "$log" && break; sleep 0.01; done
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  if ! grep -q "startup: game_window" "$log"; then
    echo "the game did not report its start-up:" >&2
    cat "$log" >&2
    return 1
  fi
  grep "startup: game_window" "$log" | sed -n 's/.*game_window_ms=\([0-9.]*\).*cpu_ms=\([0-9.]*\).*/\1 \2/p'
}

run_once "$work/none.nbt" >/dev/null  # warms the file cache
for _ in $(seq "$runs"); do
  echo "none $(run_once "$work/none.nbt")"
  echo "each $(run_once "$work/each.nbt")"
done >"$work/runs.txt"

# The median of a column (2 wall, 3 processor) of one kind of run.
median() { awk -v kind="$1" -v col="$2" '$1 == kind { print $col }' "$work/runs.txt" | sort -n |
  awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
awk -v runs="$runs" -v nw="$(median none 2)" -v nc="$(median none 3)" -v ew="$(median each 2)" -v ec="$(median each 3)" '
  BEGIN {
    printf "no custom pictures:       game window %7.1f ms, %6.1f ms processor time (median of %d)\n", nw, nc, runs
    printf "36 pictures at the cap:   game window %7.1f ms, %6.1f ms processor time\n", ew, ec
    printf "ratio:                    game window %7.3f,    %6.3f processor time\n", ew / nw, ec / nc
  }' | tee "$work/summary.txt"
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
status=0
wall_ratio=$(awk '/^ratio/ { print $4 }' "$work/summary.txt" | tr -d ',')
if awk -v r="$wall_ratio" 'BEGIN { exit !(r <= 1.10) }'; then
  echo "ok: game window within 10 %"
else
  echo "FAIL: game window 10 % later or more"
  status=1
fi
exit $status
