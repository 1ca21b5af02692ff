#!/usr/bin/env bash
# Checks that the source folders only include downwards. Their floors, lowest
# first:
#   platform < state < gfx < play, editor < enemies < game < qt < app
# A file may include headers of its own folder and of lower floors; play and
# editor share a floor and keep out of each other. Each include that reaches
# up or sideways is printed as FILE:LINE: #include "..." (WHY), then a count;
# exit 1. So is an exception below that no longer occurs, so that the table
# only ever lists what the code needs. Clean: prints "layers ok", exit 0.
# Usage: scripts/check-layers.sh [ROOT] (default: this repository)
set -euo pipefail
if [ $# -gt 0 ]; then
  root=$1
else
  root="$(dirname "$0")/.."
fi

# The includes allowed to reach up anyway, as "FILE -> HEADER", paths from ROOT.
allowed=(
  # The laser key of the hero's abilities fires the laser.
  "src/play/Abilities.cpp -> enemies/Laser.h"
  # A ball on a falling floor falls through the clock's own ball-move test.
  "src/play/FallingFloors.cpp -> enemies/EnemyClock.h"
)

floors="platform=0 state=1 gfx=2 play=3 editor=3 enemies=4 game=5 qt=6 app=7"

cd "$root" || exit 2
dirs=()
for entry in $floors; do
  folder=${entry%%=*}
  if [ "$folder" = app ]; then dir=app; else dir=src/$folder; fi
  if [ -d "$dir" ]; then dirs+=("$dir"); fi
done
if [ ${#dirs[@]} -eq 0 ]; then
  echo "check-layers: no source folders under $root" >&2
  exit 2
fi

# grep exits 1 when nothing matches, which is no fault here.
{ grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/' "${dirs[@]}" || test $? -eq 1; } |
  LC_ALL=C sort -t: -k1,1 -k2,2n |
  FLOORS=$floors ALLOWED=$(printf '%s\n' "${allowed[@]}") awk '
  BEGIN {
    n = split(ENVIRON["FLOORS"], entries, " ")
    for (i = 1; i <= n; i++) {
      split(entries[i], kv, "=")
      floor[kv[1]] = kv[2] + 0
    }
    n = split(ENVIRON["ALLOWED"], pairs, "\n")
    for (i = 1; i <= n; i++) {
      if (pairs[i] == "") continue
      split(pairs[i], fh, " -> ")
      allowed[fh[1] SUBSEP fh[2]] = 1
      order[++allowedCount] = fh[1] SUBSEP fh[2]
    }
    bad = 0
  }
  {
    # FILE:LINE:TEXT, and file names here hold no colons.
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    header = text; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
    target = header; sub(/\/.*/, "", target)
    if (!(target in floor)) next
    own = file; sub(/^src\//, "", own); sub(/\/.*/, "", own)
    if ((file SUBSEP header) in allowed) { seen[file SUBSEP header] = 1; next }
    if (floor[target] > floor[own] || (floor[target] == floor[own] && target != own)) {
      sub(/^[[:space:]]+/, "", text)
      printf "%s:%s: %s (%s may not include %s)\n", file, line, text, own, target
      bad++
    }
  }
  END {
    stale = 0
    for (i = 1; i <= allowedCount; i++) {
      if (order[i] in seen) continue
      split(order[i], fh, SUBSEP)
      printf "%s: the allowed include \"%s\" no longer occurs (stale exception)\n", fh[1], fh[2]
      stale++
    }
    if (bad + stale == 0) { print "layers ok"; exit 0 }
    printf "%d include%s against the layers, %d stale exception%s\n", \
      bad, bad == 1 ? "" : "s", stale, stale == 1 ? "" : "s"
    exit 1
  }'
