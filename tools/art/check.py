#!/usr/bin/env python3
"""Check data/art: palette format, every required picture with its exact
size, palette characters only, opaque pictures without '.', one bowling-ball
silhouette, transparent last row/column of hero and slug pictures, a solid
blink block in NibbetHurt and the exact meter rectangles.
Exits 1 with one line per problem."""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "data", "art")

errors = []


def err(msg):
    errors.append(msg)


def required():
    req = {}  # NAME -> (w, h, opaque)
    for i in range(36):
        req["B%d" % i] = (32, 32, True)
    for n in ("SwitchUp", "SwitchDown", "DoorOpening", "DoorOpen", "WarpGlow"):
        req[n] = (32, 32, True)
    for i in range(4):
        req["NibbetUp%d" % i] = (32, 33, False)
        for d in ("Left", "Right", "Down"):
            req["Nibbet%s%d" % (d, i)] = (33, 33, False)
        req["Bowl%d" % i] = (32, 32, False)
    req["NibbetDead"] = (31, 33, False)
    req["NibbetHurt"] = (33, 33, False)
    req["NibbetFly"] = (32, 33, False)
    for n in (1, 2, 3, 4, 5, 6, 8, 10):
        req["Slug%d" % n] = (32, 33, False)
    req["SLGGUTS"] = (32, 33, False)
    for i in range(9):
        req["MechaNibbet%d" % i] = (64, 64, False)
    for i in range(6):
        req["BOMB%d" % i] = (32, 32, False)
    req["BombIcon"] = (16, 16, True)
    req["KeyIcon"] = (16, 16, True)
    req["HeroPortrait"] = (33, 33, True)
    req["MeterPicture"] = (25, 43, True)
    req["picSwitch"] = (8, 11, True)
    req["SplashTitle"] = (272, 101, True)
    req["SplashLogo"] = (None, None, True)
    return {k.upper(): (k, v) for k, v in req.items()}


def read_palette():
    path = os.path.join(ART, "palette.txt")
    pal = {}
    with open(path) as f:
        for no, ln in enumerate(f, 1):
            ln = ln.rstrip("\n")
            if not ln.strip() or ln.startswith("#"):
                continue
            m = re.match(r"^(\S) #([0-9A-Fa-f]{6})(?: (.*))?$", ln)
            if not m:
                err("palette.txt:%d: bad line %r" % (no, ln))
                continue
            c, hx = m.group(1), m.group(2).upper()
            if c in ".#\"" or not (33 <= ord(c) <= 126):
                err("palette.txt:%d: character %r not allowed" % (no, c))
            if c in pal:
                err("palette.txt:%d: character %r used twice" % (no, c))
            pal[c] = (len(pal), hx)
    if not pal:
        err("palette.txt: empty")
        return pal
    if len(pal) > 90:
        err("palette.txt: %d colours, at most 90" % len(pal))
    first = min(pal.values())
    if first[1] != "000000":
        err("palette.txt: first colour must be #000000")
    if "FFFFFF" not in {h for _, h in pal.values()}:
        err("palette.txt: no pure white #FFFFFF")
    return pal


def read_pictures(pal):
    pics = {}
    for fn in sorted(os.listdir(ART)):
        if not fn.endswith(".txt") or fn == "palette.txt":
            continue
        with open(os.path.join(ART, fn)) as f:
            lines = [l.rstrip("\n") for l in f]
        i = 0
        while i < len(lines):
            ln = lines[i]
            i += 1
            if ln.startswith("#") or not ln.strip():
                continue
            m = re.match(r"^picture (\S+) (\d+)x(\d+)$", ln)
            if not m:
                err("%s:%d: expected 'picture NAME WxH', got %r" % (fn, i, ln[:40]))
                continue
            name, w, h = m.group(1), int(m.group(2)), int(m.group(3))
            rows = lines[i:i + h]
            start = i
            i += h
            if len(rows) < h:
                err("%s: %s: %d rows, expected %d" % (fn, name, len(rows), h))
                continue
            for j, r in enumerate(rows):
                if len(r) != w:
                    err("%s:%d: %s row %d is %d wide, expected %d" % (fn, start + j + 1, name, j, len(r), w))
                bad = {c for c in r if c != "." and c not in pal}
                if bad:
                    err("%s:%d: %s uses characters not in the palette: %s" % (fn, start + j + 1, name, "".join(sorted(bad))))
            key = name.upper()
            if key in pics:
                err("%s: picture %s defined twice" % (fn, name))
            pics[key] = (name, w, h, rows)
    return pics


def main():
    pal = read_palette()
    pics = read_pictures(pal)
    req = required()
    for key, (name, (w, h, opaque)) in req.items():
        if key not in pics:
            err("missing picture %s" % name)
            continue
        _, pw, ph, rows = pics[key]
        if w is not None and (pw, ph) != (w, h):
            err("%s is %dx%d, expected %dx%d" % (name, pw, ph, w, h))
            continue
        if opaque and any("." in r for r in rows):
            err("%s must be opaque but has '.'" % name)
        if not opaque and not any("." in r for r in rows):
            err("%s has no transparent pixel" % name)
    for key in pics:
        if key in ("BOWLMASK", "DARK", "PICFAKE", "PALETTE") or key.endswith("MASK") or \
                re.match(r"^(MSLUG\d+|MSLGGUTS|MBOMB\d+)$", key):
            err("%s is made by the loader or by code and must not be drawn" % pics[key][0])
    if errors:
        return
    # bowling ball frames share one silhouette
    sil = [[c != "." for c in r] for r in pics["BOWL0"][3]]
    for i in range(1, 4):
        if [[c != "." for c in r] for r in pics["BOWL%d" % i][3]] != sil:
            err("Bowl%d does not have the silhouette of Bowl0" % i)
    # last row / column transparent
    for key, (name, (w, h, opaque)) in req.items():
        if not (key.startswith("NIBBET") or key.startswith("SLUG") or key == "SLGGUTS"):
            continue
        rows = pics[key][3]
        if rows[-1] != "." * len(rows[-1]):
            err("%s: last row must be transparent" % name)
        if key.startswith("NIBBET") and any(r[-1] != "." for r in rows):
            err("%s: last column must be transparent" % name)
    # blink block
    hurt = pics["NIBBETHURT"][3]
    if any(hurt[y][x] == "." for y in range(3, 16) for x in range(11, 24)):
        err("NibbetHurt: the blink block x 11..23, y 3..15 must be opaque")
    for key in ("NIBBETDOWN0", "NIBBETRIGHT0"):
        rows = pics[key][3]
        if any(rows[y][x] == "." for y in range(3, 16) for x in range(11, 24)):
            err("%s: the blink block area must be inside the hero" % pics[key][0])
    # meter picture
    rows = pics["METERPICTURE"][3]
    rgb = {c: (int(hx[0:2], 16), int(hx[2:4], 16), int(hx[4:6], 16)) for c, (_, hx) in pal.items()}
    col = lambda x, y: rgb[rows[y][x]]
    if col(0, 0) != (224, 224, 224):
        err("MeterPicture: pixel (0,0) must be (224,224,224)")
    for x0, kind in ((0, "red"), (14, "blue")):
        for y in range(1, 33):
            for x in range(x0, x0 + 11):
                c = col(x, y)
                on_frame = x in (x0, x0 + 10) or y in (1, 32)
                if on_frame:
                    if c != (0, 0, 0):
                        err("MeterPicture: frame pixel (%d,%d) must be black" % (x, y))
                elif kind == "red" and not (c[0] > c[1] + 40 and c[0] > c[2] + 40):
                    err("MeterPicture: life fill pixel (%d,%d) is not red" % (x, y))
                elif kind == "blue" and not (c[2] > c[0] + 40 and c[2] > c[1] + 20):
                    err("MeterPicture: power fill pixel (%d,%d) is not blue" % (x, y))
    for y in range(0, 33):
        for x in range(25):
            inside = (0 <= x <= 10 or 14 <= x <= 24) and 1 <= y <= 32
            if not inside and col(x, y) != (224, 224, 224):
                err("MeterPicture: (%d,%d) outside the meters must be background" % (x, y))


if __name__ == "__main__":
    main()
    for e in errors:
        print("art check:", e)
    if errors:
        sys.exit(1)
    print("art check: ok")
