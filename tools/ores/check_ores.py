#!/usr/bin/env python3
"""Checks the ore data the game cannot load-check yet: templates, upgrade tables and materials.

    tools/ores/check_ores.py [root]     # prints one line per problem; exit 1 when there is any

Templates (assets/templates/Ores.json): every "#Name" exists, each fragment belongs to exactly one
parent, colliders are convex with 3..8 corners and no sliver (angle under 20 degrees, edge under
0.06), fragments of one level tile their parent (no gap, no overlap), the drawing stays inside
the collider and covers it, masses follow area, smallest pieces stay readable. Settings
(UpgradeSettings.json, MaterialLibrary.json): tables, references, storage indices and sprites.
Standard library only, and no code shared with the generator, so a slip there shows here.
"""

import json
import math
import os
import re
import sys

MAX_POINTS = 8
MIN_ANGLE = 20.0
MIN_EDGE = 0.06
MIN_SMALLEST_WIDTH = 0.245
MAX_SMALLEST_EXTENT = 0.75
BALL_WIDTH = (0.78, 1.22)
DENSITY = (15.0, 45.0)  # mass per unit of area: heavy enough for the break's fixed explosion force
LEVELS_BELOW_BALL = (2, 3)
UPGRADE_TYPES = ["OfflineIncome", "PieceSpawnInterval", "Gravity", "SmeltersUnlock"]
COLOUR = re.compile(r"^#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$")


def load(path):
    """JSON with whole-line // comments, as the game's loader accepts."""
    with open(path, encoding="utf-8") as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    return json.loads(text)


def signed_area(poly):
    s = 0.0
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        s += x1 * y2 - x2 * y1
    return s / 2


def turn(a, b, c):
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])


def convex_ccw(poly):
    n = len(poly)
    return n >= 3 and all(turn(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) > 0 for i in range(n))


def corner_angles(poly):
    n = len(poly)
    out = []
    for i in range(n):
        a, b, c = poly[i - 1], poly[i], poly[(i + 1) % n]
        ux, uy = a[0] - b[0], a[1] - b[1]
        vx, vy = c[0] - b[0], c[1] - b[1]
        out.append(math.degrees(math.atan2(abs(ux * vy - uy * vx), ux * vx + uy * vy)))
    return out


def edge_lengths(poly):
    return [math.dist(poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly))]


def intersection(a, b):
    """The common part of two convex counter-clockwise polygons."""
    out = list(a)
    for i in range(len(b)):
        p, q = b[i], b[(i + 1) % len(b)]
        src, out = out, []
        for j in range(len(src)):
            s, e = src[j], src[(j + 1) % len(src)]
            ds, de = turn(p, q, s), turn(p, q, e)
            if ds >= 0:
                out.append(s)
            if (ds >= 0) != (de >= 0):
                t = ds / (ds - de)
                out.append((s[0] + (e[0] - s[0]) * t, s[1] + (e[1] - s[1]) * t))
        if not out:
            return []
    return out


def inside(poly, p, margin=1e-9):
    """p lies in the convex polygon, or less than margin outside it."""
    n = len(poly)
    return all(turn(poly[i], poly[(i + 1) % n], p) >= -margin * math.dist(poly[i], poly[(i + 1) % n])
               for i in range(n))


def width(poly):
    best = math.inf
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        ln = math.dist(a, b)
        best = min(best, max(abs((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / ln
                             for p in poly))
    return best


def extent(poly):
    return max(math.dist(p, q) for p in poly for q in poly)


def component(obj, kind):
    found = [c for c in obj.get("components", []) if c.get("type") == kind]
    return found[0] if len(found) == 1 else None


def check_templates(repo, problems):
    path = os.path.join(repo, "assets", "templates", "Ores.json")
    where = "assets/templates/Ores.json"
    try:
        data = load(path)
    except (OSError, ValueError) as e:
        problems.append(f"{where}: cannot read: {e}")
        return {}
    templates = data.get("templates")
    if not isinstance(templates, list) or not templates:
        problems.append(f"{where}: no templates")
        return {}
    by_name = {}
    for i, t in enumerate(templates):
        name = t.get("name", "")
        if not name or "/" in name:
            problems.append(f"{where}: template {i}: name {name!r} is empty or holds a '/'")
        if name in by_name:
            problems.append(f"{where}: template {name!r} appears twice")
        by_name[name] = t

    shapes = {}
    for name, t in by_name.items():
        p = f"{where}: {name}"
        if t.get("layer") != "Default Pieces":
            problems.append(f"{p}: layer {t.get('layer')!r}, expected 'Default Pieces'")
        parts = {k: component(t, k) for k in ("Piece", "PhysicsBody", "PolygonCollider", "MeshRenderer")}
        for k, c in parts.items():
            if c is None:
                problems.append(f"{p}: needs exactly one {k}")
        if any(c is None for c in parts.values()):
            continue
        poly = [tuple(pt) for pt in parts["PolygonCollider"].get("points", [])]
        if not 3 <= len(poly) <= MAX_POINTS:
            problems.append(f"{p}: collider has {len(poly)} corners, expected 3..{MAX_POINTS}")
            continue
        if not convex_ccw(poly):
            problems.append(f"{p}: collider is not convex and counter-clockwise")
            continue
        if min(corner_angles(poly)) < MIN_ANGLE:
            problems.append(f"{p}: collider has a corner of {min(corner_angles(poly)):.1f} degrees")
        if min(edge_lengths(poly)) < MIN_EDGE:
            problems.append(f"{p}: collider has an edge of {min(edge_lengths(poly)):.3f}")
        shapes[name] = poly
        a = signed_area(poly)
        mass = parts["PhysicsBody"].get("mass", 0)
        if not DENSITY[0] <= mass / a <= DENSITY[1]:
            problems.append(f"{p}: mass {mass} for area {a:.4f} (density {mass / a:.2f})")
        check_drawing(p, poly, parts["MeshRenderer"], problems)
        piece = parts["Piece"]
        refs = piece.get("breakPieces", [])
        if bool(piece.get("isBreakable")) != bool(refs):
            problems.append(f"{p}: isBreakable {piece.get('isBreakable')} with {len(refs)} break pieces")
        if piece.get("pieceSettings") != "@PieceSettings":
            problems.append(f"{p}: pieceSettings should be '@PieceSettings'")

    parent_of = {}
    for name, t in by_name.items():
        piece = component(t, "Piece") or {}
        for ref in piece.get("breakPieces", []):
            target = ref[1:] if isinstance(ref, str) and ref.startswith("#") else None
            if target not in by_name:
                problems.append(f"{where}: {name}: break piece {ref!r} names no template")
                continue
            if target in parent_of:
                problems.append(f"{where}: {target} is a fragment of both {parent_of[target]} and {name}")
            parent_of[target] = name

    balls = [n for n in by_name if n not in parent_of]
    for ball in balls:
        depth = check_tree(ball, by_name, shapes, problems, where, set())
        if depth is not None and not LEVELS_BELOW_BALL[0] <= depth <= LEVELS_BELOW_BALL[1]:
            problems.append(f"{where}: {ball}: {depth} levels of fragments, expected "
                            f"{LEVELS_BELOW_BALL[0]}..{LEVELS_BELOW_BALL[1]}")
        if ball in shapes and not BALL_WIDTH[0] <= extent(shapes[ball]) <= BALL_WIDTH[1]:
            problems.append(f"{where}: {ball}: {extent(shapes[ball]):.2f} across, expected {BALL_WIDTH}")
    return {n: by_name[n] for n in balls}


def children_of(t):
    return [r[1:] for r in (component(t, "Piece") or {}).get("breakPieces", [])]


def check_tree(name, by_name, shapes, problems, where, seen):
    if name in seen:
        problems.append(f"{where}: {name} breaks into itself")
        return None
    seen = seen | {name}
    kids = [k for k in children_of(by_name[name]) if k in by_name]
    if not kids:
        poly = shapes.get(name)
        if poly and width(poly) < MIN_SMALLEST_WIDTH:
            problems.append(f"{where}: {name}: smallest piece only {width(poly):.3f} wide")
        if poly and extent(poly) > MAX_SMALLEST_EXTENT:
            problems.append(f"{where}: {name}: smallest piece {extent(poly):.3f} long")
        return 0
    parent = shapes.get(name)
    polys = [shapes.get(k) for k in kids]
    if parent and all(polys):
        total = signed_area(parent)
        if abs(sum(signed_area(p) for p in polys) - total) > 1e-4 * total:
            problems.append(f"{where}: {name}: fragments' areas sum to {sum(signed_area(p) for p in polys):.5f}, "
                            f"the piece's is {total:.5f}")
        for k, p in zip(kids, polys):
            common = intersection(p, parent)
            if not common or abs(signed_area(common) - signed_area(p)) > 1e-5:
                problems.append(f"{where}: {k} reaches outside {name}")
        for i in range(len(polys)):
            for j in range(i + 1, len(polys)):
                common = intersection(polys[i], polys[j])
                if common and signed_area(common) > 1e-6:
                    problems.append(f"{where}: {kids[i]} and {kids[j]} overlap by {signed_area(common):.6f}")
        masses = [(component(by_name[k], "PhysicsBody") or {}).get("mass", 0) for k in kids]
        mass = (component(by_name[name], "PhysicsBody") or {}).get("mass", 0)
        density = mass / total
        for k, p, m in zip(kids, polys, masses):
            if abs(m / signed_area(p) - density) > 0.02 * density:
                problems.append(f"{where}: {k}: density differs from its parent's")
    depths = [check_tree(k, by_name, shapes, problems, where, seen) for k in kids]
    if any(d is None for d in depths):
        return None
    return 1 + max(depths)


def check_drawing(p, outline, renderer, problems):
    if not renderer.get("sortingLayer"):
        problems.append(f"{p}: mesh renderer has no sorting layer")
    material = renderer.get("material", {})
    if not material.get("name") or material.get("color", "").lower() != "#ffffff":
        problems.append(f"{p}: material needs a name and the white tint")
    polys = renderer.get("polygons", [])
    if not polys:
        problems.append(f"{p}: draws nothing")
        return
    drawn = []
    for i, poly in enumerate(polys):
        pts = [tuple(pt) for pt in poly.get("points", [])]
        colours = poly.get("colors", [])
        if len(pts) < 3 or len(colours) != len(pts) or not all(COLOUR.match(c) for c in colours):
            problems.append(f"{p}: polygon {i}: needs three or more points and one '#rrggbb' colour per point")
            continue
        if not convex_ccw(pts) or signed_area(pts) < 1e-6:
            problems.append(f"{p}: polygon {i}: not convex, or without area")
            continue
        if not all(inside(outline, q, 2e-4) for q in pts):
            problems.append(f"{p}: polygon {i} is drawn outside the collider")
        drawn.append(pts)
    # Every spot of the collider is painted: a grid of sample points.
    xs = [q[0] for q in outline]
    ys = [q[1] for q in outline]
    steps = 24
    for a in range(1, steps):
        for b in range(1, steps):
            q = (min(xs) + (max(xs) - min(xs)) * a / steps, min(ys) + (max(ys) - min(ys)) * b / steps)
            if inside(outline, q) and not any(inside(d, q, 2e-4) for d in drawn):
                problems.append(f"{p}: the drawing leaves a hole at ({q[0]:.3f}, {q[1]:.3f})")
                return


def check_rows(p, rows, first_level, problems):
    if not rows:
        problems.append(f"{p}: no rows")
        return
    levels = [r.get("level") for r in rows]
    if levels[0] != first_level:
        problems.append(f"{p}: first row is level {levels[0]}, expected {first_level}")
    if any(b <= a for a, b in zip(levels, levels[1:])):
        problems.append(f"{p}: levels do not rise")
    for r in rows:
        price = r.get("priceOfLevelUp")
        if not isinstance(price, (int, float)) or not math.isfinite(price) or price < 0:
            problems.append(f"{p}: level {r.get('level')}: bad price {price!r}")
        if not isinstance(r.get("value"), (int, float)):
            problems.append(f"{p}: level {r.get('level')}: bad value {r.get('value')!r}")


def check_settings(repo, balls, problems, sprite_folder):
    where = "assets/settings/UpgradeSettings.json"
    sprites = {os.path.splitext(f)[0] for f in os.listdir(sprite_folder)}
    try:
        tab = load(os.path.join(repo, "assets", "settings", "UpgradeSettings.json"))
        library = load(os.path.join(repo, "assets", "settings", "MaterialLibrary.json"))
    except (OSError, ValueError) as e:
        problems.append(f"assets/settings: cannot read: {e}")
        return
    materials = [m.get("name") for m in library.get("materials", [])]
    if len(set(materials)) != len(materials):
        problems.append("assets/settings/MaterialLibrary.json: a material is listed twice")
    for m in library.get("materials", []):
        if not COLOUR.match(m.get("color", "")):
            problems.append(f"assets/settings/MaterialLibrary.json: {m.get('name')}: bad colour")

    for key in ("tabSprite", "selectedTabSprite"):
        if tab.get(key) not in sprites:
            problems.append(f"{where}: {key} {tab.get(key)!r} is no sprite in assets/sprites")
    types = [u.get("upgradeType") for u in tab.get("allUpgrades", [])]
    if sorted(types) != sorted(UPGRADE_TYPES):
        problems.append(f"{where}: allUpgrades has {types}, expected one of each of {UPGRADE_TYPES}")
    for u in tab.get("allUpgrades", []):
        check_rows(f"{where}: {u.get('upgradeType')}", u.get("upgrades", []), 0, problems)

    used_balls = set()
    previous_top = None
    indices = set()
    for kind, items in (("piecesUpgrades", tab.get("piecesUpgrades", [])),
                        ("rarePieceUpgrades", tab.get("rarePieceUpgrades", []))):
        rare_keys = set()
        for i, item in enumerate(items):
            p = f"{where}: {kind}/{i}"
            expected = "PieceListItem" if kind == "piecesUpgrades" else "RarePieceListItem"
            if item.get("type") != expected:
                problems.append(f"{p}: type {item.get('type')!r}, expected {expected}")
            ball = str(item.get("piece", ""))[1:]
            if not str(item.get("piece", "")).startswith("#") or ball not in balls:
                problems.append(f"{p}: piece {item.get('piece')!r} names no ball template")
            elif ball in used_balls:
                problems.append(f"{p}: ball {ball} is used by two ore types")
            used_balls.add(ball)
            if item.get("pieceMaterial") not in materials:
                problems.append(f"{p}: material {item.get('pieceMaterial')!r} is not in the material library")
            elif ball in balls:
                drawn = (component(balls[ball], "MeshRenderer") or {}).get("material", {}).get("name")
                if drawn != item.get("pieceMaterial"):
                    problems.append(f"{p}: material {item.get('pieceMaterial')!r}, the ball draws with {drawn!r}")
            if item.get("Index") in indices:
                problems.append(f"{p}: type id {item.get('Index')} is taken already")
            indices.add(item.get("Index"))
            for key in ("priceImage", "upgradeImage", "buttonImage"):
                if item.get(key) and item[key] not in sprites:
                    problems.append(f"{p}: {key} {item[key]!r} is no sprite in assets/sprites")
            rows = item.get("upgrades", [])
            if kind == "piecesUpgrades":
                # Only the first type is owned from the start; the rest are bought.
                check_rows(p, rows, 1 if i == 0 else 0, problems)
                if rows and previous_top is not None and rows[0]["value"] <= previous_top:
                    problems.append(f"{p}: worth {rows[0]['value']}, not more than the type before at its best "
                                    f"({previous_top})")
                if rows:
                    previous_top = max(r["value"] for r in rows)
            else:
                # A rare type at level 0 has no row in the list to buy it from, so it starts owned.
                check_rows(p, rows, 1, problems)
                key = item.get("prefsKeyIndex", -1)
                if not isinstance(key, int) or key < 0 or key in rare_keys:
                    problems.append(f"{p}: prefsKeyIndex {key!r} must be 0 or more and its own")
                rare_keys.add(key)
                if not item.get("pieceCost", -1) >= 0 or not item.get("pieceHealthMultiplier", 0) > 0:
                    problems.append(f"{p}: pieceCost must be 0 or more and pieceHealthMultiplier above 0")
                if any(not 0 <= r.get("value", -1) <= 100 for r in rows):
                    problems.append(f"{p}: a spawn chance outside 0..100 percent")
    for ball in balls:
        if ball not in used_balls:
            problems.append(f"assets/templates/Ores.json: {ball} is no ore type's ball")


def check(root, sprites=None):
    """Problems found in root/assets/...; sprites: the folder sprite names are looked up in
    (root/assets/sprites unless given)."""
    problems = []
    balls = check_templates(root, problems)
    check_settings(root, balls, problems, sprites or os.path.join(root, "assets", "sprites"))
    return problems


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    found = check(root)
    for line in found:
        print(line)
    sys.exit(1 if found else 0)
