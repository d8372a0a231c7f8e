#!/usr/bin/env python3
"""Writes the smelter upgrades' tables into assets/settings/SmelterUpgrades.json.

Melt time and bar value follow the upgrade generator, as the press tables do (see
tools/press/press_rows.py, whose row arithmetic this reuses). Pieces per bar is a short table
written out by hand: the smelter truncates the value, so generated steps such as 4.9999 would
lose a whole piece. Change the inputs below and run it again; standard library only.

    tools/smelters/smelter_rows.py            # rewrite the tables
    tools/smelters/smelter_rows.py --check    # exit 1 when the file differs from what it would write
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "press"))
from press_rows import rows, text  # noqa: E402

# type, unit, how the value grows, defaultValue, deltaValue, defaultPrice, deltaPrice, maxLevel
GENERATED = [
    ("BarMeltTime", "秒", "Multiplicative", 0.9, 0.965, 1500, 1.35, 40),
    ("BarCost", "x[VALUE]", "Multiplicative", 1.6, 1.08, 1500, 1.3, 60),
]
# type, unit, rows of (level, price of the next level, value)
WRITTEN = [
    ("OreAmount", "", [(0, 4000, 6), (1, 60000, 5), (2, 900000, 4), (3, 0, 3)]),
]
ORDER = ["BarMeltTime", "OreAmount", "BarCost"]

FILE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "settings", "SmelterUpgrades.json")

HEADER = """// The smelters tab of the bottom list: melt time, pieces per bar and bar value, shown once the
// second screen is unlocked. A bar is worth the whole ball its first piece came from times the
// bar value: at the start a bar of 6 pieces pays 1.1 (coal, 4 pieces a ball) to 2.4 (emerald,
// 9 a ball) times what they would fetch sold one by one. Written by tools/smelters/smelter_rows.py.
"""


def item(name, unit, table):
    lines = ['    {"upgradeType": "%s", "valueType": "%s", "priceImage": "coin", "upgrades": [' % (name, unit)]
    for i, (level, cost, v) in enumerate(table):
        comma = "," if i + 1 < len(table) else ""
        lines.append('      {"level": %d, "priceOfLevelUp": %s, "value": %s}%s' % (level, text(cost), text(v), comma))
    lines.append("    ]}")
    return "\n".join(lines)


def document():
    items = {}
    for name, unit, kind, value, delta, price, growth, last in GENERATED:
        items[name] = item(name, unit, rows(kind, value, delta, price, growth, last))
    for name, unit, table in WRITTEN:
        items[name] = item(name, unit, table)
    body = ",\n".join(items[name] for name in ORDER)
    return (HEADER + '{\n  "tabSprite": "tab_smelters",\n  "selectedTabSprite": "tab_smelters_selected",\n'
            '  "tabID": 2,\n  "smelterUpgrades": [\n' + body + "\n  ]\n}\n")


def main():
    new = document()
    if "--check" in sys.argv[1:]:
        try:
            with open(FILE, encoding="utf-8") as f:
                sys.exit(0 if f.read() == new else 1)
        except FileNotFoundError:
            sys.exit(1)
    with open(FILE, "w", encoding="utf-8") as f:
        f.write(new)


if __name__ == "__main__":
    main()
