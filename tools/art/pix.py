"""Small pixel-art toolkit used by gen.py: a character canvas, shapes,
banded shading, outlines and the text formats of data/art.

A picture is a grid of one-character colour codes; '.' is transparent.
"""
import math
import os
import random

# ---------------------------------------------------------------- palette
# (char, hex, name).  Order = palette index.  Index 0 must be black.
PALETTE = [
    ("K", "000000", "black"),
    ("W", "FFFFFF", "white"),
    ("k", "1A1A2A", "outline"),
    ("1", "2E3040", "steel darkest"),
    ("2", "4A4E62", "steel dark"),
    ("3", "6C7288", "steel mid"),
    ("4", "9298AC", "steel light"),
    ("5", "B8BECE", "steel bright"),
    ("6", "C0C0C0", "panel grey"),
    ("7", "E0E0E0", "meter grey"),
    ("8", "F2F4F8", "near white"),
    # hero green
    ("g", "1E6B3A", "green dark"),
    ("G", "3BA55A", "green"),
    ("h", "79D36A", "green light"),
    ("H", "C8F2A2", "green highlight"),
    # reds
    ("r", "8E1F30", "red dark"),
    ("R", "D8343E", "red"),
    ("p", "F5818A", "pink"),
    # oranges and yellows
    ("n", "8A4212", "orange dark"),
    ("o", "E47A1E", "orange"),
    ("O", "FFB347", "orange light"),
    ("y", "A8801A", "gold dark"),
    ("Y", "F2C630", "gold"),
    ("l", "FFF3A0", "pale yellow"),
    # blues
    ("b", "1C3584", "blue dark"),
    ("B", "3468DA", "blue"),
    ("c", "6EAAF8", "blue light"),
    ("C", "BFE4FF", "pale cyan"),
    # teal (switching walls and floors)
    ("t", "0F5F63", "teal dark"),
    ("T", "1FA39B", "teal"),
    ("u", "6FE3D2", "teal light"),
    # purple (slugs, warp, carpet)
    ("v", "4A2378", "purple dark"),
    ("V", "8A4CCB", "purple"),
    ("q", "C29BF2", "purple light"),
    ("Q", "EEDCFF", "lilac"),
    # slate stone wall
    ("s", "2F3850", "slate mortar"),
    ("S", "4D5B7C", "slate dark"),
    ("a", "6B7CA0", "slate"),
    ("A", "95A6C6", "slate light"),
    # sand floor
    ("d", "8C7452", "sand grout"),
    ("e", "B79E74", "sand dark"),
    ("E", "D2BB90", "sand"),
    ("f", "E8D8B2", "sand light"),
    # wood
    ("x", "3F2414", "wood darkest"),
    ("X", "6E4224", "wood dark"),
    ("z", "A06A3A", "wood"),
    ("Z", "CC9659", "wood light"),
    ("m", "E8BE80", "wood highlight"),
    # brick
    ("i", "7A2C22", "brick dark"),
    ("I", "AE4632", "brick"),
    ("j", "D46E4E", "brick light"),
    # mossy cobble
    ("(", "37432F", "moss stone dark"),
    (")", "586A4C", "moss stone"),
    ("[", "7E9070", "moss stone light"),
    ("]", "A9B898", "moss stone bright"),
    # grass
    ("F", "2F6420", "grass dark"),
    ("N", "4F9330", "grass"),
    ("P", "82C04A", "grass light"),
    # night sky for the splash
    ("0", "080A1C", "night black"),
    ("@", "10163A", "night"),
    ("$", "1A2558", "night blue"),
    ("%", "263A7A", "dusk blue"),
    # carpet
    ("w", "5A1028", "carpet dark"),
    ("U", "8A1E3C", "carpet"),
]
PAL = {c: h for c, h, _ in PALETTE}

TRANSPARENT = "."


# ---------------------------------------------------------------- canvas
class Pic:
    def __init__(self, w, h, fill=TRANSPARENT):
        self.w, self.h = w, h
        self.p = [[fill] * w for _ in range(h)]

    # -- access
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        return self.p[y][x] if self.inside(x, y) else TRANSPARENT

    def set(self, x, y, c):
        if c is not None and self.inside(x, y):
            self.p[y][x] = c

    def copy(self):
        q = Pic(self.w, self.h)
        q.p = [row[:] for row in self.p]
        return q

    def pixels(self):
        for y in range(self.h):
            for x in range(self.w):
                yield x, y, self.p[y][x]

    def opaque(self):
        return {(x, y) for x, y, c in self.pixels() if c != TRANSPARENT}

    # -- primitives
    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        for x, y in line_pts(x0, y0, x1, y1):
            self.set(x, y, c)

    def fill(self, pts, c):
        for x, y in pts:
            self.set(x, y, c)

    def paint(self, pts, fn):
        """fn(x, y) -> colour or None for every point."""
        for x, y in pts:
            self.set(x, y, fn(x, y))

    def stamp(self, rows, dx=0, dy=0, remap=None):
        """Draw hand-made rows of characters; '.' is skipped."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == TRANSPARENT or ch == " ":
                    continue
                if remap:
                    ch = remap.get(ch, ch)
                self.set(dx + i, dy + j, ch)

    def blit(self, other, dx=0, dy=0, remap=None):
        for y in range(other.h):
            for x in range(other.w):
                c = other.p[y][x]
                if c != TRANSPARENT:
                    if remap:
                        c = remap.get(c, c)
                    self.set(dx + x, dy + y, c)

    def outline(self, c="k", diagonal=False, only=None):
        """Give the opaque pixels a 1-pixel outline on the transparent side."""
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        add = []
        for y in range(self.h):
            for x in range(self.w):
                if self.p[y][x] != TRANSPARENT:
                    continue
                for ox, oy in nb:
                    q = self.get(x + ox, y + oy)
                    if q != TRANSPARENT and (only is None or q in only):
                        add.append((x, y))
                        break
        for x, y in add:
            self.p[y][x] = c
        return self

    def recolour(self, mapping):
        for y in range(self.h):
            for x in range(self.w):
                self.p[y][x] = mapping.get(self.p[y][x], self.p[y][x])
        return self

    def mirrored(self, span=None):
        """Mirror left-right inside columns 0..span-1 (default: all)."""
        span = span or self.w
        q = Pic(self.w, self.h)
        for y in range(self.h):
            for x in range(span):
                q.p[y][span - 1 - x] = self.p[y][x]
            for x in range(span, self.w):
                q.p[y][x] = self.p[y][x]
        return q

    def shifted(self, dx, dy):
        q = Pic(self.w, self.h)
        q.blit(self, dx, dy)
        return q

    def rows(self):
        return ["".join(r) for r in self.p]


# ---------------------------------------------------------------- shapes
def line_pts(x0, y0, x1, y1):
    pts = []
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx = 1 if x0 < x1 else -1
    sy = 1 if y0 < y1 else -1
    err = dx + dy
    while True:
        pts.append((x0, y0))
        if x0 == x1 and y0 == y1:
            return pts
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def ellipse(cx, cy, rx, ry, n=2.0):
    """Pixels whose centres lie in the (super)ellipse; cx, cy continuous."""
    pts = set()
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            u = abs((x + 0.5 - cx) / rx)
            v = abs((y + 0.5 - cy) / ry)
            if u ** n + v ** n <= 1.0:
                pts.add((x, y))
    return pts


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect_pts(x0, y0, x1, y1):
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def rrect(x0, y0, x1, y1, r):
    """Rounded rectangle (inclusive corners), corner radius r."""
    pts = set()
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5:
                pts.add((x, y))
    return pts


def polygon(poly):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    pts = set()
    for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
        for x in range(int(min(xs)) - 1, int(max(xs)) + 2):
            px, py = x + 0.5, y + 0.5
            inside = False
            j = len(poly) - 1
            for i in range(len(poly)):
                xi, yi = poly[i]
                xj, yj = poly[j]
                if (yi > py) != (yj > py):
                    if px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                        inside = not inside
                j = i
            if inside:
                pts.add((x, y))
    return pts


def thick_line(x0, y0, x1, y1, w):
    pts = set()
    for x, y in line_pts(x0, y0, x1, y1):
        pts |= circle(x + 0.5, y + 0.5, w / 2.0)
    return pts


def edge(pts, side):
    """Pixels of pts whose neighbour towards side ('t','b','l','r') is outside."""
    o = {"t": (0, -1), "b": (0, 1), "l": (-1, 0), "r": (1, 0)}[side]
    return {(x, y) for x, y in pts if (x + o[0], y + o[1]) not in pts}


def border(pts):
    return edge(pts, "t") | edge(pts, "b") | edge(pts, "l") | edge(pts, "r")


def shrink(pts, n=1):
    for _ in range(n):
        pts = pts - border(pts)
    return pts


# ---------------------------------------------------------------- shading
LIGHT = (-0.55, -0.62, 0.56)


def _norm(v):
    m = math.sqrt(sum(a * a for a in v))
    return tuple(a / m for a in v)


def sphere_shade(cx, cy, rx, ry, ramp, cuts, light=LIGHT):
    """Return fn(x, y) giving a banded colour from ramp (dark..light) using a
    sphere normal; cuts are the thresholds between ramp entries."""
    L = _norm(light)

    def fn(x, y):
        nx = (x + 0.5 - cx) / rx
        ny = (y + 0.5 - cy) / ry
        r2 = nx * nx + ny * ny
        if r2 > 1:
            m = math.sqrt(r2)
            nx, ny, r2 = nx / m, ny / m, 1.0
        nz = math.sqrt(max(0.0, 1 - r2))
        d = nx * L[0] + ny * L[1] + nz * L[2]
        i = 0
        while i < len(cuts) and d > cuts[i]:
            i += 1
        return ramp[i]
    return fn


def cyl_shade(x0, x1, ramp, cuts, light=LIGHT):
    """Vertical cylinder shading across x0..x1."""
    L = _norm(light)

    def fn(x, y):
        nx = ((x + 0.5) - (x0 + x1 + 1) / 2.0) / ((x1 - x0 + 1) / 2.0)
        nx = max(-1.0, min(1.0, nx))
        nz = math.sqrt(max(0.0, 1 - nx * nx))
        d = nx * L[0] + nz * L[2] + 0.15
        i = 0
        while i < len(cuts) and d > cuts[i]:
            i += 1
        return ramp[i]
    return fn


def bevel(pic, pts, light, mid, dark, width=1):
    """Fill pts with mid, top/left edges light, bottom/right edges dark."""
    pic.fill(pts, mid)
    inner = pts
    for _ in range(width):
        pic.fill(edge(inner, "b") | edge(inner, "r"), dark)
        pic.fill(edge(inner, "t") | edge(inner, "l"), light)
        inner = shrink(inner)


# ---------------------------------------------------------------- files
def write_file(path, title, pictures):
    """pictures: list of (name, Pic)."""
    out = ["# " + title, "#"]
    for name, pic in pictures:
        out.append("picture %s %dx%d" % (name, pic.w, pic.h))
        out.extend(pic.rows())
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def read_art(directory):
    """Read palette and every picture: returns (palette list, {NAME: (name, w, h, rows, file)})."""
    pal = []
    with open(os.path.join(directory, "palette.txt")) as f:
        for ln in f:
            ln = ln.rstrip("\n")
            if not ln.strip() or ln.startswith("#"):
                continue
            parts = ln.split(None, 2)
            pal.append((parts[0], parts[1], parts[2] if len(parts) > 2 else ""))
    pics = {}
    for fn in sorted(os.listdir(directory)):
        if not fn.endswith(".txt") or fn == "palette.txt":
            continue
        with open(os.path.join(directory, fn)) as f:
            lines = [l.rstrip("\n") for l in f]
        i = 0
        while i < len(lines):
            ln = lines[i]
            i += 1
            if not ln.strip() or ln.startswith("#"):
                continue
            parts = ln.split()
            if parts[0] != "picture" or len(parts) != 3:
                raise ValueError("%s:%d: expected a picture header" % (fn, i))
            w, h = (int(v) for v in parts[2].lower().split("x"))
            rows = lines[i:i + h]
            i += h
            pics[parts[1].upper()] = (parts[1], w, h, rows, fn)
    return pal, pics


def rng(seed):
    return random.Random(seed)
