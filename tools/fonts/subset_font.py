#!/usr/bin/env python3
"""Writes the font of the game's texts: the system's Chinese face cut down to the characters the
designer data and the translation table use, plus what the game formats at run time (ASCII:
digits, number suffixes, punctuation). The window loads it instead of the whole face, which
costs megabytes of FreeType's memory; any other character is drawn from the system font.

    subset_font.py --find                           # print the face: file, then face index
    subset_font.py --assets DIR --out FILE [--font FILE --index N]

Needs fontTools (Debian: python3-fonttools) and, without --font, fc-match. The characters are
every character of every string in DIR/**/*.json (keys and values, comments skipped). The output
is written whole or not at all, and the same inputs always give the same file.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile

# Asked of fontconfig in this order, as the game asks it; the face must draw Chinese and Latin.
QUERIES = ["Noto Sans CJK SC", "sans-serif:lang=zh-cn"]
PROBES = "\u7b49A"  # 等 and A
# Drawn at run time whatever the texts say: printable ASCII (numbers, their suffixes, the
# formats' punctuation) and the mark shown for invalid UTF-8.
RUNTIME_CHARACTERS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\ufffd"


class Failure(Exception):
    pass


def strings_of(text, where):
    """Every string literal of a JSON text that may hold // and /* */ comments, decoded."""
    found = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end + 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise Failure(f"{where}: a /* comment is never closed")
            i = end + 2
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == "\n":
                    break
                j += 2 if text[j] == "\\" else 1
            if j >= n or text[j] != '"':
                line = text.count("\n", 0, i) + 1
                raise Failure(f"{where}:{line}: a string is never closed")
            try:
                found.append(json.loads(text[i : j + 1]))
            except json.JSONDecodeError as e:
                line = text.count("\n", 0, i) + 1
                raise Failure(f"{where}:{line}: a bad string ({e.msg})") from None
            i = j + 1
        else:
            i += 1
    return found


def characters(assets):
    files = sorted(p for p in pathlib.Path(assets).rglob("*.json") if p.is_file())
    if not files:
        raise Failure(f"no .json files under {assets}")
    chars = set(RUNTIME_CHARACTERS)
    for path in files:
        try:
            text = path.read_text(encoding="utf-8")
        except (OSError, UnicodeDecodeError) as e:
            raise Failure(f"cannot read {path}: {e}") from None
        for s in strings_of(text, path):
            chars.update(ch for ch in s if ord(ch) >= 0x20)
    return chars


def covers(font_file, index, probes):
    from fontTools.ttLib import TTFont

    with TTFont(font_file, fontNumber=index, lazy=True) as font:
        cmap = font.getBestCmap() or {}
        return all(ord(ch) in cmap for ch in probes)


def find_face():
    for query in QUERIES:
        try:
            out = subprocess.run(
                ["fc-match", "--format=%{file}\n%{index}\n", query],
                capture_output=True, text=True, check=True,
            ).stdout.splitlines()
        except FileNotFoundError:
            raise Failure("fc-match is missing (Debian: fontconfig)") from None
        except subprocess.CalledProcessError:
            continue
        if len(out) >= 2 and out[0] and out[1].isdigit() and covers(out[0], int(out[1]), PROBES):
            return out[0], int(out[1])
    raise Failure("no system font draws Chinese (Debian: fonts-noto-cjk)")


def write_subset(font_file, index, chars, out):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.font_number = index
    options.notdef_outline = True  # a character missing from both fonts still shows a box
    options.name_IDs = ["*"]  # the copyright and the licence travel with the font, as its licence asks
    with TTFont(font_file, fontNumber=index, recalcTimestamp=False) as font:
        cmap = font.getBestCmap() or {}
        wanted = sorted(ord(ch) for ch in chars)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=[u for u in wanted if u in cmap])
        subsetter.subset(font)
        out = pathlib.Path(out)
        out.parent.mkdir(parents=True, exist_ok=True)
        # Written beside the target and moved over it, so a failed run leaves the old file whole.
        handle, temporary = tempfile.mkstemp(prefix=out.name + ".", dir=out.parent)
        os.close(handle)
        try:
            font.save(temporary)
            umask = os.umask(0)
            os.umask(umask)
            os.chmod(temporary, 0o666 & ~umask)  # mkstemp's 0600 would hide it from other users
            os.replace(temporary, out)
        except BaseException:
            os.unlink(temporary)
            raise
    return [chr(u) for u in wanted if u not in cmap and chr(u) not in RUNTIME_CHARACTERS]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--find", action="store_true", help="print the system face and stop")
    parser.add_argument("--assets", help="the folder of the designer data")
    parser.add_argument("--out", help="the font file to write")
    parser.add_argument("--font", help="the face to cut (default: the system's, from fc-match)")
    parser.add_argument("--index", type=int, default=0, help="the face within a collection")
    args = parser.parse_args(argv)
    try:
        import fontTools  # noqa: F401
    except ImportError:
        print("subset_font: fontTools is missing (Debian: python3-fonttools)", file=sys.stderr)
        return 2
    try:
        if args.find:
            font_file, index = find_face()
            print(font_file)
            print(index)
            return 0
        if not args.assets or not args.out:
            parser.error("--assets and --out are needed")
        font_file, index = (args.font, args.index) if args.font else find_face()
        missing = write_subset(font_file, index, characters(args.assets), args.out)
        if missing:
            # Not an error: the game draws these from whatever system font has them.
            print(f"subset_font: {font_file} lacks {''.join(missing)!r}", file=sys.stderr)
        return 0
    except Failure as e:
        print(f"subset_font: {e}", file=sys.stderr)
        return 1
    except Exception as e:  # a damaged font file, a full disk: one line, not a trace
        print(f"subset_font: {type(e).__name__}: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
