#!/usr/bin/env python3
"""Writes the levels table into assets/settings/LevelsSettings.json.

The rows follow the levels generator: level i needs DEFAULT_MONEY_TO_UNLOCK * DELTA ** (i - 1)
experience (experience is earned money) and pays DEFAULT_REWARD * REWARD_DELTA ** (i - 1) when
the player rises. The inputs are kept in the file, so `--designer` can regenerate the same rows.
Level 2 comes after two to three minutes of the first minutes' income (5 to 20 coins a second),
each level needs 1.6 times the last, and its reward is about a minute of its income. Measured
with the automatic player taking every reward (seed 1): level 5 at 19 minutes.
Change the inputs below and run it again; standard library only.

    tools/levels/level_rows.py            # rewrite the table
    tools/levels/level_rows.py --check    # exit 1 when the file differs from what it would write
"""

import math
import os
import struct
import sys

MAX_LEVEL = 60
DEFAULT_MONEY_TO_UNLOCK = 1000.0
DELTA_MONEY_TO_UNLOCK = 1.6
DEFAULT_REWARD = 350.0
REWARD_DELTA = 1.6

FILE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "settings", "LevelsSettings.json")

HEADER = """// The player levels: the experience (earned money) each level needs before the level-up button
// lights, and the money its reward pays. Levels beyond the last row use the last row. Written
// by tools/levels/level_rows.py from the generator inputs below; change those and run it again.
"""


def f32(x):
    """The value as the game holds it: single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def text(x):
    """Whole amounts as integers, others with the shortest text that reads back the same float."""
    if x == int(x) and abs(x) < 1e16:
        return str(int(x))
    x = f32(x)
    for digits in range(6, 10):
        t = "%.*g" % (digits, x)
        if f32(float(t)) == x:
            return t
    return repr(x)


def nice(x):
    """Three significant figures read better in the table (the generator's own rows differ by less
    than half a percent)."""
    if x <= 0:
        return 0.0
    digits = math.floor(math.log10(x)) - 2
    return float(round(x / 10 ** digits) * 10 ** digits) if digits > 0 else float(round(x))


def rows():
    out = []
    for i in range(1, MAX_LEVEL + 1):
        p = i - 1
        need = nice(DEFAULT_MONEY_TO_UNLOCK * DELTA_MONEY_TO_UNLOCK ** p)
        reward = nice(DEFAULT_REWARD * REWARD_DELTA ** p)
        out.append((i, need, reward))
    return out


def document():
    lines = [HEADER + "{",
             '  "maxLevel": %d,' % MAX_LEVEL,
             '  "defaultMoneyToUnlock": %s,' % text(DEFAULT_MONEY_TO_UNLOCK),
             '  "deltaMoneyToUnlock": %s,' % text(DELTA_MONEY_TO_UNLOCK),
             '  "moneyToUnlockDeltaType": "Multiplicative",',
             '  "defaultRewardedMoney": %s,' % text(DEFAULT_REWARD),
             '  "deltaRewardedMoney": %s,' % text(REWARD_DELTA),
             '  "rewardedMoneyDeltaType": "Multiplicative",',
             '  "levels": [']
    table = rows()
    for k, (level, need, reward) in enumerate(table):
        comma = "," if k + 1 < len(table) else ""
        lines.append('    {"levelNumber": %d, "earnedMoneyToUnclock": %s, "rewardedMoney": %s}%s'
                     % (level, text(need), text(reward), comma))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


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
