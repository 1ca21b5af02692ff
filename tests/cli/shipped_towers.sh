#!/usr/bin/env bash
# The towers the game ships: each is clean by the tower checker, between
# them they use every tile of the editor's palette, every room tag and every
# room song, and their texts fit the message panel's two lines.
# Usage: shipped_towers.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$1
source=$2
tool=$game/nibbet3-tower

status=0
towers=()
for src in "$source"/data/towers/*.txt; do
  nbt=$game/towers/$(basename "$src" .txt).nbt
  towers+=("$nbt")
  if ! "$tool" check "$nbt"; then
    status=1
  fi
done

for nbt in "${towers[@]}"; do "$tool" info "$nbt"; echo; done | python3 -c '
import json, os, sys
decoder, text, towers = json.JSONDecoder(), sys.stdin.read(), []
while text.strip():
    tower, end = decoder.raw_decode(text.lstrip())
    towers.append(tower)
    text = text.lstrip()[end:]
tiles = {t for tower in towers for room in tower["rooms"] for t in room["tiles"]}
tags = 0
for tower in towers:
    for room in tower["rooms"]:
        tags |= room["tags"]
songs = {room["music"].lower().removesuffix(".mid") for tower in towers for room in tower["rooms"] if room["music"]}
shipped = {name.lower().removesuffix(".mid") for name in os.listdir(sys.argv[1])}
missing = [t for t in range(36) if t != 16 and t not in tiles]
problems = []
texts = [t["endMessage"] for t in towers] + [room[k] for t in towers for room in t["rooms"] for k in ("enterText", "exitText")]
long = sorted({t for t in texts if len(t) > 70})
if long: problems.append(f"texts longer than the panel shows (70 characters): {long}")
if missing: problems.append(f"palette tiles used nowhere: {missing}")
if tags != 255: problems.append(f"room tags used nowhere: {[b for b in range(8) if not tags & 1 << b]}")
if shipped - songs: problems.append(f"songs used nowhere: {sorted(shipped - songs)}")
if songs - shipped: problems.append(f"songs that are not shipped: {sorted(songs - shipped)}")
print("\n".join(problems) or f"{len(towers)} towers use every palette tile, room tag and song; texts fit")
sys.exit(1 if problems else 0)
' "$game/midi" || status=1
exit $status
