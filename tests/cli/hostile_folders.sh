#!/usr/bin/env bash
# The game among files that are not what they seem: a program folder whose
# name is not UTF-8, a tower that names huge pictures, an oversized file and
# a FIFO as its tile pictures, and a settings file that is a FIFO. Each run
# is cut off after a minute: what goes wrong here hangs.
# Usage: hostile_folders.sh GAME_DIR SOURCE_DIR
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
assert dump["message"] == dump["textsShown"][-1] and "Welcome" in dump["message"], dump["message"]  # the start room greets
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

# Tile pictures: a 5000 x 5000 PNG (24 KB; decoded 100 MB), a small picture
# padded past the byte cap, and a FIFO each stand in for a third of the tile
# kinds. The game starts at once and shows the built-in tiles, as for a
# missing picture; a good picture named the same way is shown.
python3 - "$portable/PICS" <<'PY'
import struct, sys, zlib
def png(path, width, height, row, padding=0):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    colour = 2 if len(row) == 3 * width else 0
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    data = zlib.compress((b"\0" + row) * height, 9)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))
        out.write(b"\0" * padding)
folder = sys.argv[1]
png(folder + "/huge.png", 5000, 5000, b"\0" * 5000)
png(folder + "/padded.png", 32, 32, b"\x80" * 32, padding=4 << 20)
png(folder + "/magenta.png", 32, 32, b"\xff\x00\xff" * 32)
PY
mkfifo "$portable/PICS/fifo.png"
names=(huge.png padded.png fifo.png)
{
  sed '/^fileVersion/q' "$source/data/towers/start.txt"
  for code in $(seq 0 35); do echo "graphic $code \"${names[code % 3]}\""; done
  sed '1,/^fileVersion/d' "$source/data/towers/start.txt"
} >"$work/hostile.txt"
sed '/^fileVersion/a graphic 0 "magenta.png"' "$source/data/towers/start.txt" >"$work/magenta.txt"
cp "$source/data/towers/start.txt" "$work/plain.txt"
for tower in plain hostile magenta; do
  "$game/nibbet3-tower" build "$work/$tower.txt" "$work/$tower.nbt"
  timeout 60 "$portable/nibbet3" --screenshot "$work/$tower.png" "$work/$tower.nbt" 2>/dev/null
done
cmp -s "$work/plain.png" "$work/hostile.png" || fail "the hostile pictures changed the start room"
cmp -s "$work/plain.png" "$work/magenta.png" && fail "a good custom picture is not shown"
[[ -p $portable/PICS/fifo.png ]] || fail "the picture FIFO is gone"

# A settings file that is a FIFO: the game window still comes up, and the
# FIFO is left in place.
mkdir -p "$HOME/.config"
mkfifo "$HOME/.config/Nibbet3.conf"
NIBBET3_STARTUP_REPORT=1 timeout 60 "$game/nibbet3" >"$work/startup.txt" 2>&1 &
player=$!
for _ in $(seq 600); do
  grep -q "startup: game_window" "$work/startup.txt" && break
  kill -0 "$player" 2>/dev/null || break
  sleep 0.1
done
kill "$player" 2>/dev/null || true
wait "$player" 2>/dev/null || true
grep -q "startup: game_window" "$work/startup.txt" || fail "no game window with a FIFO as the settings file"
[[ -p $HOME/.config/Nibbet3.conf ]] || fail "the settings FIFO was replaced"

echo "hostile files ok"
