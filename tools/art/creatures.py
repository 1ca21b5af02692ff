"""Bowling ball, slug, slug guts, placed bombs and the Mecha Nibbet boss."""
import math

from pix import (Pic, ellipse, circle, rect_pts, rrect, polygon, thick_line, edge,
                 border, shrink, sphere_shade, cyl_shade, bevel, line_pts)


# ================================================================ bowling ball
BALL_C = (16.0, 21.0)
BALL_R = 10.3


def _rot(v, axis, ang):
    x, y, z = v
    ax, ay, az = axis
    c, s = math.cos(ang), math.sin(ang)
    dot = x * ax + y * ay + z * az
    cx = ay * z - az * y
    cy = az * x - ax * z
    cz = ax * y - ay * x
    return (x * c + cx * s + ax * dot * (1 - c),
            y * c + cy * s + ay * dot * (1 - c),
            z * c + cz * s + az * dot * (1 - c))


def _unit(v):
    m = math.sqrt(sum(a * a for a in v))
    return tuple(a / m for a in v)


def bowl(frame):
    p = Pic(32, 32)
    cx, cy = BALL_C
    r = BALL_R
    ball = ellipse(cx, cy, r, r)
    p.paint(ball, sphere_shade(cx, cy, r, r, "bBBc", [-0.25, 0.25, 0.8]))
    # specular
    for x, y in [(11, 14), (12, 14), (11, 15), (13, 13)]:
        p.set(x, y, "C")
    p.set(11, 14, "W")
    # the finger-hole cluster travels round the face of the ball, a quarter
    # turn per frame, foreshortened towards the rim
    ang = math.radians(-60 + 90 * frame)
    rad = [3.0, 5.6, 4.2, 5.0][frame]
    ccx, ccy = cx + rad * math.cos(ang), cy + rad * math.sin(ang)
    for a, b, hr in [(-2.3, -1.4, 1.55), (2.3, -1.4, 1.55), (0.0, 2.4, 1.9)]:
        rot = ang + math.pi / 2
        hx = ccx + a * math.cos(rot) - b * math.sin(rot)
        hy = ccy + a * math.sin(rot) + b * math.cos(rot)
        dist = math.hypot(hx - cx, hy - cy) / r
        fz = max(0.45, math.sqrt(max(0.0, 1 - dist * dist)))
        rd = math.atan2(hy - cy, hx - cx)
        pts = set()
        for y in range(int(hy) - 3, int(hy) + 4):
            for x in range(int(hx) - 3, int(hx) + 4):
                u = x + 0.5 - hx
                v = y + 0.5 - hy
                a2 = u * math.cos(rd) + v * math.sin(rd)
                b2 = -u * math.sin(rd) + v * math.cos(rd)
                if (a2 / (hr * fz)) ** 2 + (b2 / hr) ** 2 <= 1.0:
                    pts.add((x, y))
        pts &= shrink(ball, 1)
        p.fill(pts, "K")
        p.fill({(x, y) for x, y in pts if (x, y - 1) not in pts}, "k")
        p.fill({(x, y + 1) for x, y in pts if (x, y + 1) not in pts and (x, y + 1) in ball}, "c")
    p.outline("k")
    return p


# ================================================================ slug
SLUG_RAMP = "vVqQ"
SLUG_CUTS = [-0.05, 0.45, 0.88]


def _blob(p, cx, cy, rx, ry, ramp=SLUG_RAMP, cuts=SLUG_CUTS, clip=None):
    pts = ellipse(cx, cy, rx, ry)
    if clip:
        pts = {q for q in pts if clip(*q)}
    p.paint(pts, sphere_shade(cx, cy, rx, ry, ramp, cuts))
    return pts


def _stalk(p, x0, y0, x1, y1, pupil=True, look=(0, 0)):
    for x, y in line_pts(x0, y0, x1, y1):
        p.set(x, y, "V")
    ball = circle(x1 + 0.5, y1 + 0.5, 1.7)
    p.fill(ball, "W" if pupil else "q")
    if pupil:
        p.set(x1 + look[0], y1 + look[1], "k")


def slug_side(step, facing_right=True):
    """Side view; step 1 stretched, 2 gathered."""
    L = Pic(32, 33)
    body = Pic(32, 33)
    if step == 1:
        parts = [(14.5, 26.5, 12.0, 4.8), (24.5, 24.5, 4.6, 4.4), (6.0, 28.0, 4.5, 2.3)]
        foot = (3, 29, 29, 30)
        head = (24.5, 24.5)
    else:
        parts = [(16.0, 24.5, 9.5, 6.4), (24.0, 23.0, 4.6, 4.6), (8.5, 28.0, 3.6, 2.4)]
        foot = (6, 28, 28, 30)
        head = (24.0, 23.0)

    def X(x):
        return x if facing_right else 32.0 - x
    for cx, cy, rx, ry in parts:
        _blob(body, X(cx), cy, rx, ry)
    fx0, fy0, fx1, fy1 = foot
    xa, xb = (fx0, fx1) if facing_right else (31 - fx1, 31 - fx0)
    for x in range(xa, xb + 1):
        body.set(x, fy1, "v")
        body.set(x, fy1 - 1, "q")
    # spots on the back
    for sx, sy in ([(10, 25), (15, 24), (19, 26)] if step == 1 else [(12, 23), (17, 21), (19, 25)]):
        x = int(X(sx + 0.5))
        body.set(x, sy, "v")
    # mantle ridge
    hx, hy = head
    # stalks: far one first
    far = Pic(32, 33)
    _stalk(far, int(X(hx - 1)), int(hy - 3), int(X(hx + 0.5)), int(hy - 9), True,
           (1 if facing_right else -1, 0))
    far.outline("k")
    L.blit(far)
    body.outline("k")
    L.blit(body)
    near = Pic(32, 33)
    _stalk(near, int(X(hx + 1.5)), int(hy - 3), int(X(hx + 4)), int(hy - 8), True,
           (1 if facing_right else -1, 0))
    # small feelers
    near.set(int(X(hx + 5)), int(hy + 2), "V")
    near.set(int(X(hx + 6)), int(hy + 3), "V")
    near.outline("k")
    L.blit(near)
    # mouth
    L.set(int(X(hx + 3)), int(hy + 2), "k")
    L.set(int(X(hx + 2)), int(hy + 3), "k")
    return L


def slug_vert(step, head_up):
    """Seen from above: head at the top (crawling up) or bottom (down)."""
    L = Pic(32, 33)
    body = Pic(32, 33)
    if step == 1:
        cy, rx, ry = 19.0, 6.0, 11.0
    else:
        cy, rx, ry = 20.5, 7.8, 8.6
    pts = _blob(body, 16.0, cy, rx, ry)
    hy = int(cy - ry + 3) if head_up else int(cy + ry - 4)
    # mantle saddle on the head half
    my = cy - ry * 0.35 if head_up else cy + ry * 0.35
    mant = ellipse(16.0, my, rx - 1.2, ry * 0.42)
    mant &= pts
    body.fill(mant, "V")
    body.fill(edge(mant, "t") | edge(mant, "l"), "q")
    body.fill(edge(mant, "b") | edge(mant, "r"), "v")
    # spots on the tail half
    ty = cy + ry * 0.45 if head_up else cy - ry * 0.45
    for sx, sy in [(14, int(ty)), (18, int(ty) + 1), (16, int(ty) + (3 if head_up else -3))]:
        if (sx, sy) in pts:
            body.set(sx, sy, "v")
    body.outline("k")
    stalks = Pic(32, 33)
    if head_up:
        _stalk(stalks, 14, hy - 1, 11, hy - 6, pupil=False)
        _stalk(stalks, 17, hy - 1, 20, hy - 6, pupil=False)
    else:
        _stalk(stalks, 14, hy - 1, 12, hy - 5, True, (0, 1))
        _stalk(stalks, 17, hy - 1, 19, hy - 5, True, (0, 1))
    stalks.outline("k")
    if head_up:
        L.blit(stalks)
        L.blit(body)
    else:
        L.blit(body)
        L.blit(stalks)
        # face on the head end
        L.stamp(["k...k", ".kkk."], 14, hy + 2)
        L.set(13, hy + 1, "p")
        L.set(19, hy + 1, "p")
    return L


def slug(step, direction):
    if direction == 1:
        return slug_side(step, True)
    if direction == 3:
        return slug_side(step, False)
    if direction == 4:
        return slug_vert(step, True)
    return slug_vert(step, False)


def guts():
    """A slug squashed flat: a purple splat with two limp eye stalks."""
    p = Pic(32, 33)
    splat = set()
    for cx, cy, rx, ry in [(16, 27.0, 11.0, 3.6), (10, 26.5, 5.0, 3.4), (22, 26.8, 5.5, 3.6)]:
        splat |= ellipse(cx, cy, rx, ry)
    p.paint(splat, sphere_shade(16, 27.0, 12, 4, SLUG_RAMP, [-0.3, 0.35, 0.85]))
    for x, y in [(12, 28), (13, 28), (19, 27), (20, 27), (16, 29)]:
        p.set(x, y, "v")
    for x, y in [(14, 26), (21, 26)]:
        p.set(x, y, "P")
    p.outline("k")
    for x, y in [(1, 27), (30, 24), (29, 30), (3, 31)]:
        p.set(x, y, "v")
        p.set(x + 1, y, "V")
    st = Pic(32, 33)
    for x, y in [(18, 23), (19, 22), (20, 22), (21, 21)]:
        st.set(x, y, "V")
    st.fill(circle(23.5, 20.5, 2.0), "W")
    st.stamp(["k.k", ".k.", "k.k"], 22, 19)
    for x, y in [(13, 23), (12, 22), (11, 22)]:
        st.set(x, y, "V")
    st.fill(circle(9.0, 21.5, 2.0), "W")
    st.stamp(["k.k", ".k.", "k.k"], 7, 20)
    st.outline("k")
    p.blit(st)
    p.p[32] = ["."] * 32
    return p


def enemy_pictures():
    pics = [("Bowl%d" % i, bowl(i)) for i in range(4)]
    for d in (1, 3, 4, 5):
        for s in (1, 2):
            pics.append(("Slug%d" % (s * d), slug(s, d)))
    pics.sort(key=lambda t: (t[0][:4], int(t[0][4:]) if t[0][4:].isdigit() else 0))
    pics.append(("SLGGUTS", guts()))
    return pics


# ================================================================ bombs
FUSE = [(21, 8), (22, 7), (22, 6), (23, 5), (24, 5), (25, 4), (26, 4), (27, 3),
        (27, 2), (28, 2), (29, 2)]
FUSE_LEN = [1, 3, 5, 7, 9, 11]


def bomb_body(p, cx, cy, r, ramp="k123", shine="45"):
    ball = circle(cx, cy, r)
    p.paint(ball, sphere_shade(cx, cy, r, r, ramp, [-0.2, 0.35, 0.82]))
    hx, hy = int(cx - r * 0.45), int(cy - r * 0.5)
    p.set(hx, hy, shine[0])
    p.set(hx + 1, hy, shine[1])
    p.set(hx, hy + 1, shine[0])
    p.set(hx + 1, hy - 1, shine[0])
    return ball


def bomb(frame):
    p = Pic(32, 32)
    b = bomb_body(p, 14.0, 19.5, 8.8)
    cap = rrect(18, 9, 22, 13, 1)
    cap = {(x, y) for x, y in cap if (x - 18) + (13 - y) <= 7}
    p.paint(rect_pts(18, 9, 22, 13), lambda x, y: None)
    capp = polygon([(17.5, 12.5), (21, 8.5), (24, 11.5), (20.5, 15.5)])
    p.paint(capp, lambda x, y: "4" if x + y < 32 else ("3" if x + y < 35 else "2"))
    p.outline("k")
    n = FUSE_LEN[frame]
    for i, (x, y) in enumerate(FUSE[:n]):
        p.set(x, y, "Z")
        if p.get(x, y + 1) == ".":
            p.set(x, y + 1, "X")
    ex, ey = FUSE[n - 1]
    if frame == 0:
        # bright spark about to blow, and the bomb glows a little
        star = [(0, 0, "W"), (1, 0, "l"), (-1, 0, "l"), (0, 1, "l"), (0, -1, "l"),
                (2, 0, "Y"), (-2, 0, "Y"), (0, 2, "Y"), (0, -2, "Y"),
                (3, 0, "O"), (-3, 0, "O"), (0, -3, "O"), (0, 3, "o"),
                (1, 1, "Y"), (-1, -1, "Y"), (1, -1, "Y"), (-1, 1, "Y"),
                (2, 2, "o"), (-2, -2, "o"), (2, -2, "o"), (-2, 2, "o"),
                (4, 0, "R"), (0, -4, "R"), (-4, 0, "R")]
        for dx, dy, c in star:
            p.set(ex + dx, ey - 1 + dy, c)
    else:
        for dx, dy, c in [(0, -1, "W"), (1, -1, "Y"), (-1, -1, "Y"), (0, -2, "Y"),
                          (0, 0, "O")]:
            p.set(ex + dx, ey + dy, c)
        if frame % 2:
            p.set(ex + 2, ey - 3, "O")
        else:
            p.set(ex - 2, ey - 3, "O")
    return p


def bomb_pictures():
    return [("BOMB%d" % i, bomb(i)) for i in range(6)]


# ================================================================ Mecha Nibbet
STEEL = "2345"
STEEL_CUTS = [-0.1, 0.4, 0.83]


def _steel(p, pts, cx, cy, rx, ry, ramp=STEEL, cuts=STEEL_CUTS):
    p.paint(pts, sphere_shade(cx, cy, rx, ry, ramp, cuts))


def _part(draw):
    q = Pic(64, 64)
    draw(q)
    q.outline("k")
    return q


def _flame(p, cx, top, length, width):
    """Jet flame pointing down from (cx, top)."""
    for y in range(top, min(64, top + length)):
        t = (y - top) / float(max(1, length))
        half = width * (1.0 - t) ** 0.7 + 0.3
        for x in range(int(cx - half - 1), int(cx + half + 2)):
            d = abs(x + 0.5 - cx) / max(half, 0.01)
            if d > 1:
                continue
            if t < 0.25 and d < 0.5:
                c = "W"
            elif t < 0.5 and d < 0.6:
                c = "l"
            elif d < 0.75 and t < 0.7:
                c = "Y"
            elif t < 0.85:
                c = "O"
            else:
                c = "o"
            if d > 0.85 and t > 0.15:
                c = "R" if t > 0.5 else "o"
            p.set(x, y, c)


def _arm(q, sx, sy, ex, ey, claw_open=False, side=1):
    """Mechanical arm from shoulder (sx, sy) to hand (ex, ey)."""
    _steel(q, circle(sx, sy, 4.2), sx, sy, 4.2, 4.2)
    for x, y in thick_line(int(sx), int(sy), int(ex), int(ey), 5):
        q.set(x, y, "3")
    seg = thick_line(int(sx), int(sy), int(ex), int(ey), 5)
    q.fill({(x, y) for x, y in seg if (x - 1, y) not in seg or (x, y - 1) not in seg}, "4")
    q.fill({(x, y) for x, y in seg if (x + 1, y) not in seg or (x, y + 1) not in seg}, "2")
    # elbow joint stripe
    mx, my = (sx + ex) / 2.0, (sy + ey) / 2.0
    q.fill(circle(mx, my, 2.2), "1")
    q.set(int(mx) - 1, int(my) - 1, "4")
    # claw
    hand = circle(ex, ey, 3.4)
    _steel(q, hand, ex, ey, 3.4, 3.4, "2345", [-0.1, 0.4, 0.8])
    if claw_open:
        for dx in (-3, 3):
            for x, y in thick_line(int(ex + dx * 0.6), int(ey), int(ex + dx), int(ey + 5), 2):
                q.set(x, y, "3")
    else:
        for dx in (-2, 0, 2):
            q.set(int(ex + dx), int(ey + 3), "2")
            q.set(int(ex + dx), int(ey + 4), "2")


def mecha(frame):
    # pose parameters
    dy = {0: 4, 1: 0, 2: 0, 3: 0, 4: 0, 5: -3, 6: 2, 7: -5, 8: 3}[frame]
    leg = {0: "crouch", 5: "hang", 6: "bent", 7: "hang", 8: "broken"}.get(frame, "stand")
    flame = {0: 3, 5: 7, 6: 3, 7: 10}.get(frame, 0)
    bcx, bcy, ra, rb = 32.0, 26.0 + dy, 20.5, 18.5
    p = Pic(64, 64)

    # ---- legs / jet boots (behind the body)
    def legs(q):
        for lx in (24.0, 40.0):
            top = int(bcy + 12)
            if leg == "crouch":
                bot = 58
            elif leg == "bent":
                bot = 58
            elif leg == "hang":
                bot = int(bcy + 29)
            elif leg == "broken":
                bot = 60
            else:
                bot = 59
            w = 6.5
            boot = rrect(int(lx - w), top, int(lx + w - 1), bot - 2, 2)
            q.paint(boot, cyl_shade(int(lx - w), int(lx + w - 1), "2345", [0.0, 0.45, 0.88]))
            # band
            q.fill({(x, y) for x, y in boot if y == bot - 8}, "1")
            q.fill({(x, y) for x, y in boot if y == bot - 7}, "5")
            # nozzle
            noz = polygon([(lx - w + 1.5, bot - 2), (lx + w - 1.5, bot - 2),
                           (lx + w - 0.5, bot + 1), (lx - w + 0.5, bot + 1)])
            q.fill(noz, "2")
            q.fill({(x, y) for x, y in noz if y == bot}, "1")
    p.blit(_part(legs))
    if flame:
        for lx in (24.0, 40.0):
            bot = {"hang": int(bcy + 29)}.get(leg, 58)
            _flame(p, lx, bot + 2, flame + (1 if lx < 32 and frame == 5 else 0), 4.5)

    # ---- arms (behind or in front depending on pose)
    arm_l = {"up": (12, 24 + dy, 5, 9 + dy), "down": (13, 28 + dy, 8, 44 + dy),
             "out": (12, 27 + dy, 4, 36 + dy), "limp": (13, 30 + dy, 7, 48 + dy)}
    arm_r = {"up": (52, 24 + dy, 59, 9 + dy), "down": (51, 28 + dy, 56, 44 + dy),
             "out": (52, 27 + dy, 60, 36 + dy), "raise": (51, 24 + dy, 56, 10 + dy),
             "throw": (51, 28 + dy, 59, 40 + dy), "limp": (51, 30 + dy, 57, 48 + dy)}
    left_mode = {0: "out", 4: "down", 5: "up", 7: "up", 8: "limp", 6: "out"}.get(frame, "down")
    right_mode = {0: "out", 3: "throw", 4: "raise", 5: "up", 7: "up", 8: "limp", 6: "out"}.get(frame, "down")

    def arms(q):
        sx, sy, ex, ey = arm_l[left_mode]
        _arm(q, sx, sy, ex, ey, claw_open=False)
        sx, sy, ex, ey = arm_r[right_mode]
        _arm(q, sx, sy, ex, ey, claw_open=(right_mode == "throw"))
    armp = _part(arms)
    p.blit(armp)

    # ---- body
    def body(q):
        pts = ellipse(bcx, bcy, ra, rb, 2.6)
        _steel(q, pts, bcx, bcy - 1, ra, rb)
        # belly plate
        bp = rrect(int(bcx - 9), int(bcy + 6), int(bcx + 8), int(bcy + 15), 3) & pts
        q.fill(bp, "3")
        q.fill(edge(bp, "t") | edge(bp, "l"), "5")
        q.fill(edge(bp, "b") | edge(bp, "r"), "2")
        # plate seams
        sy = int(bcy + 3)
        for x in range(0, 64):
            if (x, sy) in pts:
                q.set(x, sy, "1")
                if (x, sy + 1) in pts and (x, sy + 1) not in bp:
                    q.set(x, sy + 1, "5" if x < bcx + 8 else "4")
        for x in (int(bcx - 13), int(bcx + 12)):
            for y in range(sy, 64):
                if (x, y) in pts:
                    q.set(x, y, "1")
        # rivets along the seam and the top
        for rx in range(int(bcx - 17), int(bcx + 18), 5):
            if (rx, sy - 2) in pts:
                q.set(rx, sy - 2, "8")
                q.set(rx + 1, sy - 1, "2")
        for rx, ry in [(int(bcx - 11), int(bcy - 14)), (int(bcx + 10), int(bcy - 14)),
                       (int(bcx - 16), int(bcy - 8)), (int(bcx + 15), int(bcy - 8))]:
            q.set(rx, ry, "8")
            q.set(rx + 1, ry + 1, "2")
        # visor
        vis = rrect(int(bcx - 14), int(bcy - 13), int(bcx + 13), int(bcy - 1), 4)
        q.fill(vis, "k")
        q.fill(edge(vis, "t"), "1")
        q.fill({(x, y) for x, y in border(vis) if y == int(bcy - 1)}, "4")
        # mouth grille
        for gy in range(int(bcy + 7), int(bcy + 14), 2):
            for gx in range(int(bcx - 5), int(bcx + 5)):
                q.set(gx, gy, "1")
        # antenna
        for y in range(int(bcy - rb - 3), int(bcy - rb + 1)):
            q.set(int(bcx), y, "3")
            q.set(int(bcx) - 1, y, "4")
        by = max(2.6, bcy - rb - 4)
        bulb = circle(bcx, by, 2.3)
        q.paint(bulb, sphere_shade(bcx, by, 2.3, 2.3, "rRpW", [0.0, 0.5, 0.9]))
    bodyp = _part(body)
    p.blit(bodyp)
    # eyes (no outline needed, inside the visor)
    ey = int(bcy - 6)
    look = {2: -2}.get(frame, 0)
    for ex in (int(bcx - 7) + look, int(bcx + 6) + look):
        if frame == 8:
            p.stamp(["rr.rr", ".rrr.", "rr.rr"], ex - 2, ey - 1)
            continue
        glow = ellipse(ex + 0.5, ey - 0.5, 3.3, 4.9)
        p.fill(glow, "r")
        p.fill(ellipse(ex + 0.5, ey - 0.5, 2.3, 3.9), "R")
        p.fill(ellipse(ex + 0.5, ey + 0.5, 1.2, 1.9), "p")
        p.set(ex - 1, ey - 3, "W")
        p.set(ex - 1, ey - 2, "p")
    if left_mode == "down" and right_mode in ("down", "throw") and frame != 4:
        pass
    if frame == 4:
        # holding a lit bomb over the raised claw
        bq = Pic(64, 64)
        bomb_body(bq, 57.0, 6.5 + dy, 4.2)
        bq.outline("k")
        p.blit(bq)
        p.set(59, 2, "Z")
        p.set(60, 1, "Y")
        p.set(61, 0, "W")
    if frame == 3:
        # swoosh of the throwing arm
        for x, y in line_pts(55, 26 + dy, 61, 31 + dy) + line_pts(53, 31 + dy, 58, 35 + dy):
            if p.get(x, y) == ".":
                p.set(x, y, "5")
    if frame == 6:
        for cx in (10, 54):
            for dx, dyy, c in [(0, 0, "5"), (1, 0, "4"), (-1, 0, "4"), (0, -1, "4"),
                               (2, 1, "3"), (-2, 1, "3"), (1, 1, "4"), (-1, 1, "4")]:
                p.set(cx + dx, 61 + dyy, c)
    if frame == 8:
        # damage: scorch, a torn plate, sparks and smoke
        for x, y in ellipse(40.0, 36.0, 5.0, 3.5):
            if p.get(x, y) not in (".", "k"):
                p.set(x, y, "1")
        for x, y in [(38, 35), (41, 37), (39, 36)]:
            p.set(x, y, "o")
        for x0, y0 in [(20, 33), (44, 24)]:
            for x, y in line_pts(x0, y0, x0 + 4, y0 + 3):
                if p.get(x, y) != ".":
                    p.set(x, y, "k")
        for sx, sy in [(50, 16), (14, 40), (44, 41)]:
            for dx, dyy, c in [(0, 0, "W"), (1, 0, "Y"), (-1, 0, "Y"), (0, 1, "Y"),
                               (0, -1, "Y"), (2, -2, "O"), (-2, 2, "O")]:
                p.set(sx + dx, sy + dyy, c)
        smoke = Pic(64, 64)
        for cx, cy, r in [(30, 6, 3.2), (35, 3, 2.6), (26, 2, 2.0)]:
            smoke.paint(circle(cx, cy, r), sphere_shade(cx, cy, r, r, "345", [0.0, 0.6]))
        smoke.outline("2")
        for y in range(64):
            for x in range(64):
                if smoke.p[y][x] != "." and p.p[y][x] == ".":
                    p.p[y][x] = smoke.p[y][x]
    return p


def boss_pictures():
    return [("MechaNibbet%d" % i, mecha(i)) for i in range(9)]
