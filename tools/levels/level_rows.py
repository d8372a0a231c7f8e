#!/usr/bin/env python3
"""Writes the levels table into assets/settings/LevelsSettings.json.

Experience is earned money, and the game's income grows slowly for the first ten minutes, then
doubles every few minutes while new ore types and the smelters open, and grows about linearly once
the tables near their ends (after about 80 minutes). No one growth factor follows that, so the
thresholds of the first levels are measured: the automatic player's experience curve from an
empty store (with no level rewards) gives each level the experience earned in about 3.3 minutes
at its stage, so that with the rewards taken no level-up waits more than 4 minutes in the first two
hours. Beyond the measured levels each level needs TAIL_GROWTH times the last. A level's reward is
REWARD_SHARE of its threshold: a welcome push (early on, two minutes of income) that never
replaces the play.
Change the inputs below and run it again; standard library only.

    tools/levels/level_rows.py            # rewrite the table
    tools/levels/level_rows.py --check    # exit 1 when the file differs from what it would write
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "press"))
from press_rows import text  # noqa: E402

MAX_LEVEL = 100
# Experience each level needs, from level 1 (measured as described above).
THRESHOLDS = [
    1000, 650, 1200, 1800, 1890, 2090,
    2190, 2300, 3490, 9490, 16800, 21600,
    28900, 48800, 92800, 138000, 281000, 885000,
    1.99e6, 6.48e6, 1.67e7, 3.05e7, 3.99e7, 4.81e7,
    5.05e7, 5.3e7, 5.56e7, 5.84e7, 6.13e7, 6.44e7,
    6.76e7, 7.1e7, 7.46e7, 7.83e7, 8.22e7, 8.63e7,
]
TAIL_GROWTH = 1.06
REWARD_SHARE = 0.5

FILE = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "settings", "LevelsSettings.json")

HEADER = """// The player levels: the experience (earned money) each level needs before the level-up button
// lights, and the money its reward pays. Levels beyond the last row use the last row. Written
// by tools/levels/level_rows.py, which says how the thresholds were measured; change it and run
// it again.
"""


def nice(x):
    """Three significant figures read better in the table (the generator's own rows differ by less
    than half a percent)."""
    if x <= 0:
        return 0.0
    digits = math.floor(math.log10(x)) - 2
    return float(round(x / 10 ** digits) * 10 ** digits) if digits > 0 else float(round(x))


def rows():
    out = []
    need = 0.0
    for i in range(1, MAX_LEVEL + 1):
        need = THRESHOLDS[i - 1] if i <= len(THRESHOLDS) else need * TAIL_GROWTH
        out.append((i, nice(need), nice(need * REWARD_SHARE)))
    return out


def document():
    lines = [HEADER + "{", '  "levels": [']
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
