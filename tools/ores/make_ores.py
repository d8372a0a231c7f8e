#!/usr/bin/env python3
"""Generates the ore types: their templates, their upgrade tables and their materials.

Writes assets/templates/Ores.json (every ball and fragment template),
assets/settings/UpgradeSettings.json (the upgrades tab: game-wide upgrades, ore types, rare ore
types), assets/settings/MaterialLibrary.json and tools/ores/preview.svg, then checks what it wrote
with check_ores.py. Standard library only; the same table always gives the same files.

    tools/ores/make_ores.py              # write everything and check it
    tools/ores/make_ores.py --check      # only check the files on disk
    tools/ores/make_ores.py --out DIR    # write the asset files under DIR/assets/ instead
"""

import json
import math
import os
import random
import sys

# ---------------------------------------------------------------------------------------------
# The ore table. Colours are "#rrggbb"; `split` lists how many fragments each piece of a level
# breaks into (2 is a straight cut, 3 or 4 a star cut from a point near the middle); `size` is
# the ball's width in world units, `sides` its corners, `irregularity` how far they wander;
# `seed` fixes the outline, the cuts and the grains, so the same table gives the same files.
#
# Look: `bevel` lists the slopes (degrees) of the rings of facets from the rim inwards, `inner`
# the size of the top face, `roughness` how much the facets turn at random, `gloss` and
# `shininess` the highlight. Palette: rim (the outline, in shadow), shadow, base, light (lit
# facets), shine (highlight tint), fresh / fresh_deep (broken faces turned to / away from the
# light), fleck (grains in the rock), ember (glowing grains), core (a glowing heart).
# ---------------------------------------------------------------------------------------------
ORES = [
    dict(name="Coal", label="煤", material="coal", value=1.0,
         size=0.86, sides=7, irregularity=0.11, split=[2, 2], seed=7, density=1.0,
         bevel=[66, 34], inner=0.56, gloss=0.35, shininess=10,
         rim="#0b0c0f", shadow="#17191e", base="#2c2f36", light="#4f545f", shine="#8d9ab3",
         fresh="#6b7180", fresh_deep="#3a3e47", fleck="#7f8ba3", flecks=5, fleck_size=0.05),
    dict(name="Copper", label="铜矿", material="copper", value=5.0,
         size=0.9, sides=8, irregularity=0.09, split=[3, 2], seed=21, density=1.4,
         bevel=[64, 32], inner=0.54, gloss=0.45, shininess=12,
         rim="#2a130a", shadow="#53260f", base="#9a4a22", light="#d27a42", shine="#ffc08a",
         fresh="#ffb184", fresh_deep="#d9774a", fleck="#3fa88a", flecks=6, fleck_size=0.06),
    dict(name="Iron", label="铁矿", material="iron", value=25.0,
         size=0.95, sides=8, irregularity=0.08, split=[2, 2, 2], seed=34, density=1.5,
         bevel=[64, 32], inner=0.55, gloss=0.5, shininess=14,
         rim="#10151c", shadow="#28313d", base="#4d5b6c", light="#8293a8", shine="#d2e0f2",
         fresh="#c7d2df", fresh_deep="#8895a6", fleck="#a4522e", flecks=6, fleck_size=0.055),
    dict(name="Silver", label="银矿", material="silver", value=125.0,
         size=1.0, sides=8, irregularity=0.07, split=[2, 3], seed=48, density=1.6,
         bevel=[62, 30], inner=0.54, gloss=0.8, shininess=18,
         rim="#2b3340", shadow="#6b7788", base="#a9b5c4", light="#dfe7f0", shine="#ffffff",
         fresh="#ffffff", fresh_deep="#cfd9e5", fleck="#ffffff", flecks=7, fleck_size=0.045),
    dict(name="Gold", label="金矿", material="gold", value=600.0,
         size=1.05, sides=8, irregularity=0.07, split=[4, 2], seed=55, density=1.9,
         bevel=[62, 30], inner=0.55, gloss=0.9, shininess=16,
         rim="#3d2404", shadow="#8a5a0c", base="#d89a1c", light="#ffd24d", shine="#fff6c8",
         fresh="#fff2a6", fresh_deep="#ffcf45", fleck="#fffbe6", flecks=6, fleck_size=0.05),
    dict(name="Emerald", label="祖母绿", material="emerald", value=3000.0,
         size=1.12, sides=6, irregularity=0.035, split=[3, 3], seed=61, density=1.3,
         bevel=[56], roughness=0.3, facet_contrast=1.0, inner=0.5, gloss=1.0, shininess=24,
         rim="#022414", shadow="#05573a", base="#0fa565", light="#4ff0a0", shine="#eafff4",
         fresh="#c8ffe4", fresh_deep="#5fe8a6", fleck="#e4fff2", flecks=3, fleck_size=0.07),
]

# Rare ore types: mixed into the spawns by chance, sold for their own fixed value (`piece_cost`),
# `health` times as hard as the best ore in play. They start owned (a rare type at level 0 has no
# row to be bought from) but at no chance: `chance` is the percent at level 2 and at the last
# level, `price` the price of level 2, growing by `price_growth` a level. The first real chance
# is a purchase made when `piece_cost` is worth a few seconds of income, not an hour's.
RARE_ORES = [
    dict(name="Starcrystal", label="星晶", material="starcrystal",
         piece_cost=1200.0, health=2.0, chance=(0.5, 4.0), price=4000.0, price_growth=1.9,
         size=1.0, sides=6, irregularity=0.03, stretch=1.3, split=[3, 2], seed=73, density=1.2,
         bevel=[60], roughness=0.3, facet_contrast=1.0, inner=0.42, gloss=1.0, shininess=20,
         rim="#1c0b44", shadow="#4a1fa0", base="#8a4df0", light="#c9a2ff", shine="#ffffff",
         fresh="#f4ecff", fresh_deep="#b48cff", fleck="#e8fbff", flecks=4, fleck_size=0.06,
         core="#f7f0ff"),
    dict(name="Meteorite", label="陨铁", material="meteorite",
         piece_cost=20000.0, health=3.0, chance=(0.25, 2.0), price=60000.0, price_growth=2.0,
         size=1.12, sides=8, irregularity=0.14, split=[2, 2, 2], seed=88, density=2.0,
         bevel=[68, 36], roughness=1.4, inner=0.58, gloss=0.25, shininess=8,
         rim="#070505", shadow="#1a1411", base="#352a24", light="#5a4a40", shine="#b0a090",
         fresh="#ffc04a", fresh_deep="#ff5a12", glow=True, fresh_width=0.04, fresh_blend=0.45,
         fleck="#9aa3ad", flecks=5, fleck_size=0.055, ember="#ffa040", embers=5, veins=3),
]

# Economy. Ore type k is worth about 5x type k-1; its unlock costs a few minutes of the income of
# the type before it at mid level; each level adds a quarter of the base value. Measured with the
# automatic player from an empty store (buying whatever is cheapest as soon as it can): the first
# purchase comes after 13-15 s, no wait exceeds about 70 s through minute 45, copper opens near
# minute 7, iron near minute 29, and the second screen's unlock becomes affordable near minute 32.
ORE_MAX_LEVEL = 10
ORE_VALUE_STEP = 0.25          # value at level L (L >= 1): value * (1 + step * (L - 1))
ORE_LEVEL_PRICE = 6.0          # price of level 1 -> 2, in units of the type's own value
ORE_LEVEL_PRICE_GROWTH = 1.4
ORE_UNLOCK_PRICE = 150.0       # unlock of type k, in units of type k-1's value
RARE_MAX_LEVEL = 9

SPAWN_INTERVAL = (1.2, 0.35, 20, 30.0, 1.55)    # first, last value, levels, first price, growth
GRAVITY = (9.81, 0.05, 10, 80.0, 1.9)           # first value, step, levels, first price, growth
OFFLINE_INCOME = (300.0, 1.65, 25, 250.0, 1.75)  # per hour at level 0, growth, levels, price, growth
SMELTERS_UNLOCK_PRICE = 2000.0 # about the price of everything else half an hour in
MAX_OFFLINE_HOURS = 8.0      # a night away is paid, no more
MIN_OFFLINE_EARNINGS = 50.0  # about ten minutes away at the first offline rate: no dialog for a short break

# Drawing and physics constants shared by every type.
LIGHT = (-0.52, 0.62, 0.59)     # towards the light: upper left, in front
SORTING_LAYER = "Game Screen 1"
ORDER_IN_LAYER = 10
PIECE_LAYER = "Default Pieces"
ANGULAR_DAMPING = 0.3
# Mass per unit of area times an ore's density. A break throws fragments apart with one fixed
# explosion force, so pieces are heavy enough that it sends them off at a few units a second
# (the push of a new smallest piece in PieceSettings.json is sized for these masses too).
MASS_PER_AREA = 20
# Player levels that open the unlock of the second screen and of each ore type (index in ORES;
# coal is there from the start). Set a little below the level the automatic player has when the
# unlock becomes affordable (tools/levels/level_rows.py paces the levels), so a lock shows what
# the levels are for without holding a player back for long: the second screen near minute 28.
UNLOCK_REQUIRED_LEVEL = 10
ORE_REQUIRED_LEVELS = {1: 2, 2: 6, 3: 10, 4: 14, 5: 16}
FRESH_WIDTH = 0.032             # width of a broken face along a crack
MIN_ANGLE = 22.0                # degrees; the checker allows 20
MIN_EDGE = 0.07                 # the checker allows 0.06
MIN_SMALLEST_WIDTH = 0.25
MAX_POINTS = 8

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
# The three asset files, relative to the folder they are written under (the repository's root
# unless --out names another).
ORES_JSON = os.path.join("assets", "templates", "Ores.json")
UPGRADES_JSON = os.path.join("assets", "settings", "UpgradeSettings.json")
MATERIALS_JSON = os.path.join("assets", "settings", "MaterialLibrary.json")
SPRITES_DIR = os.path.join("assets", "sprites")   # one picture per ore type: ore_<name>.svg
PREVIEW_SVG = os.path.join(HERE, "preview.svg")

LEVEL_WORDS = {2: "Half", 3: "Third", 4: "Quarter", 6: "Sixth", 8: "Eighth", 9: "Ninth", 12: "Twelfth",
               16: "Sixteenth", 18: "Eighteenth"}


# ---------------------------------------------------------------------------------------------
# Plane geometry. Polygons are lists of (x, y), counter-clockwise.
# ---------------------------------------------------------------------------------------------
def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def length(a):
    return math.hypot(a[0], a[1])


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def area(poly):
    return 0.5 * sum(cross(poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def centroid(poly):
    a = area(poly)
    cx = cy = 0.0
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        c = cross(p, q)
        cx += (p[0] + q[0]) * c
        cy += (p[1] + q[1]) * c
    return (cx / (6 * a), cy / (6 * a))


def angles(poly):
    """Interior angles in degrees."""
    out = []
    n = len(poly)
    for i in range(n):
        a, b, c = poly[i - 1], poly[i], poly[(i + 1) % n]
        u, v = sub(a, b), sub(c, b)
        out.append(math.degrees(math.atan2(abs(cross(u, v)), dot(u, v))))
    return out


def is_convex(poly):
    n = len(poly)
    return all(cross(sub(poly[(i + 1) % n], poly[i]), sub(poly[(i + 2) % n], poly[(i + 1) % n])) > 1e-9
               for i in range(n))


def edges(poly):
    return [length(sub(poly[(i + 1) % len(poly)], poly[i])) for i in range(len(poly))]


def min_width(poly):
    """Smallest distance between two parallel lines holding the polygon (convex)."""
    best = float("inf")
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        d = sub(b, a)
        ln = length(d)
        far = max(abs(cross(d, sub(p, a))) / ln for p in poly)
        best = min(best, far)
    return best


def clip_half_plane(poly, a, b):
    """The part of poly left of the directed line a -> b."""
    out = []
    n = len(poly)
    d = sub(b, a)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        sp, sq = cross(d, sub(p, a)), cross(d, sub(q, a))
        if sp >= 0:
            out.append(p)
        if (sp >= 0) != (sq >= 0):
            t = sp / (sp - sq)
            out.append(lerp(p, q, t))
    return out


def clip(poly, window):
    """poly cut to the convex window."""
    out = poly
    for i in range(len(window)):
        if not out:
            break
        out = clip_half_plane(out, window[i], window[(i + 1) % len(window)])
    return out


def clean(poly, eps=1e-5):
    """Drops repeated and collinear points, so the renderer never meets a flat corner."""
    pts = []
    for p in poly:
        if not pts or length(sub(p, pts[-1])) > eps:
            pts.append(p)
    if len(pts) > 1 and length(sub(pts[0], pts[-1])) <= eps:
        pts.pop()
    changed = True
    while changed and len(pts) >= 3:
        changed = False
        for i in range(len(pts)):
            a, b, c = pts[i - 1], pts[i], pts[(i + 1) % len(pts)]
            if abs(cross(sub(b, a), sub(c, b))) <= eps * max(length(sub(c, a)), eps):
                pts.pop(i)
                changed = True
                break
    return pts if len(pts) >= 3 and area(pts) > 1e-6 else []


def rounded(p):
    # Six places: a cut's end then lies on its piece's edge to well within a float's precision.
    return (round(p[0], 6) + 0.0, round(p[1], 6) + 0.0)


def line_hits(poly, origin, direction):
    """Where the line origin + t * direction crosses the outline: [(t, edge index, edge param)]."""
    hits = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        e = sub(q, p)
        den = cross(direction, e)
        if abs(den) < 1e-12:
            continue
        w = sub(p, origin)
        t = cross(w, e) / den
        s = cross(w, direction) / den
        if -1e-9 <= s < 1 - 1e-9:
            hits.append((t, i, s))
    return hits


def boundary_point(poly, edge, s, snap):
    """A point on the outline, snapped to a corner when it falls close to one. Returns
    (point, index of the corner or None, edge index, param)."""
    p, q = poly[edge], poly[(edge + 1) % len(poly)]
    ln = length(sub(q, p))
    if s * ln < snap:
        return poly[edge], edge, edge, 0.0
    if (1 - s) * ln < snap:
        j = (edge + 1) % len(poly)
        return poly[j], j, edge, 1.0
    return rounded(lerp(p, q, s)), None, edge, s


def walk(poly, start, end):
    """Outline corners strictly between two boundary points, going counter-clockwise.
    start / end: (point, corner or None, edge, param); a point's place on the outline is its
    edge index plus its param, a corner's is its own index."""
    n = len(poly)

    def place(b):
        return float(b[1]) if b[1] is not None else b[2] + b[3]

    s, e = place(start), place(end)
    span = (e - s) % n
    pts = []
    for k in range(1, n + 1):
        v = (math.floor(s) + k) % n
        d = (v - s) % n
        if 1e-9 < d < span - 1e-9:
            pts.append(poly[v])
    return pts


def good_piece(poly, min_angle=MIN_ANGLE, min_edge=MIN_EDGE):
    return (3 <= len(poly) <= MAX_POINTS and is_convex(poly) and min(angles(poly)) >= min_angle
            and min(edges(poly)) >= min_edge)


def principal_axis(poly):
    c = centroid(poly)
    sxx = syy = sxy = 0.0
    for p in poly:
        d = sub(p, c)
        sxx += d[0] * d[0]
        syy += d[1] * d[1]
        sxy += d[0] * d[1]
    return 0.5 * math.atan2(2 * sxy, sxx - syy)


def split_straight(poly, rng, min_w=0.0, trials=400):
    """Two pieces along one straight cut, roughly across the piece's long axis."""
    c = centroid(poly)
    axis = principal_axis(poly)
    extent = math.sqrt(abs(area(poly)))
    total = area(poly)
    best = None
    for _ in range(trials):
        phi = axis + math.pi / 2 + rng.gauss(0, 0.35)
        direction = (math.cos(phi), math.sin(phi))
        origin = add(c, (rng.uniform(-0.08, 0.08) * extent, rng.uniform(-0.08, 0.08) * extent))
        hits = sorted(line_hits(poly, origin, direction))
        if len(hits) < 2:
            continue
        (_, e1, s1), (_, e2, s2) = hits[0], hits[-1]
        a = boundary_point(poly, e1, s1, MIN_EDGE)
        b = boundary_point(poly, e2, s2, MIN_EDGE)
        if a[0] == b[0]:
            continue
        left = [a[0]] + walk(poly, a, b) + [b[0]]
        right = [b[0]] + walk(poly, b, a) + [a[0]]
        pieces = [left, right]
        if not all(good_piece(p) and min_width(p) >= min_w for p in pieces):
            continue
        balance = min(area(p) for p in pieces) / total
        if balance < 0.4:
            continue
        score = balance * 2 + min(min(angles(p)) for p in pieces) / 90 + min(min_width(p) for p in pieces)
        if best is None or score > best[0]:
            best = (score, pieces)
    if best is None:
        raise RuntimeError("no straight cut keeps the pieces sound")
    return best[1]


def split_star(poly, k, rng, min_w=0.0, trials=600):
    """k pieces along k spokes from a point near the middle."""
    c = centroid(poly)
    extent = math.sqrt(abs(area(poly)))
    total = area(poly)
    best = None
    for _ in range(trials):
        centre = rounded(add(c, (rng.uniform(-0.07, 0.07) * extent, rng.uniform(-0.07, 0.07) * extent)))
        base = rng.uniform(0, 2 * math.pi)
        spokes = []
        for j in range(k):
            phi = base + 2 * math.pi * j / k + rng.gauss(0, 0.12)
            hits = [h for h in line_hits(poly, centre, (math.cos(phi), math.sin(phi))) if h[0] > 0]
            if not hits:
                break
            _, e, s = min(hits)
            spokes.append(boundary_point(poly, e, s, MIN_EDGE))
        if len(spokes) != k or len({sp[0] for sp in spokes}) != k:
            continue
        pieces = []
        for j in range(k):
            a, b = spokes[j], spokes[(j + 1) % k]
            pieces.append([centre, a[0]] + walk(poly, a, b) + [b[0]])
        if not all(good_piece(p) and min_width(p) >= min_w for p in pieces):
            continue
        if abs(sum(area(p) for p in pieces) - total) > 1e-6 * total:
            continue  # spokes out of order
        balance = min(area(p) for p in pieces) * k / total
        if balance < 0.7:
            continue
        score = balance * 2 + min(min(angles(p)) for p in pieces) / 90 + min(min_width(p) for p in pieces)
        if best is None or score > best[0]:
            best = (score, pieces)
    if best is None:
        raise RuntimeError(f"no {k}-spoke cut keeps the pieces sound")
    return best[1]


def ball_outline(ore, rng):
    n = ore["sides"]
    radius = ore["size"] / 2
    stretch = ore.get("stretch", 1.0)
    for _ in range(1000):
        pts = []
        turn = rng.uniform(0, 2 * math.pi / n) if stretch == 1.0 else math.pi / 2
        for i in range(n):
            a = turn + 2 * math.pi * i / n + rng.uniform(-1, 1) * ore["irregularity"] * 1.2
            r = radius * (1 + rng.uniform(-1, 1) * ore["irregularity"])
            pts.append((r * math.cos(a), r * math.sin(a) * stretch))
        if stretch != 1.0:
            # Squeeze a tall crystal back to the ball's width.
            pts = [(x / stretch ** 0.5, y / stretch ** 0.5) for x, y in pts]
        c = centroid(pts)
        pts = [rounded(sub(p, c)) for p in pts]
        if good_piece(pts, min_angle=60, min_edge=0.15):
            return pts
    raise RuntimeError(f"{ore['name']}: no sound outline")


class Node:
    def __init__(self, poly, level):
        self.poly = poly
        self.level = level
        self.children = []
        self.name = ""


def build_tree(ore, rng):
    ball = Node(ball_outline(ore, rng), 0)
    level = [ball]
    for depth, k in enumerate(ore["split"], start=1):
        nxt = []
        for node in level:
            min_w = MIN_SMALLEST_WIDTH if depth == len(ore["split"]) else 0.0
            try:
                parts = (split_straight(node.poly, rng, min_w) if k == 2 else split_star(node.poly, k, rng, min_w))
            except RuntimeError as e:
                raise RuntimeError(f"{ore['name']}, level {depth}: {e}") from None
            node.children = [Node(p, depth) for p in parts]
            nxt.extend(node.children)
        level = nxt
    # Names: the ball, then by the share of the ball a level's pieces are ("Half 1", "Sixth 4").
    ball.name = f"{ore['name']} Ball"
    count = 1
    level = [ball]
    while level and level[0].children:
        level = [c for n in level for c in n.children]
        count = len(level)
        word = LEVEL_WORDS.get(count, f"Part{count}")
        for i, node in enumerate(level, start=1):
            node.name = f"{ore['name']} {word} {i}"
    return ball


def all_nodes(node):
    yield node
    for c in node.children:
        yield from all_nodes(c)


# ---------------------------------------------------------------------------------------------
# Colour: every facet of the ball carries an affine colour field (colour = c + gx * x + gy * y),
# so any part of it, drawn as a polygon with its corners' colours, looks exactly as that part of
# the ball did. That is what lets fragments reuse the ball's shading.
# ---------------------------------------------------------------------------------------------
def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) / 255 for i in (1, 3, 5))


def rgb_hex(c):
    return "#" + "".join(f"{max(0, min(255, round(v * 255))):02x}" for v in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def norm3(v):
    ln = math.sqrt(sum(x * x for x in v))
    return tuple(x / ln for x in v)


def affine_field(refs):
    """The affine colour field through three (point, colour) pairs."""
    (p0, c0), (p1, c1), (p2, c2) = refs
    d1, d2 = sub(p1, p0), sub(p2, p0)
    det = cross(d1, d2)
    grad = []
    for ch in range(3):
        v1, v2 = c1[ch] - c0[ch], c2[ch] - c0[ch]
        gx = (v1 * d2[1] - v2 * d1[1]) / det
        gy = (d1[0] * v2 - d2[0] * v1) / det
        grad.append((c0[ch] - gx * p0[0] - gy * p0[1], gx, gy))
    return grad


def eval_field(field, p):
    return tuple(a + gx * p[0] + gy * p[1] for a, gx, gy in field)


class Look:
    """The shading of one ore type: lit colour of a facet from its normal."""

    def __init__(self, ore):
        self.ore = ore
        self.rim = hex_rgb(ore["rim"])
        self.shadow = hex_rgb(ore["shadow"])
        self.base = hex_rgb(ore["base"])
        self.light = hex_rgb(ore["light"])
        self.shine = hex_rgb(ore["shine"])
        self.l = norm3(LIGHT)
        self.h = norm3((self.l[0], self.l[1], self.l[2] + 1))

    def lit(self, normal):
        d = max(0.0, sum(a * b for a, b in zip(normal, self.l)))
        d = 0.5 + (d - 0.5) * self.ore.get("facet_contrast", 0.85) * 1.6
        d = max(0.0, min(1.0, d))
        colour = mix(self.shadow, self.base, d / 0.55) if d < 0.55 else mix(self.base, self.light, (d - 0.55) / 0.45)
        s = max(0.0, sum(a * b for a, b in zip(normal, self.h))) ** self.ore["shininess"] * self.ore["gloss"]
        return tuple(min(1.0, c + (w - c) * s) for c, w in zip(colour, self.shine))


def facets(ore, ball, rng):
    """The ball's facets: (convex polygon, colour field), back to front."""
    look = Look(ore)
    n = len(ball)
    r = ore["size"] / 2
    # Rings of bevel faces from the outline in to the top face: steep at the rim, flatter
    # further in. The top sits a little towards the light, so the lit side's bevel is narrower.
    shift = (LIGHT[0] * 0.07 * r, LIGHT[1] * 0.07 * r)
    bevels = ore["bevel"]
    rings = [ball]
    for j in range(1, len(bevels) + 1):
        scale = 1 + (ore["inner"] - 1) * j / len(bevels)
        ring = []
        for p in ball:
            k = scale * (1 + rng.uniform(-0.06, 0.06))
            ring.append(rounded(add(mul(p, k), mul(shift, j / len(bevels)))))
        rings.append(ring)
    inner = rings[-1]
    out = []
    for j, bevel in enumerate(bevels):
        outer_ring, inner_ring = rings[j], rings[j + 1]
        for i in range(n):
            p, q = outer_ring[i], outer_ring[(i + 1) % n]
            ti, tq = inner_ring[i], inner_ring[(i + 1) % n]
            e = sub(q, p)
            swing = rng.uniform(-0.2, 0.2) * ore.get("roughness", 1.0)
            outward = (math.cos(math.atan2(-e[0], e[1]) + swing), math.sin(math.atan2(-e[0], e[1]) + swing))
            tilt = math.radians(bevel) + rng.uniform(-0.14, 0.14) * ore.get("roughness", 1.0)
            normal = norm3((outward[0] * math.sin(tilt), outward[1] * math.sin(tilt), math.cos(tilt)))
            face = look.lit(normal)
            if j == 0:
                edge_colour = mix(face, look.rim, ore.get("rim_amount", 0.5))
            else:
                edge_colour = tuple(c * 0.96 for c in face)
            inner_colour = tuple(min(1.0, c * 1.05) for c in face)
            field = affine_field([(p, edge_colour), (q, edge_colour), (lerp(ti, tq, 0.5), inner_colour)])
            quad = [p, q, tq, ti]
            parts = [quad] if is_convex(quad) else [[p, q, tq], [p, tq, ti]]
            for part in parts:
                out.append((part, field))
    # The top: split once so it reads as two planes, the one towards the light brighter.
    c = centroid(inner)
    phi = math.atan2(LIGHT[1], LIGHT[0]) + math.pi / 2 + rng.uniform(-0.4, 0.4)
    d = (math.cos(phi), math.sin(phi))
    a = add(c, mul((LIGHT[0], LIGHT[1]), 0.06 * r))
    lit_half = clip_half_plane(inner, add(a, d), a)
    dim_half = clip_half_plane(inner, a, add(a, d))
    top_tilt = 0.22 * ore.get("facet_contrast", 0.85)
    for half, sign in ((dim_half, -1), (lit_half, 1)):
        half = clean(half)
        if not half:
            continue
        normal = norm3((LIGHT[0] * top_tilt * sign, LIGHT[1] * top_tilt * sign, 1.0))
        face = look.lit(normal)
        centre_of = centroid(half)
        towards = add(centre_of, (LIGHT[0] * r * 0.3, LIGHT[1] * r * 0.3))
        side = add(centre_of, (-LIGHT[1] * r * 0.3, LIGHT[0] * r * 0.3))
        field = affine_field([(centre_of, face), (towards, tuple(min(1.0, x * 1.12) for x in face)), (side, face)])
        out.append((half, field))
    if "core" in ore:
        # A glowing heart: bright in the middle, fading to the crystal's colour at its edge.
        core = hex_rgb(ore["core"])
        ring = [rounded(add(mul(p, 0.45), mul(shift, 0.3))) for p in ball]
        for i in range(n):
            p, q = ring[i], ring[(i + 1) % n]
            mid = centroid(ring)
            edge_colour = mix(look.light, core, 0.2)
            out.append(([mid, p, q], affine_field([(mid, core), (p, edge_colour), (q, edge_colour)])))
    # The highlight: a small facet catching the light near the upper-left of the top.
    hl_centre = add(c, (LIGHT[0] * r * 0.32, LIGHT[1] * r * 0.32))
    hl = []
    m = 5
    for i in range(m):
        a = 2 * math.pi * i / m + 0.3
        rr = r * 0.1 * (1 + rng.uniform(-0.25, 0.25))
        hl.append(rounded(add(hl_centre, (rr * math.cos(a) * 1.5, rr * math.sin(a)))))
    shine = mix(look.light, look.shine, 0.35 + 0.6 * ore["gloss"])
    hl_field = affine_field([(hl_centre, shine),
                             (add(hl_centre, (0.1, 0)), mix(shine, look.light, 0.3)),
                             (add(hl_centre, (0, 0.1)), mix(shine, look.light, 0.1))])
    out.append((clip(hl, inner), hl_field))
    # Grains in the rock, and glowing embers in a meteorite's crust.
    for kind, count, colour_name, size in (("fleck", ore["flecks"], "fleck", ore["fleck_size"]),
                                           ("ember", ore.get("embers", 0), "ember", ore["fleck_size"] * 1.2)):
        placed = []
        for _ in range(count * 40):
            if len(placed) >= count:
                break
            pos = (rng.uniform(-0.7, 0.7) * r, rng.uniform(-0.7, 0.7) * r)
            if any(length(sub(pos, o)) < size * 2.5 for o in placed):
                continue
            sides = rng.choice((3, 4, 4, 5))
            turn = rng.uniform(0, 2 * math.pi)
            poly = []
            for j in range(sides):
                a = turn + 2 * math.pi * j / sides + rng.uniform(-0.25, 0.25)
                rr = size / 2 * (1 + rng.uniform(-0.3, 0.3))
                poly.append(rounded(add(pos, (rr * math.cos(a), rr * math.sin(a)))))
            inside = clip(poly, [mul(p, 0.92) for p in ball])
            if not is_convex(poly) or abs(area(inside) - area(poly)) > 1e-9:
                continue
            placed.append(pos)
            colour = hex_rgb(ore[colour_name])
            if kind == "fleck":
                lit_by = 0.75 + 0.5 * max(0.0, dot(norm2(pos), (LIGHT[0], LIGHT[1])) if length(pos) > 1e-6 else 0.0)
                bright = tuple(min(1.0, x * lit_by) for x in colour)
                dark = mix(bright, look.base, 0.45)
            else:
                bright, dark = tuple(min(1.0, x * 1.25) for x in colour), mix(colour, look.base, 0.5)
            toward = add(pos, (LIGHT[0] * size, LIGHT[1] * size))
            out.append((poly, affine_field([(pos, mix(bright, dark, 0.5)), (toward, bright),
                                            (add(pos, (-LIGHT[1] * size, LIGHT[0] * size)), mix(bright, dark, 0.5))])))
    # Glowing veins: thin straight cracks through the crust.
    placed = 0
    for _ in range(ore.get("veins", 0) * 60):
        if placed >= ore.get("veins", 0):
            break
        centre = (rng.uniform(-0.45, 0.45) * r, rng.uniform(-0.45, 0.45) * r)
        phi = rng.uniform(0, math.pi)
        half = r * rng.uniform(0.22, 0.34)
        d = (math.cos(phi), math.sin(phi))
        side = (-d[1] * 0.016, d[0] * 0.016)
        a, b = add(centre, mul(d, -half)), add(centre, mul(d, half))
        # Tapered at both ends: a thin hexagon along the crack.
        vein = [rounded(a), rounded(add(lerp(a, b, 0.3), mul(side, -1))), rounded(add(lerp(a, b, 0.7), mul(side, -1))),
                rounded(b), rounded(add(lerp(a, b, 0.7), side)), rounded(add(lerp(a, b, 0.3), side))]
        if not is_convex(vein) or any(not inside_convex([mul(p, 0.85) for p in ball], p) for p in vein):
            continue
        placed += 1
        glow = hex_rgb(ore["ember"])
        out.append((vein, affine_field([(centre, tuple(min(1.0, x * 1.2) for x in glow)), (a, mix(glow, look.base, 0.4)),
                                        (add(centre, side), glow)])))
    return out


def norm2(v):
    ln = length(v)
    return (v[0] / ln, v[1] / ln)


def on_outline(ball, p, q):
    """Whether the edge p-q lies on the ball's own outline (not a crack)."""
    m = lerp(p, q, 0.5)
    n = len(ball)
    for i in range(n):
        a, b = ball[i], ball[(i + 1) % n]
        e = sub(b, a)
        if abs(cross(e, sub(m, a))) / length(e) < 1e-4 and -1e-6 <= dot(sub(m, a), e) / dot(e, e) <= 1 + 1e-6:
            return True
    return False


def colour_at(facet_list, p):
    """The ball's colour at p: the last facet drawn over it."""
    found = None
    for poly, field in facet_list:
        if inside_convex(poly, p):
            found = field
    return eval_field(found, p) if found else None


def inside_convex(poly, p, margin=1e-7):
    n = len(poly)
    return all(cross(sub(poly[(i + 1) % n], poly[i]), sub(p, poly[i])) >= -margin for i in range(n))


def piece_polygons(ore, ball, piece, facet_list):
    """What one piece draws: the ball's facets cut to its outline, then its broken faces."""
    polys = []
    for poly, field in facet_list:
        part = clean(clip(poly, piece))
        if part:
            polys.append((part, field))
    fresh = hex_rgb(ore["fresh"])
    deep = hex_rgb(ore["fresh_deep"])
    width = ore.get("fresh_width", FRESH_WIDTH)
    n = len(piece)
    for i in range(n):
        p, q = piece[i], piece[(i + 1) % n]
        if on_outline(ball, p, q):
            continue
        e = sub(q, p)
        inward = norm2((-e[1], e[0]))
        a, b = add(p, mul(inward, width)), add(q, mul(inward, width))
        strip = clean(clip_half_plane(piece, b, a))
        if not strip:
            continue
        # A broken face turned to the light is bright, one turned away falls to the deep colour;
        # a glowing one is bright either way. Inwards it fades into the rock's own colour.
        facing = max(0.0, dot(mul(inward, -1.0), norm2((LIGHT[0], LIGHT[1]))))
        if ore.get("glow"):
            facing = 0.6 + 0.4 * facing
        edge_colour = mix(deep, fresh, 0.2 + 0.8 * facing)
        mid = lerp(a, b, 0.5)
        body = colour_at(facet_list, mid) or deep
        field = affine_field([(p, edge_colour), (q, edge_colour),
                              (mid, mix(body, edge_colour, ore.get("fresh_blend", 0.15)))])
        polys.append((strip, field))
    return polys


# ---------------------------------------------------------------------------------------------
# Output.
# ---------------------------------------------------------------------------------------------
def num(x, places=4):
    v = round(x, places)
    if v == int(v):
        return int(v)
    return v


def mesh_json(polys):
    out = []
    for poly, field in polys:
        out.append({"points": [[num(x), num(y)] for x, y in poly],
                    "colors": [rgb_hex(eval_field(field, p)) for p in poly]})
    return out


def template(ore, node, polys):
    piece = {"type": "Piece", "isBreakable": bool(node.children),
             "breakPieces": ["#" + c.name for c in node.children], "pieceSettings": "@PieceSettings"}
    a = area(node.poly)
    return {
        "name": node.name,
        "layer": PIECE_LAYER,
        "components": [
            piece,
            {"type": "PhysicsBody", "mass": num(a * ore["density"] * MASS_PER_AREA, 3), "angularDamping": ANGULAR_DAMPING},
            {"type": "PolygonCollider", "points": [[num(x, 6), num(y, 6)] for x, y in node.poly]},
            {"type": "MeshRenderer", "sortingLayer": SORTING_LAYER, "orderInLayer": ORDER_IN_LAYER,
             # Clipped to the first screen, so ore past its edge is not seen over the next one.
             "visibleInsideMask": True,
             "polygons": mesh_json(polys), "material": {"name": ore["material"], "color": "#ffffff", "baseColor": ore["light"]}},
        ],
    }


def dumps(value, indent=0):
    """JSON with objects broken over lines and plain lists (numbers, strings, points) on one."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k, ensure_ascii=False)}: {dumps(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(not isinstance(w, (dict, list))
                                                                              for w in v)) for v in value):
            return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def write(path, header, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = "".join(f"// {line}\n" for line in header) + dumps(value) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


GENERATED = "Written by tools/ores/make_ores.py: change the table there and run it again."


def row(level, price, value):
    return {"level": level, "priceOfLevelUp": num(price, 2), "value": num(value, 4)}


def ore_rows(k, ore):
    value = ore["value"]
    rows = []
    first = 1 if k == 0 else 0
    for level in range(first, ORE_MAX_LEVEL + 1):
        if level == ORE_MAX_LEVEL:
            price = 0
        elif level == 0:
            price = ORE_UNLOCK_PRICE * ORES[k - 1]["value"]
        else:
            price = ORE_LEVEL_PRICE * value * ORE_LEVEL_PRICE_GROWTH ** (level - 1)
        v = value * (1 + ORE_VALUE_STEP * (max(level, 1) - 1))
        rows.append(row(level, nice(price), v))
    return rows


def nice(price):
    """Prices with two significant figures read better in the list."""
    if price <= 0:
        return 0
    digits = math.floor(math.log10(price)) - 1
    return round(price / 10 ** digits) * 10 ** digits


def upgrade_settings(trees):
    first, last, levels, price, growth = SPAWN_INTERVAL
    spawn = [row(L, 0 if L == levels else nice(price * growth ** L), first * (last / first) ** (L / levels))
             for L in range(levels + 1)]
    g, step, levels, price, growth = GRAVITY
    gravity = [row(L, 0 if L == levels else nice(price * growth ** L), g * (1 + step * L)) for L in range(levels + 1)]
    v, vgrowth, levels, price, growth = OFFLINE_INCOME
    offline = [row(L, 0 if L == levels else nice(price * growth ** L), nice(v * vgrowth ** L))
               for L in range(levels + 1)]
    unlock = [row(0, SMELTERS_UNLOCK_PRICE, 0), row(1, 0, 1)]

    ores = []
    for k, ore in enumerate(ORES):
        item = {"type": "PieceListItem", "upgradeName": ore["label"], "upgradeImage": icon_name(ore),
                "priceImage": "coin", "removeButtonOnMaxLevel": True, "piece": "#" + trees[ore["name"]].name,
                "pieceMaterial": ore["material"], "moneyType": "Money", "prefsKeyIndex": k, "Index": k,
                "upgrades": ore_rows(k, ore)}
        if k in ORE_REQUIRED_LEVELS:
            item["levelLockSettings"] = [{"upgradeLevel": 0, "requiredLevel": ORE_REQUIRED_LEVELS[k]}]
        ores.append(item)
    rares = []
    for k, ore in enumerate(RARE_ORES):
        lo, hi = ore["chance"]
        rows = [row(1, nice(ore["price"]), 0)]
        for level in range(2, RARE_MAX_LEVEL + 1):
            price = 0 if level == RARE_MAX_LEVEL else nice(ore["price"] * ore["price_growth"] ** (level - 1))
            rows.append(row(level, price, lo + (hi - lo) * (level - 2) / (RARE_MAX_LEVEL - 2)))
        rares.append({"type": "RarePieceListItem", "upgradeName": ore["label"], "upgradeImage": icon_name(ore),
                      "valueType": "%", "priceImage": "coin", "piece": "#" + trees[ore["name"]].name,
                      "pieceMaterial": ore["material"], "moneyType": "Money", "prefsKeyIndex": k,
                      "Index": len(ORES) + k, "pieceCost": ore["piece_cost"], "pieceHealthMultiplier": ore["health"],
                      "upgrades": rows})
    return {
        "tabSprite": "tab_upgrades",
        "selectedTabSprite": "tab_upgrades_selected",
        "allUpgrades": [
            {"upgradeType": "OfflineIncome", "priceImage": "coin", "upgrades": offline},
            {"upgradeType": "PieceSpawnInterval", "priceImage": "coin", "upgrades": spawn},
            {"upgradeType": "Gravity", "priceImage": "coin", "upgrades": gravity},
            {"upgradeType": "SmeltersUnlock", "priceImage": "coin", "removeButtonOnMaxLevel": True, "upgrades": unlock,
             "levelLockSettings": [{"upgradeLevel": 0, "requiredLevel": UNLOCK_REQUIRED_LEVEL}]},
        ],
        "piecesUpgrades": ores,
        "rarePieceUpgrades": rares,
        "maxOfflineDirationHours": MAX_OFFLINE_HOURS,
        "minOfflineEarnings": MIN_OFFLINE_EARNINGS,
    }


# ---------------------------------------------------------------------------------------------
# Preview: every type, its ball and each break level spread apart, on the steel backdrop.
# ---------------------------------------------------------------------------------------------
PX = 120          # pixels per world unit
BACKDROP = "#2a2f36"


class Svg:
    def __init__(self):
        self.defs = []
        self.body = []
        self.count = 0

    def polygon(self, poly, colours, offset):
        """A polygon whose corner colours vary linearly: drawn with the linear gradient along the
        direction in which the colours change most (exact when they change along one direction)."""
        pts = " ".join(f"{x + offset[0]:.4f},{y + offset[1]:.4f}" for x, y in poly)
        rgb = [hex_rgb(c) for c in colours]
        # Least-squares gradient of brightness.
        cx = sum(p[0] for p in poly) / len(poly)
        cy = sum(p[1] for p in poly) / len(poly)
        lum = [0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2] for c in rgb]
        lm = sum(lum) / len(lum)
        sxx = sum((p[0] - cx) ** 2 for p in poly)
        syy = sum((p[1] - cy) ** 2 for p in poly)
        sxy = sum((p[0] - cx) * (p[1] - cy) for p in poly)
        sxl = sum((p[0] - cx) * (l - lm) for p, l in zip(poly, lum))
        syl = sum((p[1] - cy) * (l - lm) for p, l in zip(poly, lum))
        det = sxx * syy - sxy * sxy
        gx = (syy * sxl - sxy * syl) / det if abs(det) > 1e-12 else 0
        gy = (sxx * syl - sxy * sxl) / det if abs(det) > 1e-12 else 0
        g = math.hypot(gx, gy)
        spread = max(colours) != min(colours)
        if g < 1e-6 or not spread:
            mean = tuple(sum(c[i] for c in rgb) / len(rgb) for i in range(3))
            fill = rgb_hex(mean)
        else:
            d = (gx / g, gy / g)
            ts = [(p[0] - cx) * d[0] + (p[1] - cy) * d[1] for p in poly]
            t0, t1 = min(ts), max(ts)
            # Colour at each end of the gradient: fit every channel along d.
            ends = []
            for t in (t0, t1):
                col = []
                for ch in range(3):
                    vals = [c[ch] for c in rgb]
                    vm = sum(vals) / len(vals)
                    sx = sum((p[0] - cx) * (v - vm) for p, v in zip(poly, vals))
                    sy = sum((p[1] - cy) * (v - vm) for p, v in zip(poly, vals))
                    cgx = (syy * sx - sxy * sy) / det
                    cgy = (sxx * sy - sxy * sx) / det
                    col.append(vm + (cgx * d[0] + cgy * d[1]) * t)
                ends.append(rgb_hex(col))
            self.count += 1
            gid = f"g{self.count}"
            x1, y1 = cx + d[0] * t0 + offset[0], cy + d[1] * t0 + offset[1]
            x2, y2 = cx + d[0] * t1 + offset[0], cy + d[1] * t1 + offset[1]
            self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{x1:.4f}" y1="{y1:.4f}" '
                             f'x2="{x2:.4f}" y2="{y2:.4f}"><stop offset="0" stop-color="{ends[0]}"/>'
                             f'<stop offset="1" stop-color="{ends[1]}"/></linearGradient>')
            fill = f"url(#{gid})"
        self.body.append(f'<polygon points="{pts}" fill="{fill}" stroke="{fill}" stroke-width="0.006" '
                         f'stroke-linejoin="round"/>')

    def text(self, x, y, s, size=15, colour="#c9d1db", weight="normal"):
        self.body.append(f'<text x="{x}" y="{y}" font-family="DejaVu Sans, sans-serif" font-size="{size}" '
                         f'font-weight="{weight}" fill="{colour}">{s}</text>')


def preview(ores, drawn, trees):
    svg = Svg()
    row_h = 1.85
    col_w = 2.55
    left = 1.6
    levels = max(len(o["split"]) for o in ores) + 1
    width = (left + col_w * levels + 0.2) * PX
    height = (len(ores) * row_h + 0.5) * PX
    for r, ore in enumerate(ores):
        cy = 0.45 + row_h * (r + 0.5)
        ball = trees[ore["name"]]
        shape = " > ".join(str(x) for x in [1] + cumulative(ore["split"]))
        svg.text(12, cy * PX - 18, ore["name"], 18, "#e8edf3", "bold")
        svg.text(12, cy * PX + 4, f'{ore["size"]:.2f} u, {shape}', 13)
        extra = f'value {ore["value"]:g}' if "value" in ore else f'{ore["piece_cost"]:g}, 0-{ore["chance"][1]:g}%'
        svg.text(12, cy * PX + 22, extra, 13)
        # Each level is pushed out from its parent's place, so pieces of one parent stay together.
        level = [(ball, (0.0, 0.0))]
        for col in range(levels):
            if not level:
                break
            cx = left + col_w * (col + 0.5)
            for node, off in level:
                svg.body.append(f'<g transform="translate({cx * PX:.1f},{cy * PX:.1f}) scale({PX},{-PX})">')
                for poly, colours in drawn[node.name]:
                    svg.polygon(poly, colours, off)
                svg.body.append("</g>")
            nxt = []
            for node, off in level:
                parent = centroid(node.poly)
                push = 0.2 if col == 0 else 0.1
                for child in node.children:
                    d = sub(centroid(child.poly), parent)
                    step = mul(d, push / length(d)) if length(d) > 1e-6 else (0.0, 0.0)
                    nxt.append((child, add(off, add(mul(d, 0.25), step))))
            level = nxt
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
            f'viewBox="0 0 {width:.0f} {height:.0f}">')
    title = '<text x="12" y="30" font-family="DejaVu Sans, sans-serif" font-size="20" fill="#e8edf3">' \
            'Ore types: ball, then each break level spread apart</text>'
    return "\n".join([f"<!-- {GENERATED} -->", head, "<defs>", *svg.defs, "</defs>",
                      f'<rect width="100%" height="100%" fill="{BACKDROP}"/>', title, *svg.body, "</svg>"]) + "\n"


ICON_PX = 64
ICON_MARGIN = 0.06   # of the icon's side, around the ball


def ore_icon(ore, ball, drawn):
    """The whole ball as the ore type's button picture: its own facets, fitted into a square."""
    xs = [x for x, _ in ball.poly]
    ys = [y for _, y in ball.poly]
    span = max(max(xs) - min(xs), max(ys) - min(ys))
    scale = ICON_PX * (1 - 2 * ICON_MARGIN) / span
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    svg = Svg()
    svg.body.append(f'<g transform="translate({ICON_PX / 2:.1f},{ICON_PX / 2:.1f}) scale({scale:.4f},{-scale:.4f}) '
                    f'translate({-cx:.4f},{-cy:.4f})">')
    for poly, colours in drawn[ball.name]:
        svg.polygon(poly, colours, (0.0, 0.0))
    svg.body.append("</g>")
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ICON_PX}" height="{ICON_PX}" '
            f'viewBox="0 0 {ICON_PX} {ICON_PX}">')
    return "\n".join([f"<!-- {GENERATED} -->", f"<!-- The {ore['name'].lower()} ball, as its upgrade button's picture. -->",
                       head, "<defs>", *svg.defs, "</defs>", *svg.body, "</svg>"]) + "\n"


def icon_name(ore):
    return "ore_" + ore["name"].lower()


def cumulative(split):
    out, n = [], 1
    for k in split:
        n *= k
        out.append(n)
    return out


def generate(root):
    templates = []
    trees = {}
    drawn = {}
    for ore in ORES + RARE_ORES:
        rng = random.Random(ore["seed"])
        tree = build_tree(ore, rng)
        trees[ore["name"]] = tree
        facet_list = facets(ore, tree.poly, rng)
        for node in all_nodes(tree):
            polys = piece_polygons(ore, tree.poly, node.poly, facet_list)
            templates.append(template(ore, node, polys))
            drawn[node.name] = [(poly, [rgb_hex(eval_field(f, p)) for p in poly]) for poly, f in polys]
    write(os.path.join(root, ORES_JSON), [GENERATED,
                      "Ore templates: each ball and, as templates of their own, the fragments it breaks into.",
                      "Every outline is in the ball's frame, so a fragment made at the ball's place sits where",
                      "that part of the ball was."], {"templates": templates})
    write(os.path.join(root, UPGRADES_JSON), [GENERATED, "The upgrades tab: game-wide upgrades, ore types in unlocking order, rare ore types."],
          upgrade_settings(trees))
    write(os.path.join(root, MATERIALS_JSON), [GENERATED, "One material per ore type: white, since a piece's colours live in its corners; the base colour\n// is the ore's own, for what has no corners of its own (a gauge's fill, an ingot)."],
          {"materials": [{"name": o["material"], "color": "#ffffff", "baseColor": o["light"]} for o in ORES + RARE_ORES]})
    with open(PREVIEW_SVG, "w", encoding="utf-8") as f:
        f.write(preview(ORES + RARE_ORES, drawn, trees))
    os.makedirs(os.path.join(root, SPRITES_DIR), exist_ok=True)
    for ore in ORES + RARE_ORES:
        with open(os.path.join(root, SPRITES_DIR, icon_name(ore) + ".svg"), "w", encoding="utf-8") as f:
            f.write(ore_icon(ore, trees[ore["name"]], drawn))


def main(argv):
    sys.path.insert(0, HERE)
    import check_ores
    args = list(argv)
    root = REPO
    if "--out" in args:
        i = args.index("--out")
        if i + 1 >= len(args):
            print("make_ores.py: --out needs a folder", file=sys.stderr)
            return 2
        root = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    unknown = [a for a in args if a != "--check"]
    if unknown:
        print(f"make_ores.py: unknown argument {unknown[0]!r} (use --check, --out DIR)", file=sys.stderr)
        return 2
    if "--check" not in args:
        try:
            generate(root)
        except RuntimeError as e:
            # A table that cannot be cut soundly: say which ore and why, and write nothing more.
            print(f"make_ores.py: {e}", file=sys.stderr)
            return 1
        print(f"wrote {', '.join(os.path.join(root, p) for p in (ORES_JSON, UPGRADES_JSON, MATERIALS_JSON))}, "
              f"{PREVIEW_SVG}")
    problems = check_ores.check(root, sprites=os.path.join(REPO, "assets", "sprites"))
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    print("check_ores: all good")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
