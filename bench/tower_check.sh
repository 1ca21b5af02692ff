#!/usr/bin/env bash
# "nibbet3-tower check" as a whole process on a tower of 100 connected rooms
# (every room joined to the next by elevators and by openings in its walls),
# and on the same tower naming the longest names a tower may hold (both
# links, every tile picture and every room's music: 1,024 bytes in 8
# components): wall time of a run, mean and fastest of RUNS (default 20).
# The walk alone is timed by nibbet3_bench --benchmark_filter=CheckTower.
# Usage: bench/tower_check.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
tool=$build/game/nibbet3-tower
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/connected.txt" "$work/longnames.txt" <<'PY'
import sys
# The longest legal name: 8 components, 1,024 bytes in all.
def longest(ext):
    part = "n" * 127
    name = "/".join([part] * 7) + "/"
    return name + "x" * (1024 - len(name) - len(ext)) + ext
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
named = [out[0], f'linkTop "{longest(".nbt")}"', f'linkBottom "{longest(".nbt")}"']
named += [f'graphic {code} "{longest(".bmp")}"' for code in range(36)]
for line in out[1:]:
    named.append(line)
    if line.startswith("room "):
        named.append(f'music "{longest(".mid")}"')
open(sys.argv[2], "w").write("\n".join(named) + "\n")
PY
"$tool" build "$work/connected.txt" "$work/connected.nbt"
"$tool" build "$work/longnames.txt" "$work/longnames.nbt"
"$tool" check "$work/connected.nbt" >/dev/null || { echo "the tower is not clean" >&2; exit 1; }

python3 - "$tool" "$work" "$runs" <<'PY'
import subprocess, sys, time
tool, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
for name in ("connected", "longnames"):
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        # Findings (the long names are missing files) exit 1.
        subprocess.run([tool, "check", f"{work}/{name}.nbt"], stdout=subprocess.DEVNULL)
        times.append((time.perf_counter() - t0) * 1000)
    print(f"check {name}: runs={runs} mean_ms={sum(times) / len(times):.2f} min_ms={min(times):.2f}")
PY
