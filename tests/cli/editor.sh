#!/usr/bin/env bash
# The tower editor end to end without a window: open it from the game on the
# shipped start tower, paint with both buttons, give a tile a picture name,
# save the tower under a new name, read it back with the tower tool, leave
# the editor and play the painted tower. Also the editor's screenshots.
# Usage: editor.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/script.txt" <<SCRIPT
answer yes
menu mLevEdit
dump
edpalette 45 45            # Cracked Wall
edmouse down 1 48 48       # cell (2, 2)
edmouse move 1 80 48       # dragged to (3, 2)
edmouse up 0 80 48
edmouse down 2 112 48      # Floor at (4, 2)
edtext crack #2.png
answer $work/painted
menu mnuSaveAs
dump
answer yes
menu mnuExit
ms 10
dump
SCRIPT
"$game/nibbet3" --headless --script "$work/script.txt" >"$work/out.txt"
"$game/nibbet3-tower" info "$work/painted.nbt" >"$work/info.json"
python3 - "$work/out.txt" "$work/info.json" "$work/painted.nbt" <<'PY'
import json, sys
dumps = [json.loads(line) for line in open(sys.argv[1])]
info = json.load(open(sys.argv[2]))
assert len(dumps) == 3, dumps
opened, saved, left = dumps
assert opened["editor"]["open"] and not opened["gameVisible"], opened["editor"]
room = opened["CurRoom"]
assert saved["TowerFile"] == sys.argv[3], saved["TowerFile"]
assert not saved["editor"]["Modified"], saved["editor"]
assert saved["editor"]["caption"].startswith("Nibbet 3 Tower Editor - " + sys.argv[3] + ": ")
tiles = info["rooms"][room - 1]["tiles"]
assert tiles[11] == 2 and tiles[12] == 2 and tiles[13] == 15, tiles[10:20]
assert info["newGraphics"][2] == "crack #2.png", info["newGraphics"]
assert not left["editor"]["open"] and left["gameVisible"], left
assert left["TowerFile"] == sys.argv[3] and left["CurRoom"] == room
assert left["room"][11] == 2 and left["room"][13] == 15, left["room"][10:20]
PY

# Screenshots of the editor at zoom 1 and 2.
png_size() {
  python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1"
}
"$game/nibbet3" --screenshot "$work/one.png" --editor --zoom 1 2>/dev/null
[[ $(png_size "$work/one.png") == 453x342 ]] || { echo "zoom 1 is $(png_size "$work/one.png")"; exit 1; }
"$game/nibbet3" --screenshot "$work/two.png" --editor --zoom 2 --room 2 "$work/painted.nbt" 2>/dev/null
[[ $(png_size "$work/two.png") == 906x684 ]] || { echo "zoom 2 is $(png_size "$work/two.png")"; exit 1; }
echo "tower editor ok"
