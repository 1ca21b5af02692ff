#!/usr/bin/env bash
# The tower tool end to end: info, export, build, check and their failures.
# Usage: tower_tool.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$1
tool=$game/nibbet3-tower
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# info on the start tower is one JSON object with 100 rooms of 100 tiles.
"$tool" info "$game/towers/start.nbt" >"$work/info.json"
check "info prints JSON with 100 rooms" python3 -c '
import json, sys
d = json.load(sys.stdin)
assert len(d["rooms"]) == 100 and all(len(r["tiles"]) == 100 for r in d["rooms"])
assert len(d["newGraphics"]) == 36
assert d["playable"] is True and d["warnings"] == [], d["warnings"]
' <"$work/info.json"

# export then build gives the start tower back byte for byte.
"$tool" export "$game/towers/start.nbt" "$work/start.txt"
"$tool" build "$work/start.txt" "$work/start.nbt"
check "export then build is byte-identical" cmp "$game/towers/start.nbt" "$work/start.nbt"

# The same for a tower with odd bytes everywhere, codes above 36 and bytes
# after the end message.
python3 - "$work/odd.nbt" <<'EOF'
import struct, sys
def counted(b):
    return struct.pack("<H", len(b)) + b
out = bytes((i * 13) % 256 for i in range(10000))
out += counted(bytes(range(256))) + counted(b'"\\\r\n\t') + counted(b"\x81\x8d\x8f\x90\x9d\x80\xff")
out += struct.pack("<h", -1)
out += b"".join(counted(b"pic%d.bmp" % i if i % 7 == 0 else b"") for i in range(36))
for r in range(1, 101):
    out += counted(b"song" if r == 5 else b"") + counted(b"Hello \x93room\x94 %d" % r) + counted(b"")
    out += struct.pack("<h", -r) + bytes([r, 255, 101 + r % 7, 0])
out += struct.pack("<i", 2) + counted(b"fin") + bytes(range(200))
open(sys.argv[1], "wb").write(out)
EOF
"$tool" export "$work/odd.nbt" "$work/odd.txt"
"$tool" build "$work/odd.txt" "$work/odd2.nbt"
check "odd tower survives export and build" cmp "$work/odd.nbt" "$work/odd2.nbt"
check "exits above 107 are warned about" sh -c "'$tool' info '$work/odd.nbt' | grep -q 'exitLeft 255 is neither'"

# A truncated tower: what it holds is printed, it is not playable, exit 3.
head -c 10500 "$work/odd.nbt" >"$work/short.nbt"
set +e
"$tool" info "$work/short.nbt" >"$work/short.json"
status=$?
set -e
check "info on a truncated tower exits 3" test "$status" -eq 3
check "a truncated tower is not playable" python3 -c '
import json, sys
assert json.load(sys.stdin)["playable"] is False' <"$work/short.json"
check "export refuses a truncated tower" sh -c "! '$tool' export '$work/short.nbt' '$work/short.txt' 2>/dev/null"

# A malformed source names its file and line; nothing is written.
printf 'title "ok"\nroom 2\nexitTop 300\n' >"$work/bad.txt"
check "a malformed source fails" sh -c "! '$tool' build '$work/bad.txt' '$work/bad.nbt' 2>'$work/bad.err'"
check "the error names the line" grep -q "bad.txt:3: exitTop 300 is outside 0..255" "$work/bad.err"
check "nothing is written for a malformed source" test ! -e "$work/bad.nbt"

# Files that cannot be read at all.
check "info on a missing file fails with a message" \
  sh -c "! '$tool' info '$work/missing.nbt' >/dev/null 2>'$work/err' && test -s '$work/err'"
check "info on a folder fails with a message" \
  sh -c "! '$tool' info '$work' >/dev/null 2>'$work/err' && test -s '$work/err'"
check "wrong arguments exit 2" sh -c "'$tool' frobnicate >/dev/null 2>&1; test \$? -eq 2"

# check: clean towers exit 0, findings exit 1 (one line each, or JSON),
# an unreadable file exits 2 with its message.
check "check: the start tower is clean" sh -c "'$tool' check '$game/towers/start.nbt' >'$work/check.txt'"
check "check: a clean tower says so" grep -q "start.nbt: nothing found" "$work/check.txt"
printf 'startRoom 3\nlinkTop "gone.nbt"\nroom 3\n|##########|\n|#........#|\n|#........#|\n|#........#|\n|#.......D#|\n|#........#|\n|#........#|\n|#........#|\n|#........#|\n|##########|\n' >"$work/faulty.txt"
"$tool" build "$work/faulty.txt" "$work/faulty.nbt"
set +e
"$tool" check "$work/faulty.nbt" >"$work/faulty.out"
status=$?
"$tool" check "$work/faulty.nbt" --json >"$work/faulty.json"
json_status=$?
"$tool" check --json "$work/faulty.nbt" >"$work/faulty-first.json"
"$tool" check "$work/short.nbt" >/dev/null 2>"$work/short.err"
short_status=$?
set -e
check "check: findings exit 1" test "$status" -eq 1
check "check: a finding per line, with its room and cell" \
  grep -qx "$work/faulty.nbt: room 3: The start room has no Nibbet Start tile." "$work/faulty.out"
check "check: --json exits 1 too" test "$json_status" -eq 1
check "check: --json shape" python3 -c '
import json, sys
d = json.load(sys.stdin)
assert list(d) == ["file", "findings"], list(d)
assert d["findings"], d
for f in d["findings"]:
    assert list(f) == ["room", "x", "y", "text"], f
    assert isinstance(f["room"], int) and isinstance(f["x"], int) and isinstance(f["text"], str)
assert {"room": 0, "x": 0, "y": 0, "text": "The top link names gone.nbt, which is not in the towers folder."} in d["findings"]
assert any(f["room"] == 3 and (f["x"], f["y"]) == (9, 5) and "locked elevator" in f["text"] for f in d["findings"]), d
' <"$work/faulty.json"
check "check: --json may come before the file" cmp "$work/faulty.json" "$work/faulty-first.json"
check "check: an unreadable tower exits 2 with its message" \
  sh -c "test '$short_status' -eq 2 && grep -q 'not a whole tower file' '$work/short.err'"

# Hostile files and names: nothing but a regular file is read or replaced,
# reads stop at the game's caps, and nothing takes long.
mkfifo "$work/fifo.nbt"
check "info on a FIFO fails at once" \
  sh -c "! timeout 5 '$tool' info '$work/fifo.nbt' >/dev/null 2>'$work/err' && grep -q 'not a regular file' '$work/err'"
check "info on a device fails at once" \
  sh -c "! timeout 5 '$tool' info /dev/zero >/dev/null 2>'$work/err' && grep -q 'not a regular file' '$work/err'"
check "export onto a FIFO is refused and leaves the FIFO" \
  sh -c "! timeout 5 '$tool' export '$game/towers/start.nbt' '$work/fifo.nbt' 2>'$work/err' &&
         grep -q 'not a regular file' '$work/err' && test -p '$work/fifo.nbt'"
mkdir "$work/folder.nbt"
check "build onto a folder is refused and leaves the folder" \
  sh -c "! '$tool' build '$work/start.txt' '$work/folder.nbt' 2>/dev/null && test -d '$work/folder.nbt'"
check "no temporary file is left behind" sh -c "! ls -A '$work' | grep -q nibbet3-tmp"
python3 -c 'import sys; sys.stdout.write("0" * (100 << 20))' >"$work/digits.txt"
set +e
timeout 20 "$tool" import ascii "$work/digits.txt" "$work/digits.nbt" 2>"$work/digits.err"
digits_status=$?
set -e
check "a 100 MB digit field fails with a short message" \
  sh -c "test '$digits_status' -eq 1 && test \$(wc -c <'$work/digits.err') -lt 400"
long=$(python3 -c 'print("a/" * 16000 + "x.nbt")')
printf 'startRoom 1\nlinkTop "%s"\n' "$long" >"$work/long.txt"
"$tool" build "$work/long.txt" "$work/long.nbt"
set +e
timeout 5 "$tool" check "$work/long.nbt" >"$work/long.out"
long_status=$?
set -e
check "check on a link of 16,000 components ends at once, quoting it short" \
  sh -c "test '$long_status' -eq 1 && grep -q 'The top link names a/a/a/.*…, which is not in the towers folder' '$work/long.out' &&
         test \$(wc -c <'$work/long.out') -lt 4000"
cp "$work/faulty.nbt" "$work/$(printf 'caf\xe9.nbt')"
set +e
"$tool" check --json "$work/$(printf 'caf\xe9.nbt')" >"$work/latin.json"
set -e
check "check --json on a name that is not UTF-8 prints valid JSON" python3 -c '
import json, sys
d = json.load(sys.stdin)
assert d["file"].endswith("caf\ufffd.nbt"), d["file"]
' <"$work/latin.json"

# progress: the Tower Book of the towers beside the tool and the player's
# own, with the records of a progress file; the tool runs from a program
# folder of its own so that only these towers are beside it.
prog=$work/prog
data=$work/data
mkdir -p "$prog/towers" "$data/towers"
cp "$tool" "$prog/"
cp "$game/towers/start.nbt" "$game/towers/Nibbet3T.nbt" "$prog/towers/"
cp "$work/faulty.nbt" "$data/towers/mine.nbt"
printf 'not a tower' >"$data/towers/junk.nbt"
python3 - "$data" "$(sha256sum "$work/faulty.nbt" | cut -d' ' -f1)" <<'EOF'
import json, sys
data, key = sys.argv[1], sys.argv[2]
def finish(ticks, steps, unaided):
    return {"ticks": ticks, "steps": steps, "date": "2026-12-18T13:46:21Z", "unaided": unaided}
record = {"file": "mine.nbt", "path": "/old/mine.nbt", "title": "Mine", "roomsSeen": [3, 4],
          "firstPlayed": "2026-12-17T10:00:00Z", "lastPlayed": "2026-12-18T13:46:21Z", "finished": 3,
          "bestTime": finish(1234, 320, True), "bestSteps": finish(1300, 300, False)}
stale = dict(record, finished=9)
json.dump({"format": 1, "towers": {key: record, "0" * 64: stale}}, open(data + "/progress.json", "w"))
EOF
"$prog/nibbet3-tower" progress --json --data-folder "$data" >"$work/book.json"
check "progress --json: the shipped towers first, then the player's, as the book has them" python3 -c '
import json, sys
rows = json.load(sys.stdin)
assert [r["file"] for r in rows] == ["Nibbet3T.nbt", "start.nbt", "mine.nbt"], rows
for r in rows:
    assert list(r) == ["title", "file", "seen", "rooms", "finished", "bestTicks", "bestSteps", "unaided"], r
never = rows[0]
assert never["seen"] == 0 and never["rooms"] > 0, never
assert [never[k] for k in ("finished", "bestTicks", "bestSteps", "unaided")] == [None] * 4, never
mine = rows[2]
assert mine == {"title": "", "file": "mine.nbt", "seen": 1, "rooms": 1, "finished": 3, "bestTicks": 1234,
                "bestSteps": 300, "unaided": True}, mine
' <"$work/book.json"
"$prog/nibbet3-tower" progress --data-folder "$data" >"$work/book.txt"
check "progress: a table with a header and the book's texts" \
  sh -c "head -1 '$work/book.txt' | grep -q '^Title  *File  *Seen  *Rooms  *Finished  *Best time  *Best steps  *Last played' &&
         grep -q 'mine.nbt  *1  *1  *3  *1:01.7\*  *300  *2026-12-18 13:46' '$work/book.txt' &&
         test \$(wc -l <'$work/book.txt') -eq 4"
check "progress: no progress file is no progress" \
  sh -c "'$prog/nibbet3-tower' progress --data-folder '$work/nowhere' --json | grep -q '\"finished\":null'"
printf '{"format": 1, "towers": ' >"$data/progress.json"
set +e
"$prog/nibbet3-tower" progress --data-folder "$data" >/dev/null 2>"$work/damaged.err"
damaged_status=$?
"$prog/nibbet3-tower" progress --data-folder >/dev/null 2>&1
usage_status=$?
set -e
check "progress: a damaged progress file exits 1, named, and is left where it is" \
  sh -c "test '$damaged_status' -eq 1 && grep -q 'progress.json: damaged' '$work/damaged.err' && test -f '$data/progress.json'"
check "progress: a missing folder after --data-folder exits 2" test "$usage_status" -eq 2

echo "$passed passed, $failures failed"
test "$failures" -eq 0
