#!/usr/bin/env bash
# The game's headless runner end to end: a script of commands against the
# shipped start tower, a bad script, one out of range, and an unknown option.
# Usage: headless.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/script.txt" <<'SCRIPT'
seed 7
dump
menu msound
tick 4
dump
SCRIPT
"$game/nibbet3" --headless --script "$work/script.txt" >"$work/out.txt"
python3 - "$work/out.txt" <<'PY'
import json, sys
dumps = [json.loads(line) for line in open(sys.argv[1])]
assert len(dumps) == 2, dumps
first, second = dumps
assert first["TowerFile"].endswith("towers/start.nbt"), first["TowerFile"]
assert first["TowerTitle"] and first["CurRoom"] == first["StartRoom"]
assert len(first["room"]) == 100
assert first["options"]["msound"] is True and second["options"]["msound"] is False
PY

# F9 reaches its menu item as in the window: the room's text again; the
# dump names the window's title and whether a key is awaited.
printf 'menu mnuShowText\ndump\nkey 120 down\nkey 120 up\ndump\n' >"$work/f9.txt"
"$game/nibbet3" --headless --script "$work/f9.txt" >"$work/f9-out.txt"
python3 - "$work/f9-out.txt" <<'PY'
import json, sys
before, after = [json.loads(line) for line in open(sys.argv[1])]
assert before["windowTitle"] == "Nibbet 3 - %s - Room %d" % (before["TowerTitle"], before["CurRoom"]), before["windowTitle"]
assert before["waitCue"] is False
assert after["message"] and after["message"] == after["textsShown"][-1], after["message"]
PY

# With the splash: its picture while it plays, then the game.
printf 'ms 600\nsplashshot %s\nms 600\ndump\n' "$work/splash.png" >"$work/splash.txt"
"$game/nibbet3" --headless --splash --script "$work/splash.txt" >"$work/splash-out.txt"
python3 - "$work/splash.png" "$work/splash-out.txt" <<'PY'
import json, struct, sys
png = open(sys.argv[1], "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
assert struct.unpack(">II", png[16:24]) == (272, 101), struct.unpack(">II", png[16:24])
dump = json.loads(open(sys.argv[2]).readline())
assert dump["gameVisible"] and not dump["splashVisible"] and dump["splashTitleLeft"] == 0, dump
PY

printf 'dump\nwalk left\n' >"$work/bad.txt"
if "$game/nibbet3" --headless --script "$work/bad.txt" >/dev/null 2>"$work/err.txt"; then
  echo "a bad script must fail"; exit 1
fi
grep -q "bad.txt:2: unknown command 'walk'" "$work/err.txt"

# Clock time out of range is refused before the game starts: nothing dumped.
printf 'dump\nms 1000000001\n' >"$work/long.txt"
if "$game/nibbet3" --headless --script "$work/long.txt" >"$work/long-out.txt" 2>"$work/err.txt"; then
  echo "a script past the clock's range must fail"; exit 1
fi
grep -q "long.txt:2: 'ms' takes the script past 1000000000 ms of virtual time" "$work/err.txt"
test ! -s "$work/long-out.txt"

if "$game/nibbet3" --no-such-option 2>/dev/null; then
  echo "an unknown option must fail"; exit 1
fi
echo "headless runner ok"
