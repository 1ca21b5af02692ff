"""Nibbet: a round green creature with big eyes, red shoes and stubby arms.

All poses share one body (same place, same shading) so that the blink patch
(the 13x13 block at (11, 3) of NibbetHurt) fits the down, right, hurt, dead
and fly pictures.  Only the top-left 32x32 is ever shown; the last row and
column of every picture stay transparent.
"""
from pix import Pic, ellipse, circle, sphere_shade, shrink, edge

CX, CY, RA, RB, N = 16.0, 15.0, 14.0, 13.5, 2.6
BODY_RAMP = "gGhH"
BODY_CUTS = [0.1, 0.64, 0.94]

EYE = [".kk.",
       "kWkk",
       "kWkk",
       "kkkk",
       "kkkk",
       "kbbk",
       ".kk."]
EYE_SHUT = ["k..k",
            ".kk."]
EYE_X = ["k.k",
         ".k.",
         "k.k"]
EYE_WIDE = [".kk.",
            "kWWk",
            "kWkk",
            "kkkk",
            "kWWk",
            ".kk."]
MOUTH = ["kkkk",
         "krrk",
         ".kk."]
MOUTH_SIDE = ["k.k",
              ".kk"]
MOUTH_O = [".kk.",
           "krrk",
           "krrk",
           ".kk."]
MOUTH_OUCH = ["kkkkk",
              "kWrWk",
              ".kkk."]

EYES_DOWN = (11, 17)   # x of left and right eye, top y = EYE_Y
EYES_RIGHT = (13, 19)
EYE_Y = 6


def body_pts(narrow_right=0):
    pts = ellipse(CX, CY, RA, RB, N)
    if narrow_right:
        pts2 = ellipse(CX - narrow_right / 2.0, CY, RA - narrow_right / 2.0, RB, N)
        pts = {(x, y) for x, y in pts if (x, y) in pts2 or y <= 15}
        pts = {(x, y) for x, y in pts if x < 30 - narrow_right}
    return pts


def body_layer(narrow_right=0, belly=True):
    p = Pic(33, 33)
    pts = body_pts(narrow_right)
    p.paint(pts, sphere_shade(CX, CY - 1, RA, RB, BODY_RAMP, BODY_CUTS))
    if belly:
        b = ellipse(CX, 23.0, 7.5, 5.2)
        b = {q for q in b if q in pts}
        p.fill(b, "h")
        p.fill(edge(b, "b"), "G")
    p.outline("k")
    return p


def limb(cx, cy, rx, ry, ramp, cuts, light_shift=0.0):
    p = Pic(33, 33)
    pts = ellipse(cx, cy, rx, ry)
    p.paint(pts, sphere_shade(cx - light_shift, cy, rx, ry, ramp, cuts))
    p.outline("k")
    return p


def shoe(cx, cy, rx=3.7, ry=2.3, dark=False):
    ramp = "rrR" if dark else "rRp"
    return limb(cx, cy, rx, ry, ramp, [0.15, 0.75])


def arm(cx, cy, rx=2.6, ry=3.2, dark=False):
    ramp = "ggG" if dark else "gGh"
    return limb(cx, cy, rx, ry, ramp, [0.0, 0.6])


def cheeks(p, xs, y=16):
    for x in xs:
        p.set(x, y, "p")
        p.set(x + 1, y, "p")


# ---------------------------------------------------------------- poses
def down(frame):
    f = frame % 3
    p = Pic(33, 33)
    ay = {0: (18.5, 18.5), 1: (19.5, 17.5), 2: (17.5, 19.5)}[f]
    p.blit(body_layer())
    p.blit(arm(3.6, ay[0]))
    p.blit(arm(28.4, ay[1]))
    feet = {0: ((10.0, 29.2), (22.0, 29.2)),
            1: ((9.5, 29.2), (22.0, 27.6)),
            2: ((10.0, 27.6), (22.5, 29.2))}[f]
    for (fx, fy) in feet:
        p.blit(shoe(fx, fy))
    p.stamp(EYE, EYES_DOWN[0], EYE_Y)
    p.stamp(EYE, EYES_DOWN[1], EYE_Y)
    p.stamp(MOUTH, 14, 16)
    cheeks(p, (8, 22))
    return p


def right(frame, flip=False):
    """Facing right; flip=True draws the facing-left picture with the same
    light from the top-left."""
    f = frame % 3

    def X(cx):
        return 32.0 - cx if flip else cx

    def stamp(rows, x, y, mirror=True):
        w = len(rows[0])
        if flip:
            x = 32 - x - w
            if mirror:
                rows = [r[::-1] for r in rows]
        p.stamp(rows, x, y)
    p = Pic(33, 33)
    # far foot first (darker), then body, near foot, near arm
    far, near = {0: ((14.5, 28.4), (20.0, 28.8)),
                 1: ((11.5, 27.6), (22.5, 28.8)),
                 2: ((22.5, 28.4), (12.5, 28.2))}[f]
    p.blit(shoe(X(far[0]), far[1], 4.4, 2.5, dark=True))
    p.blit(body_layer(belly=False))
    p.blit(shoe(X(near[0]), near[1], 4.4, 2.6))
    ax = X({0: 14.0, 1: 11.5, 2: 16.5}[f])
    a = Pic(33, 33)
    ap = ellipse(ax, 20.5, 2.3, 3.0)
    a.paint(ap, sphere_shade(ax, 20.5, 2.3, 3.0, "Ghh", [0.1, 0.6]))
    a.outline("g")
    p.blit(a)
    stamp(EYE, EYES_RIGHT[0], EYE_Y, mirror=False)
    stamp(EYE, EYES_RIGHT[1], EYE_Y, mirror=False)
    stamp(MOUTH_SIDE, 21, 16)
    stamp(["pp"], 24, 16)
    return p


def left(frame):
    return right(frame, flip=True)


def up(frame):
    f = frame % 3
    p = Pic(32, 33)
    ay = {0: (18.5, 18.5), 1: (17.5, 19.5), 2: (19.5, 17.5)}[f]
    feet = {0: ((10.0, 28.9), (22.0, 28.9)),
            1: ((10.0, 28.9), (22.0, 27.6)),
            2: ((10.0, 27.6), (22.0, 28.9))}[f]
    for (fx, fy) in feet:
        p.blit(shoe(fx, fy, 3.6, 2.3, dark=True))
    p.blit(body_layer(belly=False))
    p.blit(arm(4.0, ay[0], 2.4))
    p.blit(arm(28.0, ay[1], 2.4))
    # a little tail nub low on the back
    tail = Pic(32, 33)
    t = ellipse(16.0, 24.5, 2.4, 2.0)
    tail.paint(t, sphere_shade(16.0, 24.5, 2.4, 2.0, "Ghh", [0.2, 0.7]))
    tail.outline("g")
    p.blit(tail)
    return p


def hurt():
    p = Pic(33, 33)
    p.blit(body_layer())
    p.blit(arm(3.4, 9.0, 2.4, 3.4))
    p.blit(arm(28.6, 9.0, 2.4, 3.4))
    p.blit(shoe(9.5, 29.0))
    p.blit(shoe(22.5, 28.0))
    p.stamp(EYE_SHUT, EYES_DOWN[0], 9)
    p.stamp(EYE_SHUT, EYES_DOWN[1], 9)
    p.stamp(MOUTH_OUCH, 13, 16)
    cheeks(p, (8, 22))
    # sweat drop and pain stars outside the blink block
    p.stamp([".C.", "CCc", "Ccc", ".c."], 26, 1)
    for x, y in [(3, 3), (7, 0)]:
        p.stamp([".Y.", "YlY", ".Y."], x, y)
    return p


def dead():
    p = Pic(31, 33)
    full = Pic(33, 33)
    full.blit(arm(3.5, 23.5, 3.2, 2.2, dark=True))
    full.blit(arm(27.0, 23.5, 3.2, 2.2, dark=True))
    full.blit(body_layer(narrow_right=1))
    full.blit(shoe(7.0, 29.2, 4.4, 2.2, dark=True))
    full.blit(shoe(24.0, 29.2, 4.4, 2.2, dark=True))
    full.stamp(EYE_X, EYES_DOWN[0], 8)
    full.stamp(EYE_X, EYES_DOWN[1] + 1, 8)
    full.stamp(["kkkk", ".pp.", ".pr."], 14, 17)
    # a little spirit curl leaving him
    full.stamp(["..QQ", ".Q..", ".Q..", "..Q."], 24, 0)
    for y in range(33):
        for x in range(31):
            p.p[y][x] = full.p[y][x]
    for y in range(33):
        p.p[y][30] = "."
    return p


def fly():
    p = Pic(32, 33)
    p.blit(arm(4.5, 4.5, 2.4, 3.6))
    p.blit(arm(27.5, 4.5, 2.4, 3.6))
    p.blit(shoe(11.0, 28.5, 2.6, 3.0))
    p.blit(shoe(21.0, 28.5, 2.6, 3.0))
    p.blit(body_layer())
    p.stamp(EYE, EYES_DOWN[0], EYE_Y)
    p.stamp(EYE, EYES_DOWN[1], EYE_Y)
    p.stamp(MOUTH_O, 14, 16)
    cheeks(p, (8, 22))
    return p


# ---------------------------------------------------------------- extras
def statue():
    """Small stone Nibbet standing on a pedestal (for tile 20)."""
    p = Pic(32, 32)
    for cx, cy in [(7.0, 17.0), (25.0, 17.0)]:
        a = ellipse(cx, cy, 2.2, 2.8)
        p.paint(a, sphere_shade(cx, cy, 2.2, 2.8, "345", [0.0, 0.6]))
    b = ellipse(16.0, 14.5, 9.8, 10.0, 2.6)
    p.paint(b, sphere_shade(16.0, 13.5, 9.8, 10.0, "2345", [-0.1, 0.4, 0.85]))
    for ex in (12, 18):
        p.stamp(["33", "22", "22", "22"], ex, 9)
        p.set(ex, 9, "5")
    p.stamp(["2..2", ".22."], 14, 17)
    for fx in (11.0, 21.0):
        f = ellipse(fx, 24.0, 3.2, 1.8)
        p.paint(f, sphere_shade(fx, 24.0, 3.2, 1.8, "234", [0.2, 0.7]))
    return p


def portrait():
    p = Pic(33, 33, "6")
    face = Pic(33, 33)
    pts = ellipse(16.5, 19.0, 15.0, 15.0, 2.6)
    face.paint(pts, sphere_shade(16.5, 18.0, 15.0, 15.0, BODY_RAMP, BODY_CUTS))
    face.outline("k")
    p.blit(face)
    big_eye = [".kkk.",
               "kWWkk",
               "kWWkk",
               "kkkkk",
               "kkkkk",
               "kkkkk",
               "kbbbk",
               ".kkk."]
    p.stamp(big_eye, 9, 9)
    p.stamp(big_eye, 19, 9)
    p.stamp(["kkkkkk",
             "krrrrk",
             ".kppk.",
             "..kk.."], 14, 20)
    for x in (6, 7, 25, 26):
        p.set(x, 19, "p")
    # keep the grey background clean around the outline
    return p


def all_pictures():
    pics = []
    for name, fn, w in [("NibbetUp", up, 32), ("NibbetLeft", left, 33),
                        ("NibbetRight", right, 33), ("NibbetDown", down, 33)]:
        for i in range(4):
            pic = fn(i)
            if pic.w != w:
                q = Pic(w, 33)
                q.blit(pic)
                pic = q
            pics.append(("%s%d" % (name, i), pic))
    pics.append(("NibbetDead", dead()))
    pics.append(("NibbetHurt", hurt()))
    pics.append(("NibbetFly", fly()))
    return pics
