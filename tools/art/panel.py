"""Status panel icons, meter picture, hero portrait, editor badge, splash."""
import math

from pix import Pic, ellipse, circle, rect_pts, rrect, polygon, edge, border, sphere_shade, rng
import hero as H
import creatures as CR

FONT5 = {  # 5x7 capitals
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    " ": ["....."] * 7,
}


def text(p, s, x, y, c, shadow=None, bold=False):
    for ch in s:
        g = FONT5[ch]
        for j, row in enumerate(g):
            for i, v in enumerate(row):
                if v == "#":
                    if shadow:
                        p.set(x + i + 1, y + j + 1, shadow)
                        if bold:
                            p.set(x + i + 2, y + j + 1, shadow)
                    p.set(x + i, y + j, c)
                    if bold:
                        p.set(x + i + 1, y + j, c)
        x += 7 if bold else 6
    return x


# ================================================================ panel
def bomb_icon():
    p = Pic(16, 16, "6")
    q = Pic(16, 16)
    CR.bomb_body(q, 7.0, 9.5, 5.4)
    q.fill(rect_pts(10, 3, 11, 4), "3")
    q.set(10, 3, "4")
    q.outline("k")
    p.blit(q)
    p.set(12, 2, "Z")
    p.set(13, 1, "Z")
    for dx, dy, c in [(0, 0, "W"), (1, 0, "Y"), (-1, 0, "Y"), (0, 1, "O"), (0, -1, "Y")]:
        p.set(14 + dx, 1 + dy, c)
    return p


def key_icon():
    p = Pic(16, 16, "6")
    q = Pic(16, 16)
    bow = ellipse(4.5, 5.0, 3.6, 3.6) - ellipse(4.5, 5.0, 1.4, 1.4)
    shaft = set()
    for i in range(9):
        shaft |= {(6 + i, 7 + i), (7 + i, 7 + i), (6 + i, 8 + i)}
    teeth = {(11, 14), (12, 14), (13, 12), (14, 12), (12, 15)}
    k = bow | shaft | teeth
    k = {(x, y) for x, y in k if 0 <= x < 15 and 0 <= y < 15}
    q.fill(k, "Y")
    q.fill({(x, y) for x, y in k if (x + 1, y + 1) not in k}, "y")
    q.fill({(x, y) for x, y in k if (x - 1, y - 1) not in k and (x, y) in bow}, "l")
    q.outline("k")
    p.blit(q)
    return p


def meter():
    p = Pic(25, 43, "7")
    for x0, fill in [(0, ("p", "R", "r")), (14, ("c", "B", "b"))]:
        p.frame(x0, 1, x0 + 10, 32, "K")
        for y in range(2, 32):
            for x in range(x0 + 1, x0 + 10):
                c = fill[1]
                if x == x0 + 1:
                    c = fill[0]
                elif x == x0 + 9:
                    c = fill[2]
                p.set(x, y, c)
    heart = [".kk.kk.",
             "kpRkRRk",
             "kRRRRRk",
             "kRRRRrk",
             ".kRRrk.",
             "..krk..",
             "...k..."]
    p.stamp(heart, 2, 35)
    bolt = ["...kkkk",
            "..kcBBk",
            "..kcBk.",
            ".kcBkkk",
            ".kcBBBk",
            ".kkkBk.",
            "...kBk.",
            "..kBk..",
            "..kk..."]
    p.stamp(bolt, 16, 34)
    return p


def portrait():
    return H.portrait()


def panel_pictures():
    return [("BombIcon", bomb_icon()), ("KeyIcon", key_icon()),
            ("HeroPortrait", portrait()), ("MeterPicture", meter())]


# ================================================================ editor
def pic_switch():
    p = Pic(8, 11, "2")
    p.rect(1, 0, 6, 0, "2")
    p.rect(1, 1, 6, 7, "7")
    p.rect(1, 1, 6, 1, "8")
    p.rect(1, 1, 1, 7, "8")
    p.rect(6, 1, 6, 7, "5")
    p.rect(1, 8, 6, 9, "5")
    p.rect(1, 9, 6, 9, "4")
    p.rect(0, 10, 7, 10, "2")
    p.stamp([".RRR",
             "R...",
             ".RR.",
             "...R",
             "RRR."], 2, 2)
    return p


def editor_pictures():
    return [("picSwitch", pic_switch())]


# ================================================================ splash
def splash_title():
    w, h = 272, 101
    p = Pic(w, h)
    bands = [(0, "0"), (18, "@"), (40, "$"), (60, "%")]
    for y in range(h):
        c = "0"
        for y0, cc in bands:
            if y >= y0:
                c = cc
        if y >= 73:
            c = "0"
        for x in range(w):
            p.set(x, y, c)
    r = rng(5)
    for _ in range(55):
        x, y = r.randrange(w), r.randrange(72)
        if x < 175 and y < 66:
            continue
        p.set(x, y, "W" if r.random() < 0.3 else ("C" if r.random() < 0.5 else "5"))
    for x, y in [(7, 63), (60, 68), (120, 64), (150, 69), (95, 70)]:
        p.set(x, y, "5")
    for x, y in [(190, 30), (236, 20), (266, 48), (205, 55)]:
        for dx, dy, c in [(0, 0, "W"), (1, 0, "C"), (-1, 0, "C"), (0, 1, "C"), (0, -1, "C")]:
            p.set(x + dx, y + dy, c)
    # moon
    moon = circle(252, 16, 9) - circle(257, 13, 8)
    p.fill(moon, "l")
    p.fill(edge(moon, "b") | edge(moon, "l"), "Y")
    # hills and a tower on the lower band
    for x in range(w):
        top = 86 + int(5 * math.sin(x / 23.0) + 3 * math.sin(x / 9.0 + 1))
        for y in range(top, h):
            p.set(x, y, "@" if y > top else "$")
    tower = rect_pts(30, 76, 44, 100)
    p.fill(tower, "$")
    p.fill(edge(tower, "l"), "%")
    for x in range(29, 46, 3):
        p.rect(x, 74, x + 1, 75, "$")
    for y in (80, 86, 92):
        p.rect(36, y, 38, y + 2, "Y")
        p.set(36, y, "l")
    # the hero standing on a hill at the right, bathed in moonlight
    hill = ellipse(228, 80, 26, 10)
    p.fill(hill, "$")
    p.fill(edge(hill, "t"), "%")
    for x, y in hill:
        if y >= 73:
            p.set(x, y, "@")
    hero = H.down(0)
    p.blit(hero, 212, 40)
    return p


def splash_logo():
    w, h = 120, 60
    p = Pic(w, h, "K")
    cx = 60.0
    u = Pic(w, h)
    canopy = set()
    for x, y in ellipse(cx, 27.0, 27.0, 21.0):
        if y <= 26:
            canopy.add((x, y))
    # scalloped hem
    hem = set()
    for i in range(6):
        sx = cx - 27 + 4.5 + i * 9
        hem |= {(x, y) for x, y in ellipse(sx, 26.0, 4.6, 3.2) if y >= 26}
    canopy |= hem
    for x, y in canopy:
        seg = int((x - (cx - 27)) // 9)
        red = seg % 2 == 0
        light = sphere_shade(cx, 27, 27, 21, "abc", [0.1, 0.6])(x, y)
        c = {("a", True): "r", ("b", True): "R", ("c", True): "p",
             ("a", False): "5", ("b", False): "8", ("c", False): "W"}[(light, red)]
        u.set(x, y, c)
    # tip and handle
    u.rect(59, 2, 60, 5, "3")
    u.set(59, 2, "5")
    for y in range(29, 42):
        u.set(59, y, "5")
        u.set(60, y, "3")
    u.fill({(59, 42), (60, 42), (60, 43), (59, 43), (59, 44), (58, 44), (57, 44), (56, 43),
            (56, 42), (57, 43), (58, 45), (57, 45)}, "n")
    u.outline("k")
    p.blit(u)
    x = text(p, "OMBREL", 21, 49, "W", shadow="B", bold=True)
    text(p, "GAMES", x + 5, 49, "Y", shadow="n")
    return p


def splash_pictures():
    return [("SplashTitle", splash_title()), ("SplashLogo", splash_logo())]
