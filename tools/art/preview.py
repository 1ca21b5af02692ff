#!/usr/bin/env python3
"""Render every picture of data/art/*.txt onto one PNG contact sheet.

usage: preview.py [-o OUT.png] [-s SCALE] [--only REGEX] [--bg TILE]
                  [--room OUT.png]

Transparent pixels show as a pink checker, or as the tile named by --bg
(e.g. --bg B15) so sprites can be judged on the floor they walk on.
--room also writes a sample room (10x10 tiles with sprites) at 2x.
Pure Python: zlib + struct.
"""
import argparse
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pix  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "data", "art")

FONT = {  # 3x5 glyphs
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011",
    "D": "110101101101110", "E": "111100110100111", "F": "111100110100100",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111",
    "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010",
    "P": "110101110100100", "Q": "010101101110011", "R": "110101110101101",
    "S": "011100010001110", "T": "111010010010010", "U": "101101101101111",
    "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111",
    "1": "010110010010111", "2": "110001010100111", "3": "110001010001110",
    "4": "101101111001001", "5": "111100110001110", "6": "011100111101111",
    "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    " ": "000000000000000", "-": "000000111000000", "_": "000000000000111",
}


def png(path, w, h, rgb_rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rgb_rows)

    def chunk(tag, data):
        c = tag + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


class Sheet:
    def __init__(self, w, h, bg=(40, 40, 48)):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def text(self, x, y, s, c=(230, 230, 230), z=2):
        for ch in s.upper():
            g = FONT.get(ch, FONT[" "])
            for j in range(5):
                for i in range(3):
                    if g[j * 3 + i] == "1":
                        for a in range(z):
                            for b in range(z):
                                self.put(x + i * z + a, y + j * z + b, c)
            x += 4 * z

    def save(self, path):
        rows = []
        for r in self.px:
            rows.append([v for c in r for v in c])
        png(path, self.w, self.h, rows)


def hexrgb(h):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16))


def load():
    pal, pics = pix.read_art(ART)
    colours = {c: hexrgb(h) for c, h, _ in pal}
    return colours, pics


def draw_pic(sheet, colours, rows, x0, y0, s, bgrows=None):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == ".":
                if bgrows is not None:
                    b = bgrows[y % len(bgrows)][x % len(bgrows[0])]
                    col = colours[b]
                else:
                    col = (255, 190, 240) if ((x + y) % 2) else (235, 160, 225)
            else:
                col = colours.get(ch, (255, 0, 255))
            for a in range(s):
                for b in range(s):
                    sheet.put(x0 + x * s + a, y0 + y * s + b, col)


def contact(out, scale, only, bg):
    colours, pics = load()
    names = [k for k in pics if not only or re.search(only, k, re.I)]
    order = {}
    for k in names:
        order.setdefault(pics[k][4], []).append(k)
    bgrows = pics[bg.upper()][3] if bg else None
    width = 1400
    pad = 8
    # layout pass
    placed = []
    x = y = pad
    rowh = 0
    for fn in sorted(order):
        if x > pad:
            x, y, rowh = pad, y + rowh + pad, 0
        placed.append(("head", fn, x, y))
        y += 18
        for k in order[fn]:
            name, w, h, rows, _ = pics[k]
            cw = max(w * scale, len(name) * 8) + pad
            ch = h * scale + 14
            if x + cw > width and x > pad:
                x, y, rowh = pad, y + rowh + pad, 0
            placed.append(("pic", k, x, y))
            x += cw
            rowh = max(rowh, ch)
    total_h = y + rowh + pad
    sheet = Sheet(width, total_h)
    for kind, k, x, y in placed:
        if kind == "head":
            sheet.text(x, y, k.replace(".txt", ""), (255, 220, 120))
            continue
        name, w, h, rows, _ = pics[k]
        draw_pic(sheet, colours, rows, x, y, scale, bgrows)
        sheet.text(x, y + h * scale + 3, name)
    sheet.save(out)
    print("wrote", out, sheet.w, "x", sheet.h)


ROOM = [  # tile codes of a sample room
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 15, 15, 6, 15, 15, 2, 10, 8, 0],
    [0, 1, 15, 15, 21, 15, 15, 15, 15, 0],
    [0, 15, 5, 15, 15, 12, 13, 14, 15, 0],
    [27, 31, 31, 31, 15, 15, 23, 24, 15, 29],
    [27, 31, 7, 31, 15, 22, 15, 15, 35, 29],
    [28, 32, 32, 32, 33, 33, 33, 34, 34, 30],
    [28, 32, 25, 32, 33, 26, 33, 34, 34, 30],
    [0, 9, 11, 15, 15, 3, 4, 20, 16, 0],
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
]


def room(out):
    colours, pics = load()
    s = 2
    sheet = Sheet(320 * s, 320 * s)

    def put(name, px, py, w=32, h=32):
        rows = pics[name.upper()][3]
        for y in range(h):
            for x in range(w):
                ch = rows[y][x]
                if ch != ".":
                    col = colours[ch]
                    for a in range(s):
                        for b in range(s):
                            sheet.put((px + x) * s + a, (py + y) * s + b, col)

    for cy in range(10):
        for cx in range(10):
            code = ROOM[cy][cx]
            name = "SwitchUp" if code == 12 else "B%d" % code
            put(name, cx * 32, cy * 32)
    put("BOMB3", 3 * 32, 2 * 32)
    put("Bowl1", 1 * 32, 5 * 32 - 16)
    put("Slug1", 4 * 32, 1 * 32 - 8)
    put("Slug10", 5 * 32, 8 * 32 - 8)
    put("SLGGUTS", 6 * 32, 6 * 32 - 8)
    put("NibbetDown0", 2 * 32, 3 * 32 - 16)
    put("NibbetRight1", 6 * 32, 2 * 32 - 16)
    put("MechaNibbet1", 7 * 32, 6 * 32 - 32 - 1, 64, 64)
    sheet.save(out)
    print("wrote", out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-o", default=os.path.join(ROOT, "build", "art-sheet.png"))
    ap.add_argument("-s", type=int, default=3)
    ap.add_argument("--only")
    ap.add_argument("--bg")
    ap.add_argument("--room")
    a = ap.parse_args()
    os.makedirs(os.path.dirname(os.path.abspath(a.o)), exist_ok=True)
    contact(a.o, a.s, a.only, a.bg)
    if a.room:
        room(a.room)


if __name__ == "__main__":
    main()
