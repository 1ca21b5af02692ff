#!/usr/bin/env bash
# Our two legacy sample towers (tests/fixtures/legacy) imported by the tower
# tool and by the editor's Open ASCII/NB2 Tower, saved as tower files, and
# compared field by field (nibbet3-tower info) with what the samples hold,
# read here by Python's own CSV reader. Also a malformed file.
# Usage: legacy_import.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$1
samples=$2/tests/fixtures/legacy
tool=$game/nibbet3-tower
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" info "$game/towers/start.nbt" >"$work/start.json"

# By the tool.
"$tool" import ascii "$samples/lantern-ascii.txt" "$work/tool-ascii.nbt"
"$tool" import nb2 "$samples/lantern-nb2.txt" "$work/tool-nb2.nbt"
"$tool" info "$work/tool-ascii.nbt" >"$work/tool-ascii.json"
"$tool" info "$work/tool-nb2.nbt" >"$work/tool-nb2.json"

# By the editor: import, save (through Save As, offered a tower file of the
# sample's name), leave and play the saved tower.
for format in ascii nb2; do
  item=mnuOpenAscii
  [[ $format == nb2 ]] && item=mnuOpenNb2
  cat >"$work/$format.script" <<SCRIPT
answer yes
menu mLevEdit
answer $samples/lantern-$format.txt
menu $item
dump
answer $work/editor-$format
menu mnuSave
dump
answer yes
menu mnuExit
ms 10
dump
SCRIPT
  "$game/nibbet3" --headless --script "$work/$format.script" >"$work/$format.out"
  "$tool" info "$work/editor-$format.nbt" >"$work/editor-$format.json"
done

python3 - "$work" "$samples" <<'PY'
import csv, json, sys
work, samples = sys.argv[1], sys.argv[2]

def fields(name):
    out = []
    with open(f"{samples}/{name}", newline="", encoding="cp1252") as f:
        for line in f.read().splitlines():
            if line.strip():
                out += next(csv.reader([line]))
    return out

def rooms_of(tiles_at, room_info):
    return [dict(room_info(r), tiles=[int(t) for t in tiles_at(r)]) for r in range(100)]

start = json.load(open(f"{work}/start.json"))

a = fields("lantern-ascii.txt")
assert len(a) == 10840, len(a)
ascii_rooms = rooms_of(
    lambda r: a[40 + r * 108 + 8: 40 + r * 108 + 108],
    lambda r: dict(zip(["music", "enterText", "exitText"], a[40 + r * 108: 40 + r * 108 + 3]),
                   **dict(zip(["tags", "exitTop", "exitLeft", "exitRight", "exitBottom"],
                              map(int, a[40 + r * 108 + 3: 40 + r * 108 + 8])))))
ascii = {"title": a[1], "startRoom": int(a[0]), "linkTop": a[2], "linkBottom": a[3], "newGraphics": a[4:40],
         "rooms": ascii_rooms, "fileVersion": 3}

n = fields("lantern-nb2.txt")
assert len(n) == 100 * 101 + 1 + 23 + 1, len(n)
nb2_rooms = rooms_of(lambda r: n[r * 101 + 1: r * 101 + 101],
                     lambda r: {"music": n[r * 101], "enterText": "", "exitText": "", "tags": 0,
                                "exitTop": 0, "exitLeft": 0, "exitRight": 0, "exitBottom": 0})
nb2 = {"title": n[-1], "startRoom": int(n[10100]), "linkTop": "", "linkBottom": "", "rooms": nb2_rooms}

def same(got, expected, what):
    for key, value in expected.items():
        if key == "rooms":
            for r, (g, e) in enumerate(zip(got["rooms"], value), 1):
                for k in e:
                    assert g[k] == e[k], f"{what}: room {r} {k}: {g[k]!r} != {e[k]!r}"
        else:
            assert got[key] == value, f"{what}: {key}: {got[key]!r} != {value!r}"

load = lambda name: json.load(open(f"{work}/{name}.json"))
# The tool starts from an empty tower: what a format lacks is empty.
same(load("tool-ascii"), dict(ascii, endMessage=""), "tool, ascii")
same(load("tool-nb2"), dict(nb2, endMessage="", newGraphics=n[10101:10124] + [""] * 13), "tool, nb2")
# The editor keeps what the format lacks from the tower it had open.
same(load("editor-ascii"), dict(ascii, endMessage=start["endMessage"]), "editor, ascii")
same(load("editor-nb2"), dict(nb2, endMessage=start["endMessage"], fileVersion=start["fileVersion"],
                              newGraphics=n[10101:10124] + start["newGraphics"][23:]), "editor, nb2")

for fmt, title in (("ascii", ascii["title"]), ("nb2", nb2["title"])):
    imported, saved, played = [json.loads(line) for line in open(f"{work}/{fmt}.out")]
    sample = f"{samples}/lantern-{fmt}.txt"
    assert imported["TowerFile"] == sample and imported["editor"]["Modified"], imported["editor"]
    dialog = saved["fileDialogs"][0]
    assert dialog["title"] == "Save Nibbet 3 Tower As" and dialog["name"] == f"lantern-{fmt}.nbt", dialog
    assert saved["TowerFile"] == f"{work}/editor-{fmt}.nbt" and not saved["editor"]["Modified"], saved
    assert played["gameVisible"] and played["TowerTitle"] == title, played
    assert played["CurRoom"] == (ascii if fmt == "ascii" else nb2)["startRoom"], played["CurRoom"]
print("imports ok")
PY

# A malformed file names its line and field and writes nothing.
printf '"A title, first"\r\n"x"\r\n' >"$work/bad.txt"
if "$tool" import ascii "$work/bad.txt" "$work/bad.nbt" 2>"$work/err.txt"; then
  echo "a malformed file was imported"; exit 1
fi
grep -qF 'bad.txt:1: the start room is "A title, first", not a number' "$work/err.txt" ||
  { echo "unexpected error: $(cat "$work/err.txt")"; exit 1; }
[[ ! -e $work/bad.nbt ]] || { echo "a failed import wrote a file"; exit 1; }
echo "legacy import ok"
