#!/usr/bin/env python3
"""Writes the press upgrades' tables into assets/settings/PressVariationsSettings.json.

Each table is the upgrade generator's (value from defaultValue, growing by deltaValue added or
multiplied per level; price defaultPrice times deltaPrice to the power of the level, in single
precision with the C library's powf, as the game's own generator computes it), except that the
last row costs nothing: at its last level a button shows 最大 without the price's coin, as every
other table does. Change the inputs below and run it again; standard library only.

    tools/press/press_rows.py            # rewrite the tables
    tools/press/press_rows.py --check    # exit 1 when the file differs from what it would write
"""

import ctypes
import ctypes.util
import os
import re
import struct
import sys

# type, how the value grows, defaultValue, deltaValue, defaultPrice, deltaPrice, maxLevel
INPUTS = [
    ("PressSpeedDown", "Multiplicative", 1.1, 0.975, 20, 1.32, 50),
    ("PressSpeedUp", "Multiplicative", 0.8, 0.975, 15, 1.32, 50),
    ("PressStrength", "Multiplicative", 1.5, 1.2, 25, 1.3, 60),
    ("PressWidth", "Additive", 1, 0.1, 400, 2.4, 2),
]

FILE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "settings", "PressVariationsSettings.json")

libm = ctypes.CDLL(ctypes.util.find_library("m"))
libm.powf.restype = ctypes.c_float
libm.powf.argtypes = [ctypes.c_float, ctypes.c_float]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def text(x):
    """The shortest decimal that reads back as the same single-precision number."""
    x = f32(x)
    for digits in range(1, 10):
        s = "%.*g" % (digits, x)
        if f32(float(s)) == x:
            break
    if "e" in s or "E" in s:
        s = repr(float(s))
    return s[:-2] if s.endswith(".0") else s


def rows(kind, value, delta, price, growth, last):
    out = []
    for level in range(0, last + 1):
        steps = f32(level)
        if kind == "Multiplicative":
            factor = libm.powf(f32(delta), steps)
        else:
            factor = f32(1 + f32(f32(delta) * steps))
        cost = 0 if level == last else f32(f32(price) * libm.powf(f32(growth), steps))
        out.append((level, cost, f32(f32(value) * factor)))
    return out


def block():
    items = []
    for name, kind, value, delta, price, growth, last in INPUTS:
        lines = ['        {"upgradeType": "%s", "priceImage": "coin", "upgrades": [' % name]
        table = rows(kind, value, delta, price, growth, last)
        for i, (level, cost, v) in enumerate(table):
            comma = "," if i + 1 < len(table) else ""
            lines.append('          {"level": %d, "priceOfLevelUp": %s, "value": %s}%s' % (level, text(cost), text(v), comma))
        lines.append("        ]}")
        items.append("\n".join(lines))
    return '"pressUpgrades": [\n' + ",\n".join(items) + "\n      ],"


def main():
    with open(FILE, encoding="utf-8") as f:
        old = f.read()
    new, count = re.subn(r'"pressUpgrades": \[.*?\n      \],', lambda m: block(), old, count=1, flags=re.S)
    if count != 1:
        sys.exit("press_rows.py: no pressUpgrades block in " + FILE)
    if "--check" in sys.argv[1:]:
        sys.exit(0 if new == old else 1)
    with open(FILE, "w", encoding="utf-8") as f:
        f.write(new)


if __name__ == "__main__":
    main()
