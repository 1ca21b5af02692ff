#!/usr/bin/env bash
# Writes what a build does into OUT_DIR, so that two builds can be shown to
# behave byte for byte the same (a refactor must change nothing):
#   solutions/  each tests/solutions script played on the shipped towers
#   fixtures/   each tests/fixtures script played on its fixture towers, as
#               its test plays it, and those towers as the tower tool built them
#   screenshots/ rooms of the shipped towers at zoom 1 and 2, and the editor
#   monkey/     a seeded monkey run's log
#   exit-codes.txt  every run's exit code; inputs.sha256  what was played
# Each run's stdout is NAME.out and its stderr NAME.err. Every run plays from
# a fresh copy of the program folder at one fixed path, with a fixed data
# folder, home and temp folder, because the dumps hold absolute paths.
# The scripts and fixtures played are this repository's, whichever build.
# Exits 1 when a run fails or leaves no output, so a crash never passes for
# "the same".
# Usage: scripts/same-behaviour.sh BUILD_DIR OUT_DIR
#        scripts/same-behaviour.sh --compare DIR_A DIR_B
#          lists the files that differ; exit 1 when any do.
set -euo pipefail

usage() {
  echo "usage: scripts/same-behaviour.sh BUILD_DIR OUT_DIR" >&2
  echo "       scripts/same-behaviour.sh --compare DIR_A DIR_B" >&2
  exit 2
}

if [ "${1:-}" = --compare ]; then
  [ $# -eq 3 ] || usage
  for dir in "$2" "$3"; do
    if [ ! -f "$dir/exit-codes.txt" ]; then
      echo "$dir holds no outputs of scripts/same-behaviour.sh" >&2
      exit 2
    fi
  done
  if diff -r -q "$2" "$3"; then
    echo "same: $(find "$2" -type f | wc -l) files"
    exit 0
  fi
  exit 1
fi
[ $# -eq 2 ] || usage

sources=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
out=$2
for program in game/nibbet3 game/nibbet3-tower nibbet3-monkey; do
  if [ ! -x "$build/$program" ]; then
    echo "$build/$program is missing: build it first" >&2
    exit 2
  fi
done

# The fixed place every run plays in. Two runs at once would trample it.
base=/tmp/nibbet3-same-behaviour
game=$base/game
mkdir -p "$base"
exec 9>"$base.lock"
if ! flock -n 9; then
  echo "another scripts/same-behaviour.sh is running" >&2
  exit 2
fi

# OUT_DIR is emptied first, but only when it is one of ours.
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ] && [ ! -f "$out/exit-codes.txt" ]; then
  echo "$out is not empty and holds no earlier outputs; not touching it" >&2
  exit 2
fi
rm -rf "$out"
mkdir -p "$out"/{solutions,fixtures/towers,screenshots,monkey}
out=$(cd "$out" && pwd)
: >"$out/exit-codes.txt"

# What was played, so that a difference in the inputs shows as such.
(cd "$sources" && sha256sum tests/solutions/*.script tests/fixtures/*.script tests/fixtures/towers/*.txt) \
  >"$out/inputs.sha256"

# A fresh program folder, data folder, home and temp folder: no run sees what
# an earlier one saved.
fresh() {
  rm -rf "$game" "${base:?}/data" "${base:?}/home" "${base:?}/tmp"
  mkdir -p "$base/data" "$base/home" "$base/tmp"
  chmod 700 "$base/tmp"  # Qt wants its runtime folder private
  cp -a "$build/game" "$game"
}

failed=()
# run NAME LIMIT PRODUCT COMMAND...: runs COMMAND in a clean environment for
# at most LIMIT seconds with its stdout and stderr in OUT_DIR/NAME.out and
# .err; it has failed when it exits non-zero or PRODUCT (a file) is empty.
run() {
  local name=$1 limit=$2 product=$3 status
  shift 3
  set +e
  (cd "$base" && env -i PATH=/usr/bin:/bin HOME="$base/home" TMPDIR="$base/tmp" LC_ALL=C.UTF-8 \
     XDG_CONFIG_HOME="$base/home/.config" XDG_DATA_HOME="$base/home/.local/share" \
     XDG_CACHE_HOME="$base/home/.cache" XDG_RUNTIME_DIR="$base/tmp" \
     QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
     timeout --kill-after=10 "$limit" "$@") >"$out/$name.out" 2>"$out/$name.err"
  status=$?
  set -e
  echo "$name $status" >>"$out/exit-codes.txt"
  if [ "$status" -ne 0 ]; then
    failed+=("$name exited $status")
  elif [ ! -s "$product" ]; then
    failed+=("$name left no $(basename "$product")")
  fi
  printf '%-40s exit %s\n' "$name" "$status"
}

# 1. The solutions, each on the shipped towers from its own tower.
for script in "$sources"/tests/solutions/*.script; do
  name=$(basename "$script" .script)
  fresh
  run "solutions/$name" 300 "$out/solutions/$name.out" \
    "$game/nibbet3" --headless --data-folder "$base/data" --script "$script" "$game/towers/$name.nbt"
done

# 2. The fixture scripts, as tests/core/Journey_test.cpp plays them: a towers
# folder of only their towers, the first one as the start tower, and no
# tower named on the command line.
fixture_towers=(
  "journey:journey journey2"
  "arsenal:arsenal"
  "mecha:mecha"
)
for entry in "${fixture_towers[@]}"; do
  name=${entry%%:*}
  fresh
  rm -f "$game"/towers/*
  first=1
  for tower in ${entry#*:}; do
    if [ $first = 1 ]; then file=start.nbt; else file=$tower.nbt; fi
    first=0
    run "fixtures/towers/$name-$tower" 60 "$game/towers/$file" \
      "$game/nibbet3-tower" build "$sources/tests/fixtures/towers/$tower.txt" "$game/towers/$file"
    if [ -f "$game/towers/$file" ]; then cp "$game/towers/$file" "$out/fixtures/towers/$name-$tower.nbt"; fi
  done
  run "fixtures/$name" 300 "$out/fixtures/$name.out" \
    "$game/nibbet3" --headless --data-folder "$base/data" --script "$sources/tests/fixtures/$name.script"
done

# 3. Screenshots: rooms with enemies, switches, warps, elevators, dark and
# half-lit rooms, falling death and the Mecha Nibbet's hall, spread over the
# shipped towers; then the editor.
rooms=(
  "start 9"       # bowling balls and slugs
  "start 20"      # the options room, a switch
  "Nibbet3T 6"    # fake walls and breaking floors, no ESP
  "Nibbet3T 7"    # twelve bowling balls
  "Nibbet3T 8"    # no light
  "Nibbet3E1 84"  # little light, falling death, an elevator
  "Nibbet3E1 87"  # switching tiles, a warp tile, elevators
  "Nibbet3E2 4"   # no light and falling death
  "Nibbet3E2 24"  # switching tiles, cracked walls, cherry bombs
  "Nibbet3E3 30"  # the last Mecha Nibbet's hall, a statue
)
for entry in "${rooms[@]}"; do
  read -r tower room <<<"$entry"
  for zoom in 1 2; do
    name=screenshots/$tower-room$room-zoom$zoom
    fresh
    run "$name" 60 "$out/$name.png" \
      "$game/nibbet3" --screenshot "$out/$name.png" --zoom "$zoom" --room "$room" "$game/towers/$tower.nbt"
  done
done
for entry in "start 1 1" "Nibbet3E1 87 2"; do
  read -r tower room zoom <<<"$entry"
  name=screenshots/editor-$tower-room$room-zoom$zoom
  fresh
  run "$name" 60 "$out/$name.png" \
    "$game/nibbet3" --screenshot "$out/$name.png" --editor --zoom "$zoom" --room "$room" "$game/towers/$tower.nbt"
done

# 4. The monkey, three virtual minutes a tower from seed 7. How long it took
# on this machine is no behaviour: those figures are blanked.
# A failure's script names the monkey's work folder, which holds its process
# id: that is blanked too.
fresh
run monkey/seed7-3min 1800 "$out/monkey/seed7-3min.out" \
  "$build/nibbet3-monkey" "$game" "$sources" 3 7
grep -h ' commands in ' "$out/monkey/seed7-3min.out" | sed 's/^/  monkey: /' || true
sed -i -E -e 's/ commands in [0-9.e+-]+ s, [0-9.e+-]+ s of processor time \([0-9]+ commands per processor second\)/ commands in (some) s, (some) s of processor time ((some) commands per processor second)/' \
  -e 's/nibbet3-monkey-[0-9]+/nibbet3-monkey-PID/g' "$out/monkey/seed7-3min.out"

rm -rf "$game" "${base:?}/data" "${base:?}/home" "${base:?}/tmp"
echo "$(find "$out" -type f | wc -l) files in $out"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
