#!/usr/bin/env bash
# The installed game: cmake --install into a scratch prefix gives the game,
# its data, the menu entry, the icons and the AppStream metainfo (both
# validated); the installed game finds its data under share/nibbet3 and
# keeps the player's saved games in the per-user data folder.
# Usage: install.sh GAME_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "$*"; exit 1; }
[[ -x $prefix/games/nibbet3 ]] || fail "no game in games/"
for f in towers/start.nbt help.txt Song1.mid sound midi PICS; do
  [[ -e $prefix/share/nibbet3/$f ]] || fail "no share/nibbet3/$f"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/nibbet3.png
  got=$(python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")
  [[ $got == "${size}x${size}" ]] || fail "$icon is $got"
done
desktop-file-validate "$prefix/share/applications/org.nibbet3.Nibbet3.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.nibbet3.Nibbet3.metainfo.xml" >/dev/null

# Run from the installed tree: the start tower loads from share/nibbet3, and
# Save Game As opens in the per-user folder.
data=$work/data/nibbet3
printf 'answer cancel\nmenu mSaveAs\ndump\n' >"$work/script"
out=$("$prefix/games/nibbet3" --headless --data-folder "$data" --script "$work/script")
python3 - "$out" "$data" <<'PY'
import json, sys
dump = json.loads(sys.argv[1].splitlines()[-1])
assert dump["message"] == dump["textsShown"][-1] and "Welcome" in dump["message"], dump["message"]  # the start room greets
folder = dump["fileDialogs"][0]["folder"]
assert folder == sys.argv[2] + "/savegame", folder
PY
[[ -d $data/savegame ]] || fail "no per-user savegame folder"
[[ ! -e $prefix/share/nibbet3/savegame ]] || fail "saved games beside the installed data"
