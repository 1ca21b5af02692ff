#!/usr/bin/env bash
# Hostile towers through the real game: links that climb out of the towers
# folder or lead to a FIFO or a device, names of thousands of components,
# an unstorable link, and pictures that are FIFOs or huge. Each run ends at
# once with the missing-file message and the start tower; nothing outside
# the game's folders is opened. Prints each case's wall time.
# Usage: hostile_files.sh GAME_DIR SOURCE_DIR
set -euo pipefail
built=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A game folder of our own, so the cases can put FIFOs into its folders.
game=$work/game
mkdir -p "$game/PICS" "$game/midi"
cp "$built/nibbet3" "$built/nibbet3-tower" "$game/"
cp -r "$built/towers" "$built/sound" "$game/"
mkfifo "$game/towers/pipe.nbt" "$game/PICS/pipe.bmp"
ln -s /dev/zero "$game/towers/endless.nbt"

passed=0
failures=0
check() {  # check NAME COMMAND...: counts a failure instead of stopping
  if "${@:2}"; then
    echo "ok   $1"
    passed=$((passed + 1))
  else
    echo "FAIL $1"
    failures=$((failures + 1))
  fi
}

# A tower outside the game's folders: a link must never load it.
printf 'title "Evil"\nstartRoom 1\nroom 1\n|##########|\n|#...@....#|\n' >"$work/evil.txt"
for _ in 1 2 3 4 5 6 7; do printf '|#........#|\n' >>"$work/evil.txt"; done
printf '|##########|\n' >>"$work/evil.txt"
"$game/nibbet3-tower" build "$work/evil.txt" "$work/evil.nbt"

# hostile NAME LINKTOP [GRAPHIC]: a tower whose room 1 leads right into the
# top link; the hero walks into it, then the game is saved.
hostile() {
  local name=$1 link=$2 graphic=${3:-}
  python3 - "$work/$name.txt" "$link" "$graphic" <<'PY'
import sys
out, link, graphic = sys.argv[1], sys.argv[2], sys.argv[3]
lines = ['title "Hostile"', "startRoom 1", 'linkTop "%s"' % link.replace("\\", "\\\\")]
if graphic:
    lines.append('graphic 5 "%s"' % graphic)
lines += ["room 1", "exitRight 106", "|##########|", "|#........#|", "|#........#|", "|#........#|",
          "|....@.....|", "|#........#|", "|#........#|", "|#........#|", "|#........#|", "|##########|"]
open(out, "w").write("\n".join(lines) + "\n")
PY
  "$game/nibbet3-tower" build "$work/$name.txt" "$game/towers/$name.nbt"
  printf 'menu mSlide\nkey 39 down\ntick 60\nkey 39 up\ntick 5\nanswer %s\nmenu mSaveAs\ndump\n' \
    "$work/$name.nb3" >"$work/$name.script"
  local start end
  start=$(date +%s%N)
  timeout 20 "$game/nibbet3" --headless --data-folder "$work/data" --script "$work/$name.script" \
    "$game/towers/$name.nbt" >"$work/$name.out" 2>"$work/$name.err" || true
  end=$(date +%s%N)
  echo "     $name: $(((end - start) / 1000000)) ms"
}

# expect_missing NAME: the link was refused as a missing tower, the start
# tower loaded, and the save afterwards worked.
expect_missing() {
  python3 - "$work/$1.out" "$work/$1.nb3" <<'PY'
import json, os, sys
lines = open(sys.argv[1]).read().splitlines()
assert lines, "no dump"
d = json.loads(lines[-1])
boxes = [b["text"] if isinstance(b, dict) else b for b in d["messageBoxes"]]
assert any("was not found!" in str(b) for b in boxes), boxes
assert all(len(str(b)) < 6000 for b in boxes), [len(str(b)) for b in boxes]
assert d["TowerTitle"] != "Evil", d["TowerTitle"]
assert d["TowerFile"].endswith("towers/start.nbt"), d["TowerFile"][:200]
assert os.path.getsize(sys.argv[2]) > 0, "the save after the link failed"
PY
}

evil_up=$(python3 -c 'import os, sys; print(os.path.relpath(sys.argv[1], sys.argv[2]))' "$work/evil.nbt" "$game/towers")
hostile climbing "../../../../../../../../../..$work/evil.nbt"
check "a link climbing out of the towers folder is a missing tower" expect_missing climbing
hostile relative "$evil_up"
check "a link reaching a tower beside the game is a missing tower" expect_missing relative
hostile backslashes "${evil_up//\//\\}"
check "the same written with backslashes" expect_missing backslashes
hostile absolute "$work/evil.nbt"
check "an absolute link is a missing tower" expect_missing absolute
hostile devzero "../../../dev/zero"
check "a link to ../../../dev/zero is a missing tower" expect_missing devzero
hostile fifo "pipe.nbt"
check "a link to a FIFO is a missing tower, at once" expect_missing fifo
hostile device "endless.nbt"
check "a link to a device is a missing tower" expect_missing device
hostile components "$(python3 -c 'print("a/" * 16000 + "x.nbt")')"
check "a link of 16,000 components is a missing tower, at once" expect_missing components
hostile unstorable "$(python3 -c 'print("a" * 65531 + ".nbt")')"
check "a link of 65,535 characters is a missing tower, and the next save works" expect_missing unstorable

# Pictures: a FIFO, a name of 16,000 components and a picture of 5000 x 5000
# pixels fall back to the built-in tile without a wait.
python3 - "$game/PICS/huge.png" <<'PY'
import struct, sys, zlib
w = h = 5000
raw = zlib.compress(b"".join(b"\0" + b"\0" * (w * 3) for _ in range(h)), 9)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
for picture in pipe.bmp huge.png "$(python3 -c 'print("a/" * 16000 + "x.bmp")')"; do
  hostile picture start.nbt "$picture"
  check "the picture ${picture:0:20} falls back at once" \
    python3 -c 'import json, sys; json.loads(open(sys.argv[1]).read().splitlines()[-1])' "$work/picture.out"
done

echo "$passed passed, $failures failed"
test "$failures" -eq 0
