#!/usr/bin/env bash
# The game's picture writers end to end: screenshots of the client area at a
# zoom and in another room, the contact sheet, and a bad option.
# Usage: screenshot.sh GAME_DIR SOURCE_DIR
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Width and height from a PNG's header.
png_size() {
  python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$1"
}

expect_size() {
  local got
  got=$(png_size "$1")
  if [[ $got != "$2" ]]; then
    echo "$1 is $got, not $2"; exit 1
  fi
}

"$game/nibbet3" --screenshot "$work/one.png" --zoom 1 2>/dev/null
expect_size "$work/one.png" 320x374
"$game/nibbet3" --screenshot "$work/two.png" --zoom 2 2>/dev/null
expect_size "$work/two.png" 640x748
# A path with a space, another room.
"$game/nibbet3" --screenshot "$work/room 2.png" --room 2 --zoom 1 2>/dev/null
expect_size "$work/room 2.png" 320x374
if cmp -s "$work/one.png" "$work/room 2.png"; then
  echo "room 2 looks like the start room"; exit 1
fi

"$game/nibbet3" --contact-sheet "$work/sheet.png" 2>/dev/null
png_size "$work/sheet.png" >/dev/null

for bad in "--screenshot $work/x.png --zoom 5" "--screenshot $work/x.png --room 0" \
           "--screenshot $work/x.png --colour" "--screenshot" "--contact-sheet"; do
  set +e
  # shellcheck disable=SC2086
  "$game/nibbet3" $bad >/dev/null 2>&1
  code=$?
  set -e
  if [[ $code != 2 ]]; then
    echo "nibbet3 $bad exited $code, not 2"; exit 1
  fi
done
echo "screenshots ok"
