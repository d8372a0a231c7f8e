#!/usr/bin/env python3
"""Pretty-prints designer JSON the way the assets are kept: two-space indents, with short lists
of numbers or strings (vectors, colour lists, curve keys) on one line. Leading // comment lines
are kept. Usage: format.py FILE... (rewrites in place) or format.py - (stdin to stdout)."""
import json
import sys


def is_flat(value):
    return isinstance(value, list) and all(not isinstance(v, (list, dict)) for v in value)


def is_short_nested(value):
    # curve keys [[t, v, in, out], ...] and outlines [[x, y], ...]
    return isinstance(value, list) and value and all(is_flat(v) and len(v) <= 4 for v in value)


def dump(value, indent=0):
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad}  {json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if is_flat(value):
            line = "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
            if len(line) + len(pad) <= 110:
                return line
        if is_short_nested(value):
            line = "[" + ", ".join(dump(v, 0) for v in value) + "]"
            if len(line) + len(pad) <= 110:
                return line
        if not value:
            return "[]"
        return "[\n" + ",\n".join(pad + "  " + dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    if isinstance(value, float) and value.is_integer() and abs(value) < 1e15:
        return json.dumps(value)
    return json.dumps(value, ensure_ascii=False)


def format_text(text):
    lines = text.split("\n")
    header = []
    while lines and lines[0].lstrip().startswith("//"):
        header.append(lines.pop(0))
    body = "\n".join(l for l in lines if not l.lstrip().startswith("//"))
    return "\n".join(header + [dump(json.loads(body))]) + "\n"


if __name__ == "__main__":
    if sys.argv[1:] == ["-"]:
        sys.stdout.write(format_text(sys.stdin.read()))
    else:
        for path in sys.argv[1:]:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(format_text(text))
