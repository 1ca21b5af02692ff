#!/usr/bin/env bash
# The game among files that are not what they seem: a program folder whose
# name is not UTF-8. Each run is cut off after a minute: what goes wrong
# here hangs.
# Usage: hostile_files.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
# The game's settings and per-user files stay in the scratch folder.
export HOME=$work/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME"

# The start tower, as a dump shows it loaded from FOLDER (its name as the
# dump spells it: a byte that is not UTF-8 becomes U+FFFD).
expect_start_tower() {
  python3 - "$1" "$2" <<'PY'
import json, sys
dump = json.loads(open(sys.argv[1], encoding="utf-8").readline())
folder = sys.argv[2].encode("utf-8", "surrogateescape").decode("utf-8", "replace")
assert dump["TowerFile"] == folder + "/towers/start.nbt", dump["TowerFile"]
assert dump["message"].endswith("Loaded."), dump["message"]
PY
}

# A program folder named with the byte 0xE9 (é in Latin-1), laid out as the
# build lays out its game folder, and an installed game under such a name
# (the program in games/, its data in share/nibbet3).
odd=$work/$'caf\xe9'
portable=$odd/game
installed=$odd/prefix
mkdir -p "$portable" "$installed/games" "$installed/share/nibbet3"
cp -R "$game/." "$portable/"
cp "$game/nibbet3" "$installed/games/"
for data in towers sound midi PICS help.txt; do cp -R "$game/$data" "$installed/share/nibbet3/"; done
printf 'dump\n' >"$work/dump.txt"
cd "$work"  # not a folder with towers in it
timeout 60 "$portable/nibbet3" --headless --script "$work/dump.txt" >"$work/portable.json"
expect_start_tower "$work/portable.json" "$portable"
timeout 60 "$installed/games/nibbet3" --headless --script "$work/dump.txt" >"$work/installed.json"
expect_start_tower "$work/installed.json" "$installed/share/nibbet3"

echo "hostile files ok"
