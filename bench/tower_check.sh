#!/usr/bin/env bash
# "nibbet3-tower check" as a whole process on a tower of 100 connected rooms
# (every room joined to the next by elevators and by openings in its walls):
# wall time of a run, mean and fastest of RUNS (default 20). The walk alone
# is timed by nibbet3_bench --benchmark_filter=CheckTower.
# Usage: bench/tower_check.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
tool=$build/game/nibbet3-tower
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/connected.txt" <<'PY'
import sys
out = ["startRoom 1"]
for r in range(1, 101):
    rows = [list("#........#") for _ in range(10)]
    rows[0] = list("##########")
    rows[9] = list("##########")
    rows[2][2] = "u" if r < 100 else "k"   # up at (3, 3)
    rows[6][6] = "d" if r > 1 else "@"     # down at (7, 7)
    rows[4][0] = rows[4][9] = "."          # openings at (1, 5) and (10, 5)
    out += [f"room {r}", f'enterText "Room {r}"', f"exitLeft {r - 1 if r > 1 else 100}",
            f"exitRight {r + 1 if r < 100 else 1}"]
    out += ["|" + "".join(row) + "|" for row in rows]
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY
"$tool" build "$work/connected.txt" "$work/connected.nbt"
"$tool" check "$work/connected.nbt" >/dev/null || { echo "the tower is not clean" >&2; exit 1; }

python3 - "$tool" "$work/connected.nbt" "$runs" <<'PY'
import subprocess, sys, time
tool, tower, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = []
for _ in range(runs):
    t0 = time.perf_counter()
    subprocess.run([tool, "check", tower], check=True, stdout=subprocess.DEVNULL)
    times.append((time.perf_counter() - t0) * 1000)
print(f"check: runs={runs} mean_ms={sum(times) / len(times):.2f} min_ms={min(times):.2f}")
PY
