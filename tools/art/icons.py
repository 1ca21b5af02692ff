#!/usr/bin/env python3
"""Write the game's desktop icons, drawn from the hero's own picture.

usage: icons.py OUTDIR

Writes OUTDIR/hicolor/NxN/apps/nibbet3.png for N in 16 32 48 64 128 256:
the hero facing the player (NibbetDown0, its 32x32 picture) scaled by whole
numbers where the size allows (32, 64, 128, 256), padded for 48 and
redrawn at half size for 16 (each 2x2 block takes its most used colour;
the outline wins a tie at the rim, the colour inside). Pure Python: zlib + struct.
"""
import collections
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pix  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "data", "art")
HERO = "NibbetDown0"
OUTLINE = "k"


def png_rgba(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def hero():
    pal, pics = pix.read_art(ART)
    colours = {c: tuple(int(h.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4)) for c, h, _ in pal}
    rows = pics[HERO.upper()][3] if HERO.upper() in pics else pics[HERO][3]
    return [row[:32] for row in rows[:32]], colours


def half(rows):
    out = []
    for y in range(0, 32, 2):
        line = ""
        for x in range(0, 32, 2):
            block = [rows[y + a][x + b] for a in range(2) for b in range(2)]
            solid = [c for c in block if c != "."]
            if len(solid) < 2:
                line += "."
                continue
            counts = collections.Counter(solid)
            best = max(counts.values())
            # At the rim the outline wins a tie, so the shape keeps its edge;
            # inside the colour does, so the face does not fill with black.
            rim = "." in block
            tied = [c for c in counts if counts[c] == best]
            if OUTLINE in tied and (rim or len(tied) == 1):
                line += OUTLINE
            else:
                line += [c for c in tied if c != OUTLINE][0]
        out.append(line)
    return out


def render(rows, colours, scale, size):
    pad = (size - len(rows) * scale) // 2
    clear = (0, 0, 0, 0)
    out = [[clear] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            r, g, b = colours[ch]
            for a in range(scale):
                for c in range(scale):
                    out[pad + y * scale + a][pad + x * scale + c] = (r, g, b, 255)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows, colours = hero()
    small = half(rows)
    plans = {16: (small, 1), 32: (rows, 1), 48: (rows, 1), 64: (rows, 2), 128: (rows, 4), 256: (rows, 8)}
    for size, (picture, scale) in plans.items():
        path = os.path.join(sys.argv[1], "hicolor", "%dx%d" % (size, size), "apps", "nibbet3.png")
        png_rgba(path, render(picture, colours, scale, size))


if __name__ == "__main__":
    main()
