#!/usr/bin/env python3
"""Generate the game's pictures as text pixel art into data/art/.

Run:  python3 tools/art/gen.py
Every picture is drawn here, from shapes and small hand-made stamps.
Style: 1-pixel dark outlines on sprites and items, 2-4 flat shades per
material, light from the top-left, no dithering.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pix import (PALETTE, Pic, ellipse, circle, rect_pts, rrect, polygon,  # noqa: E402
                 thick_line, edge, border, sphere_shade, cyl_shade, bevel,
                 line_pts, write_file, rng)
import hero as H  # noqa: E402
import creatures as CR  # noqa: E402
import panel as PN  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "art")


# ================================================================ floors
def floor():
    """Sand-stone slabs, 16x16, bevelled.  Tiles seamlessly."""
    p = Pic(32, 32)
    specks = {0: [(4, 9), (11, 4)], 1: [(9, 11), (3, 5)],
              2: [(6, 3), (12, 10)], 3: [(4, 12), (10, 6)]}
    for y in range(32):
        for x in range(32):
            lx, ly = x % 16, y % 16
            if lx == 15 or ly == 15:
                c = "d"
            elif (ly == 0 and lx < 14) or (lx == 0 and ly < 14):
                c = "f"
            elif lx == 14 or ly == 14:
                c = "e"
            else:
                c = "E"
            p.set(x, y, c)
    for slab, sp in specks.items():
        ox, oy = (slab % 2) * 16, (slab // 2) * 16
        for sx, sy in sp:
            p.set(ox + sx, oy + sy, "e")
            p.set(ox + sx + 1, oy + sy, "e")
            p.set(ox + sx, oy + sy - 1, "f")
    return p


def floor_wood():
    """Floor A: honey planks running across, joints staggered."""
    p = Pic(32, 32)
    joints = [(0, 20), (1, 6), (2, 26), (3, 13)]
    for y in range(32):
        plank, ly = y // 8, y % 8
        for x in range(32):
            if ly == 7:
                c = "X"
            elif ly == 0:
                c = "m"
            elif ly == 6:
                c = "z"
            else:
                c = "Z"
            p.set(x, y, c)
        for pl, jx in joints:
            if pl == plank:
                p.set(jx, y, "X")
                if ly not in (7,):
                    p.set((jx + 1) % 32, y, "m" if ly < 6 else "Z")
    # grain streaks
    for x0, y0, n in [(3, 3, 9), (22, 2, 6), (9, 10, 8), (25, 12, 5),
                      (14, 19, 7), (2, 21, 5), (20, 27, 9), (5, 28, 6)]:
        for i in range(n):
            p.set((x0 + i) % 32, y0, "z")
    # nails
    for nx, ny in [(18, 3), (4, 11), (28, 19), (11, 27)]:
        p.set(nx, ny, "X")
    return p


def floor_carpet():
    """Floor B: crimson carpet with a gold diamond motif every 16 px."""
    p = Pic(32, 32, "U")
    for y in range(32):
        for x in range(32):
            lx, ly = x % 16, y % 16
            d = abs(lx - 7.5) + abs(ly - 7.5)
            if d <= 2:
                c = "R"
            elif d <= 3:
                c = "Y"
            elif d <= 4:
                c = "w"
            elif d >= 14:
                c = "y"
            else:
                c = "U"
            p.set(x, y, c)
    # small gold dots between motifs
    for x, y in [(0, 0), (16, 16), (0, 16), (16, 0)]:
        p.set(x, y, "Y")
    for x, y in [(7, 15), (8, 15), (15, 7), (15, 8)]:
        for ox in (0, 16):
            for oy in (0, 16):
                p.set(x + ox, y + oy, "w")
    return p


def floor_checker():
    """Floor C: cream and slate checker tiles, 8x8."""
    p = Pic(32, 32)
    for y in range(32):
        for x in range(32):
            lx, ly = x % 8, y % 8
            dark = ((x // 8) + (y // 8)) % 2 == 1
            if dark:
                c = "a" if (lx == 0 or ly == 0) else "S"
            else:
                c = "8" if (lx == 0 or ly == 0) else "f"
                if lx == 7 or ly == 7:
                    c = "E"
            p.set(x, y, c)
    return p


def floor_grass():
    """Floor D: grass with tufts and a couple of flowers; wraps."""
    p = Pic(32, 32, "N")
    tufts = [(3, 5), (13, 2), (24, 7), (8, 14), (19, 13), (29, 17),
             (4, 23), (14, 25), (25, 27), (21, 21), (10, 30), (30, 2)]
    for tx, ty in tufts:
        for dx, dy, c in [(0, 0, "F"), (-1, 0, "F"), (1, 0, "F"), (-1, -1, "F"),
                          (1, -1, "F"), (0, -1, "P"), (-2, -1, "P"), (2, -1, "P"),
                          (-2, -2, "P"), (2, -2, "P"), (0, -2, "P")]:
            p.set((tx + dx) % 32, (ty + dy) % 32, c)
    for fx, fy in [(26, 13), (7, 19)]:
        for dx, dy in [(0, -1), (-1, 0), (1, 0), (0, 1)]:
            p.set(fx + dx, fy + dy, "W")
        p.set(fx, fy, "Y")
        p.set(fx, fy + 2, "F")
    for x, y in [(17, 6), (6, 9), (27, 23), (16, 18), (1, 28)]:
        p.set(x, y, "P")
    return p


# ================================================================ walls
def block_wall(ramp, bw=16, bh=16, off=8, chips=True):
    """Offset block wall; ramp = (mortar, dark, mid, light)."""
    mortar, dark, mid, light = ramp
    p = Pic(32, 32)
    for y in range(32):
        row = y // bh
        for x in range(32):
            lx, ly = (x - (row % 2) * off) % bw, y % bh
            if lx == bw - 1 or ly == bh - 1:
                c = mortar
            elif ly == 0 or lx == 0:
                c = light
            elif ly == bh - 2 or lx == bw - 2:
                c = dark
            else:
                c = mid
            p.set(x, y, c)
    if chips:
        for x, y in [(5, 5), (11, 9), (20, 4), (27, 10), (2, 21), (14, 25),
                     (19, 20), (29, 26)]:
            p.set(x, y, dark)
            p.set(x + 1, y, dark)
            p.set(x, y - 1, light)
    return p


def wall():
    return block_wall(("s", "S", "a", "A"))


def cracked_wall():
    p = wall()
    path = [(17, 0), (15, 4), (16, 8), (13, 12), (14, 16), (11, 20),
            (13, 24), (10, 28), (11, 31)]
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        for x, y in line_pts(x0, y0, x1, y1):
            p.set(x, y, "k")
            p.set(x + 1, y, "A" if p.get(x + 1, y) != "k" else "k")
    for x0, y0, x1, y1 in [(14, 16, 19, 18), (16, 8, 20, 9), (13, 24, 8, 25),
                           (13, 12, 9, 10)]:
        for x, y in line_pts(x0, y0, x1, y1):
            p.set(x, y, "k")
    for x, y in [(18, 19), (21, 10), (7, 26), (8, 11)]:
        p.set(x, y, "s")
    return p


def switching_wall():
    p = block_wall(("t", "T", "T", "u"), chips=False)
    for y in range(32):
        for x in range(32):
            lx, ly = (x - ((y // 16) % 2) * 8) % 16, y % 16
            if lx == 15 or ly == 15:
                p.set(x, y, "k")
            elif ly == 14 or lx == 14:
                p.set(x, y, "t")
    # a diamond stud on each block
    for cx, cy in [(7, 7), (23, 7), (15, 23), (31, 23)]:
        for dx, dy in [(0, -1), (-1, 0), (1, 0), (0, 1), (0, 0)]:
            p.set((cx + dx) % 32, cy + dy, "u" if (dx, dy) in [(0, -1), (-1, 0)] else "t")
        p.set(cx % 32, cy, "W")
    return p


def wall_brick():
    """Wall A: red brick 16x8 with light mortar."""
    p = Pic(32, 32)
    shade = rng(27)
    tint = {}
    for y in range(32):
        row = y // 8
        for x in range(32):
            lx, ly = (x - (row % 2) * 8) % 16, y % 8
            key = (row, (x - (row % 2) * 8) // 16 % 2)
            if key not in tint:
                tint[key] = shade.random() < 0.35
            if lx == 15 or ly == 7:
                c = "4"
            elif ly == 0:
                c = "j"
            elif ly == 6 or lx == 14:
                c = "i"
            else:
                c = "i" if tint[key] and lx % 5 == 2 and ly == 3 else "I"
            p.set(x, y, c)
    return p


def wall_cobble():
    """Wall B: mossy cobbles (toroidal Voronoi so the tile wraps)."""
    seeds = [(3, 4), (14, 3), (25, 6), (8, 13), (20, 14), (30, 17),
             (3, 24), (14, 24), (25, 27)]

    def near(x, y):
        best = []
        for i, (sx, sy) in enumerate(seeds):
            dx = min(abs(x - sx), 32 - abs(x - sx))
            dy = min(abs(y - sy), 32 - abs(y - sy))
            best.append((dx * dx + dy * dy * 1.3, i))
        best.sort()
        return best
    p = Pic(32, 32)
    owner = {}
    for y in range(32):
        for x in range(32):
            b = near(x + 0.5, y + 0.5)
            owner[(x, y)] = b[0][1]
            p.set(x, y, ")" if b[1][0] - b[0][0] > 10 else "(")
    for y in range(32):
        for x in range(32):
            if p.get(x, y) == "(":
                continue
            o = owner[(x, y)]
            up = owner[(x, (y - 2) % 32)] != o or owner[(x, (y - 1) % 32)] != o
            lf = owner[((x - 1) % 32, y)] != o
            dn = owner[(x, (y + 2) % 32)] != o
            rt = owner[((x + 2) % 32, y)] != o
            if up or lf:
                p.set(x, y, "]" if up else "[")
            elif dn or rt:
                p.set(x, y, "(" if p.get(x, (y + 1) % 32) == "(" else ")")
                if dn:
                    p.set(x, y, "(")
            else:
                p.set(x, y, "[" if (x * 7 + y * 3) % 23 == 0 else ")")
    # moss
    for x, y in [(1, 9), (2, 9), (16, 19), (17, 19), (18, 20), (28, 1), (29, 1), (9, 29)]:
        p.set(x, y, "N")
    return p


def wall_metal():
    """Wall C: riveted steel panels 16x16."""
    p = Pic(32, 32)
    for y in range(32):
        for x in range(32):
            lx, ly = x % 16, y % 16
            if lx == 15 or ly == 15:
                c = "1"
            elif lx == 0 or ly == 0:
                c = "5"
            elif lx == 14 or ly == 14:
                c = "2"
            elif lx + ly == 9 and 2 <= lx <= 7:
                c = "4"
            else:
                c = "3"
            p.set(x, y, c)
    for ox in (0, 16):
        for oy in (0, 16):
            for rx, ry in [(3, 3), (11, 3), (3, 11), (11, 11)]:
                p.set(ox + rx, oy + ry, "8")
                p.set(ox + rx + 1, oy + ry, "4")
                p.set(ox + rx, oy + ry + 1, "4")
                p.set(ox + rx + 1, oy + ry + 1, "1")
    return p


def wall_wood():
    """Wall D: dark vertical boards with staggered joints and nails."""
    p = Pic(32, 32)
    joints = {0: 9, 1: 25, 2: 3, 3: 17}
    for x in range(32):
        board, lx = x // 8, x % 8
        for y in range(32):
            if lx == 7:
                c = "x"
            elif lx == 0:
                c = "z"
            else:
                c = "X"
            p.set(x, y, c)
        jy = joints[board]
        if lx != 7:
            p.set(x, jy, "x")
            p.set(x, (jy + 1) % 32, "z")
    for board, jy in joints.items():
        for ny in (jy - 2, jy + 3):
            p.set(board * 8 + 3, ny % 32, "4")
    for x, y, n in [(2, 2, 5), (4, 14, 6), (11, 6, 7), (13, 20, 5),
                    (19, 27, 4), (21, 8, 6), (27, 11, 5), (29, 22, 6)]:
        for i in range(n):
            p.set(x, (y + i) % 32, "x" if i % 3 else "X")
    return p


# ================================================================ floor items
def on_floor(item, base=None, shadow=None):
    p = (base or floor()).copy()
    if shadow:
        for x, y in shadow:
            c = p.get(x, y)
            p.set(x, y, {"f": "e", "E": "e", "e": "d", "d": "d"}.get(c, c))
    p.blit(item)
    return p


def cherry(lit=False):
    """A red cherry bomb with a short fuse, lying on the floor."""
    it = Pic(32, 32)
    CR.bomb_body(it, 15.0, 19.5, 7.6, ramp="rRRp", shine="pW")
    cap = polygon([(17.5, 12.8), (20.0, 10.0), (22.5, 12.5), (20.0, 15.2)])
    it.paint(cap, lambda x, y: "5" if x + y < 31 else "3")
    it.outline("k")
    for x, y in [(21, 9), (22, 8), (22, 7), (23, 6)]:
        it.set(x, y, "g" if lit else "G")
        if it.get(x + 1, y) == ".":
            it.set(x + 1, y, "g")
    if lit:
        spark(it, 23, 5, big=True)
    return on_floor(it, shadow=ellipse(16.5, 27.5, 8, 2.6))


def spark(p, x, y, big=False):
    if big:
        for d in range(1, 5):
            c = "l" if d < 2 else ("Y" if d < 3 else "O")
            for ox, oy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
                p.set(x + ox * d, y + oy * d, c)
        for ox, oy in [(1, 1), (-1, 1), (1, -1), (-1, -1)]:
            p.set(x + ox, y + oy, "Y")
            p.set(x + 2 * ox, y + 2 * oy, "o")
        p.set(x, y, "W")
    else:
        for ox, oy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
            p.set(x + ox, y + oy, "Y")
        p.set(x, y, "W")


def key_item(p, x0, y0):
    """Gold key, bow on the left; 20x9 from (x0, y0)."""
    bow = ellipse(x0 + 4.5, y0 + 4.5, 4.6, 4.6) - ellipse(x0 + 4.5, y0 + 4.5, 1.8, 1.8)
    shaft = rect_pts(x0 + 8, y0 + 3, x0 + 19, y0 + 5)
    teeth = rect_pts(x0 + 14, y0 + 6, x0 + 15, y0 + 8) | rect_pts(x0 + 18, y0 + 6, x0 + 19, y0 + 7)
    k = bow | shaft | teeth
    p.fill(k, "Y")
    p.fill({(x, y) for x, y in k if (x, y + 1) not in k or (x + 1, y) not in k and x < x0 + 8}, "y")
    p.fill({(x, y) for x, y in k if (x, y - 1) not in k and (x, y + 1) in k}, "l")
    p.fill(rect_pts(x0 + 8, y0 + 5, x0 + 19, y0 + 5), "y")
    p.set(x0 + 2, y0 + 2, "l")


def key_tile():
    it = Pic(32, 32)
    key_item(it, 6, 12)
    it.outline("k")
    return on_floor(it, shadow={(x + 1, y + 2) for x, y in it.opaque()})


def soda_can(p, x0, y0, w, h, badge=False):
    """Red soda can, front view, top-left at (x0, y0)."""
    x1, y1 = x0 + w - 1, y0 + h - 1
    body = rect_pts(x0, y0 + 2, x1, y1 - 1)
    p.paint(body, cyl_shade(x0, x1, "rRRpW", [0.05, 0.45, 0.86, 0.95]))
    # top and bottom rims
    p.fill(rect_pts(x0 + 1, y0, x1 - 1, y0 + 1), "5")
    p.fill(rect_pts(x0, y0 + 1, x1, y0 + 1), "4")
    p.set(x0 + 1, y0, "8")
    p.fill(rect_pts(x0 + 1, y1, x1 - 1, y1), "3")
    p.fill(rect_pts(x0, y1 - 1, x1, y1 - 1), "4")
    # tab
    p.set(x0 + w // 2, y0, "2")
    p.set(x0 + w // 2 + 1, y0, "2")
    # white wave band
    mid = y0 + h // 2
    for x in range(x0, x1 + 1):
        off = [0, 0, 1, 1, 1, 0, 0, -1, -1, -1][(x - x0) % 10]
        for yy in (mid + off - 1, mid + off):
            p.set(x, yy, "8" if x > x0 else "7")
    for x in range(x0 + 1, x1):
        off = [0, 0, 1, 1, 1, 0, 0, -1, -1, -1][(x - x0) % 10]
        p.set(x, mid + off + 2, "r")


def plus_badge(p, cx, cy):
    b = circle(cx, cy, 5.6)
    p.paint(b, sphere_shade(cx, cy, 5.6, 5.6, "gGh", [0.2, 0.7]))
    p.fill({(x, y) for x, y in border(b)}, "k")
    for d in range(-2, 3):
        p.set(int(cx) + d, int(cy), "W")
        p.set(int(cx), int(cy) + d, "W")


def life_tile(big=False):
    it = Pic(32, 32)
    if big:
        soda_can(it, 9, 4, 14, 24)
        it.outline("k")
        plus_badge(it, 23.5, 8.5)
    else:
        soda_can(it, 11, 9, 10, 17)
        it.outline("k")
    sh = ellipse(17, 28.2 if big else 26.8, 9 if big else 7, 2.4)
    return on_floor(it, shadow=sh)


def battery(p, x0, y0, w, h):
    x1, y1 = x0 + w - 1, y0 + h - 1
    cap = h // 4
    p.paint(rect_pts(x0, y0 + cap, x1, y1), cyl_shade(x0, x1, "bBBcC", [0.05, 0.45, 0.86, 0.95]))
    p.paint(rect_pts(x0, y0 + 1, x1, y0 + cap - 1), cyl_shade(x0, x1, "yYYl", [0.05, 0.5, 0.88]))
    p.fill(rect_pts(x0, y0 + cap, x1, y0 + cap), "y")
    nub = w // 3
    p.paint(rect_pts(x0 + nub, y0 - 1, x1 - nub, y0), cyl_shade(x0 + nub, x1 - nub, "354", [0.3, 0.8]))
    p.fill(rect_pts(x0, y1, x1, y1), "b")
    # lightning bolt
    cx = x0 + w // 2
    cy = y0 + cap + (h - cap) // 2
    s = max(1, (h - cap) // 7)
    bolt = polygon([(cx + 1 * s, cy - 3.5 * s), (cx - 2 * s, cy + 0.5 * s), (cx, cy + 0.5 * s),
                    (cx - 1 * s, cy + 3.5 * s), (cx + 2 * s, cy - 0.5 * s), (cx, cy - 0.5 * s)])
    p.fill(bolt, "l")


def power_tile(big=False):
    it = Pic(32, 32)
    if big:
        battery(it, 9, 5, 14, 23)
        it.outline("k")
        plus_badge(it, 23.5, 8.5)
    else:
        battery(it, 11, 9, 10, 17)
        it.outline("k")
    sh = ellipse(17, 28.2 if big else 26.8, 9 if big else 7, 2.4)
    return on_floor(it, shadow=sh)


def start_tile():
    p = floor()
    ring = circle(16, 16, 11.5)
    p.fill(ring, "g")
    p.fill(circle(16, 16, 10.5), "G")
    p.fill(circle(16, 16, 8.5), "h")
    p.fill(edge(circle(16, 16, 8.5), "b") | edge(circle(16, 16, 8.5), "r"), "G")
    p.fill(edge(circle(16, 16, 10.5), "t") | edge(circle(16, 16, 10.5), "l"), "h")
    # white star
    star = polygon([(16, 9), (18, 14), (23, 14.5), (19, 17.5), (20.5, 23), (16, 20),
                    (11.5, 23), (13, 17.5), (9, 14.5), (14, 14)])
    p.fill(star, "W")
    p.fill(edge(star, "b"), "7")
    return p


def hole(p, rim=None):
    """Dark pit in the middle of the cell; rim colours (light, mid, dark)."""
    pit = rrect(4, 4, 27, 27, 5)
    if rim:
        ring = rrect(2, 2, 29, 29, 6)
        light, mid, dark = rim
        p.fill(ring, mid)
        p.fill(edge(ring, "t") | edge(ring, "l"), light)
        p.fill(edge(ring, "b") | edge(ring, "r"), dark)
        p.fill(border(ring) & border(rrect(2, 2, 29, 29, 6)), "k")
    else:
        lip = rrect(3, 3, 28, 28, 6)
        p.fill(lip, "d")
    p.fill(pit, "K")
    for x, y in pit:
        depth = y - min(yy for xx, yy in pit if xx == x)
        if depth == 0:
            p.set(x, y, "d")
        elif depth <= 2:
            p.set(x, y, "X")
        elif depth <= 5:
            p.set(x, y, "x")
    return p


def visible_hole():
    return hole(floor())


def switching_hole():
    return hole(floor(), rim=("O", "o", "n"))


def switching_hole_floor():
    p = floor()
    ring = rrect(2, 2, 29, 29, 6) - rrect(5, 5, 26, 26, 4)
    p.fill(ring, "o")
    p.fill(edge(rrect(2, 2, 29, 29, 6), "t") | edge(rrect(2, 2, 29, 29, 6), "l"), "O")
    p.fill(edge(rrect(2, 2, 29, 29, 6), "b") | edge(rrect(2, 2, 29, 29, 6), "r"), "n")
    inner = rrect(5, 5, 26, 26, 4)
    p.fill(border(inner), "n")
    p.fill(edge(inner, "b") | edge(inner, "r"), "O")
    return p


def switching_floor():
    p = floor()
    outer = rect_pts(2, 2, 29, 29)
    inner = rect_pts(5, 5, 26, 26)
    p.fill(outer - inner, "T")
    p.fill(edge(outer, "t") | edge(outer, "l"), "u")
    p.fill(edge(outer, "b") | edge(outer, "r"), "t")
    p.fill(border(inner), "t")
    p.fill(edge(inner, "b") | edge(inner, "r"), "u")
    for x, y in [(3, 3), (28, 3), (3, 28), (28, 28)]:
        p.set(x, y, "W")
    return p


def warp_tile(glow=False):
    p = floor()
    if glow:
        for x, y in circle(16, 16, 15.5):
            c = p.get(x, y)
            p.set(x, y, {"d": "e", "e": "E", "E": "f", "f": "l"}.get(c, c))
        rings = [(13.5, "V"), (12.5, "q"), (11.5, "Q"), (9.5, "C"), (7.5, "W"),
                 (5.5, "C"), (3.5, "W")]
    else:
        rings = [(13.5, "k"), (12.5, "v"), (11.5, "V"), (9.5, "v"), (7.5, "V"),
                 (5.5, "q"), (3.5, "C")]
    for r, c in rings:
        p.fill(circle(16, 16, r), c)
    if not glow:
        p.fill(edge(circle(16, 16, 12.5), "t") | edge(circle(16, 16, 12.5), "l"), "q")
        # swirl arms
        for a in range(3):
            for t in range(12):
                ang = a * 2.094 + t * 0.32
                rr = 3 + t * 0.7
                p.set(int(16 + rr * math.cos(ang)), int(16 + rr * math.sin(ang)), "q")
    else:
        for a in range(8):
            ang = a * math.pi / 4
            for t in range(4, 15):
                p.set(int(16 + t * math.cos(ang)), int(16 + t * math.sin(ang)),
                      "W" if t < 10 else "l")
        for x, y in [(3, 4), (28, 6), (5, 27), (27, 26), (16, 1)]:
            spark(p, x, y)
    return p


# ================================================================ elevators
def elevator(kind):
    """kind: 'up', 'down', 'lup', 'ldown', 'opening', 'open'."""
    p = Pic(32, 32)
    # steel frame set in a slate wall
    p.paint(rect_pts(0, 0, 31, 31), lambda x, y: "S")
    frame = rect_pts(1, 0, 30, 31)
    bevel(p, frame, "4", "3", "2")
    # sign panel
    sign = rect_pts(8, 1, 23, 7)
    p.fill(sign, "k")
    p.fill(border(sign), "1")
    locked = kind in ("lup", "ldown")
    lit, glow = ("R", "p") if locked else ("h", "H")
    if kind in ("up", "lup"):
        arrow = polygon([(16, 1.5), (21, 6.5), (11, 6.5)])
        p.fill(arrow, lit)
        p.fill(edge(arrow, "t"), glow)
    elif kind in ("down", "ldown"):
        arrow = polygon([(11, 1.5), (21, 1.5), (16, 6.5)])
        p.fill(arrow, lit)
        p.fill(edge(arrow, "t"), glow)
    else:
        for ax, flip in [(12, False), (19, True)]:
            arrow = polygon([(ax - 2.5, 6.5), (ax + 2.5, 6.5), (ax, 1.5)]) if not flip else \
                polygon([(ax - 2.5, 1.5), (ax + 2.5, 1.5), (ax, 6.5)])
            p.fill(arrow, "Y")
    # door opening
    door = rect_pts(4, 9, 27, 31)
    p.fill(border(rect_pts(3, 8, 28, 31)), "k")
    gap = {"opening": 6, "open": 11}.get(kind, 0)
    # interior
    p.fill(door, "k")
    p.fill(rect_pts(4, 9, 27, 10), "1")
    p.fill(rect_pts(4, 27, 27, 31), "1")
    p.fill(rect_pts(4, 29, 27, 31), "2")
    left = rect_pts(4, 9, 15 - gap, 31)
    right = rect_pts(16 + gap, 9, 27, 31)
    for leaf in (left, right):
        if not leaf:
            continue
        bevel(p, leaf, "5", "4", "3")
        xs = sorted({x for x, _ in leaf})
        for y in (15, 23):
            for x in xs[1:-1]:
                p.set(x, y, "3")
                p.set(x, y + 1, "5")
    if gap == 0:
        p.fill(rect_pts(15, 9, 16, 31), "2")
        p.fill(rect_pts(15, 9, 15, 31), "1")
    else:
        p.fill(rect_pts(15 - gap, 9, 15 - gap, 31), "2")
        p.fill(rect_pts(16 + gap, 9, 16 + gap, 31), "2")
    if locked:
        lk = Pic(32, 32)
        shackle = ellipse(16, 16.5, 4.5, 4.5) - ellipse(16, 16.5, 2.4, 2.4)
        shackle = {(x, y) for x, y in shackle if y <= 17}
        lk.fill(shackle, "5")
        lk.fill({(x, y) for x, y in shackle if x >= 17}, "3")
        body = rect_pts(11, 18, 20, 25)
        bevel(lk, body, "l", "Y", "y")
        lk.fill({(15, 20), (16, 20), (15, 21), (16, 21), (15, 22), (16, 22)}, "k")
        lk.set(15, 23, "k")
        lk.set(16, 23, "k")
        lk.outline("k")
        p.blit(lk)
    return p


# ================================================================ switch
def switch_tile(down):
    p = floor()
    plate = rrect(6, 17, 25, 28, 3)
    sh = {(x + 1, y + 1) for x, y in plate}
    for x, y in sh:
        p.set(x, y, "d")
    sp = Pic(32, 32)
    bevel(sp, plate, "5", "4", "2")
    # colour lamps: teal and orange
    for cx, c, lt in [(10, "T", "u"), (21, "o", "O")]:
        lamp = circle(cx + 0.5, 22.5, 2.2)
        sp.fill(lamp, c)
        sp.set(cx, 21, lt)
        sp.fill(border(lamp) & edge(lamp, "b"), "k")
    slot = rect_pts(14, 19, 17, 27)
    sp.fill(slot, "1")
    sp.fill(edge(slot, "b"), "3")
    if not down:
        stick = thick_line(16, 23, 16, 9, 2)
        knob_c = (16.0, 7.5)
    else:
        stick = thick_line(16, 21, 16, 27, 2)
        knob_c = (16.0, 27.0)
    sp.paint(stick, lambda x, y: "5" if x < 16 else "3")
    knob = circle(knob_c[0], knob_c[1], 3.6)
    sp.paint(knob, sphere_shade(knob_c[0], knob_c[1], 3.6, 3.6, "rRpW", [0.1, 0.6, 0.93]))
    sp.outline("k")
    p.blit(sp)
    return p


# ================================================================ markers
def marker(sprite, dx, dy):
    """Editor marker: an enemy sprite standing on the floor."""
    p = floor()
    p.blit(sprite, dx, dy)
    return p


def statue_tile():
    p = floor()
    ped = rect_pts(6, 25, 25, 30)
    shadow = {(x + 2, y + 1) for x, y in ped}
    for x, y in shadow:
        p.set(x, y, "d")
    sp = Pic(32, 32)
    bevel(sp, rect_pts(6, 26, 25, 30), "5", "4", "2")
    sp.fill(rect_pts(6, 25, 25, 25), "8")
    st = H.statue()
    sp.blit(st, 0, 0)
    sp.outline("k")
    p.blit(sp)
    return p


# ================================================================ main
def tiles():
    t = {}
    t[0] = wall()
    t[1] = start_tile()
    t[2] = cracked_wall()
    t[3] = wall()
    t[4] = floor()
    t[5] = cherry()
    t[6] = key_tile()
    t[7] = life_tile()
    t[8] = elevator("lup")
    t[9] = elevator("ldown")
    t[10] = elevator("up")
    t[11] = elevator("down")
    t[12] = switch_tile(False)
    t[13] = switching_wall()
    t[14] = switching_floor()
    t[15] = floor()
    t[16] = cherry(lit=True)
    t[17] = marker(CR.bowl(0), 0, -5)
    t[18] = marker(CR.slug(1, 1), 0, -3)
    t[19] = marker(CR.guts(), 0, -4)
    t[20] = statue_tile()
    t[21] = visible_hole()
    t[22] = power_tile()
    t[23] = switching_hole()
    t[24] = switching_hole_floor()
    t[25] = life_tile(big=True)
    t[26] = power_tile(big=True)
    t[27] = wall_brick()
    t[28] = wall_cobble()
    t[29] = wall_metal()
    t[30] = wall_wood()
    t[31] = floor_wood()
    t[32] = floor_carpet()
    t[33] = floor_checker()
    t[34] = floor_grass()
    t[35] = warp_tile()
    pics = [("B%d" % i, t[i]) for i in range(36)]
    pics += [("SwitchUp", switch_tile(False)), ("SwitchDown", switch_tile(True)),
             ("DoorOpening", elevator("opening")), ("DoorOpen", elevator("open")),
             ("WarpGlow", warp_tile(glow=True))]
    return pics


def write_palette():
    lines = ["# Shared palette: character, colour, name.  Index = line order.",
             "# '.' in a picture is transparent."]
    for c, h, name in PALETTE:
        lines.append("%s #%s %s" % (c, h, name))
    with open(os.path.join(OUT, "palette.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write_palette()
    write_file(os.path.join(OUT, "tiles.txt"), "Tiles B0..B35, switch, elevator doors, warp glow (opaque)",
               tiles())
    write_file(os.path.join(OUT, "hero.txt"), "Nibbet, the hero", H.all_pictures())
    write_file(os.path.join(OUT, "enemies.txt"), "Bowling ball and slug", CR.enemy_pictures())
    write_file(os.path.join(OUT, "bombs.txt"), "Placed bombs: frame = fuse left", CR.bomb_pictures())
    write_file(os.path.join(OUT, "boss.txt"), "Mecha Nibbet", CR.boss_pictures())
    write_file(os.path.join(OUT, "panel.txt"), "Status panel pictures", PN.panel_pictures())
    write_file(os.path.join(OUT, "editor.txt"), "Editor overlay", PN.editor_pictures())
    write_file(os.path.join(OUT, "splash.txt"), "Start-up splash", PN.splash_pictures())
    print("written to", OUT)


if __name__ == "__main__":
    main()
