#!/usr/bin/env python3
"""Writes the program's icon: the cog and ore nugget of the game's logo, without the word under
it, on a square canvas. The desktop shows it in menus and docks, where the whole logo would be
too small to read.

    icon_from_logo.py LOGO.svg OUT.svg

The logo's drawing is kept as it is up to its plaque (marked by the comment below); only the
canvas changes. The output is written whole or not at all.
"""

import os
import pathlib
import re
import sys
import tempfile

PLAQUE_MARKER = "<!-- plaque behind the word -->"
# The emblem's square in the logo's coordinates: the cog's teeth, its shadow and the spark.
VIEW_BOX = "220 14.5 160 160"
SIZE = 256


class Failure(Exception):
    pass


def icon_of(logo):
    cut = logo.find(PLAQUE_MARKER)
    if cut < 0:
        raise Failure(f'no "{PLAQUE_MARKER}" in the logo: the emblem cannot be told from the word')
    start = logo.find("<svg")
    if start < 0:
        raise Failure("no <svg> element")
    head, count = re.subn(r"<svg\b[^>]*>",
                          f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
                          f'viewBox="{VIEW_BOX}">', logo[start:cut], count=1)
    if count != 1:
        raise Failure("no <svg> element before the plaque")
    return ("<!-- The program's icon: the emblem of the game's logo, made from it by the build. -->\n"
            + head.rstrip() + "\n</svg>\n")


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[3].strip(), file=sys.stderr)
        return 2
    logo_path, out = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    try:
        icon = icon_of(logo_path.read_text(encoding="utf-8"))
    except (OSError, UnicodeError, Failure) as e:
        print(f"icon_from_logo: {logo_path}: {e}", file=sys.stderr)
        return 1
    fd, scratch = tempfile.mkstemp(dir=out.parent, prefix=out.name + ".")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(icon)
        os.replace(scratch, out)
    except OSError as e:
        os.unlink(scratch)
        print(f"icon_from_logo: {out}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
