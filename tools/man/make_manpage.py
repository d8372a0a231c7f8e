#!/usr/bin/env python3
"""Writes the manual page of oreworks from the program's own --help and --version, so the two
never disagree; the sections --help has no room for (files, environment, exit status) are here.

    make_manpage.py PROGRAM OUT.6     # run PROGRAM --help and --version
    make_manpage.py --help-text FILE --version-text TEXT OUT.6

The output is written whole or not at all, and the same help always gives the same page.
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile

DATE = "2026-12-25"  # of this page's hand-written sections

DESCRIPTION = [
    "Ore balls drop into a funnel, a press crushes them into fragments and a conveyor sells the",
    "smallest; later a second screen opens where tubes carry each ore to its smelter and bars are",
    "sold. Money buys upgrades, levels and boosters set the pace, and the game pays for the hours",
    "it was closed.",
    ".PP",
    "Without options \\fBoreworks\\fR opens the game's window and saves the progress as it plays;",
    "\\fB\\-\\-headless\\fR runs the same game without a window, for tests and fast simulation.",
]
FILES = [
    ("$XDG_DATA_HOME/oreworks/progress.sqlite3",
     "The progress (default ~/.local/share/oreworks/; --data-dir overrides). Beside it: "
     "progress-backup-1.sqlite3 (the newest) to progress-backup-3.sqlite3, and the files a "
     "repair, restore or import kept aside as progress-before-*.sqlite3."),
    ("$XDG_CONFIG_HOME/oreworks/preferences.json",
     "The window's size, place and fullscreen state and the language chosen in the options "
     "(default ~/.config/oreworks/). Headless runs neither read nor write it."),
    ("$XDG_STATE_HOME/oreworks/oreworks.log",
     "The log, also written to standard error (default ~/.local/state/oreworks/)."),
]
ENVIRONMENT = [
    ("XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME",
     "Where the files above are kept; relative values are ignored."),
    ("LC_ALL, LC_MESSAGES, LANG",
     "Without a language chosen in the options or --lang, a zh locale gives the Chinese texts and "
     "any other English."),
    ("DISPLAY, WAYLAND_DISPLAY",
     "Without a display the game says so and runs headless."),
]
EXIT_STATUS = [
    ("0", "Success."),
    ("1", "Anything else, such as a progress file that cannot be read or another oreworks using "
          "the same data folder."),
    ("2", "Bad arguments, or bad designer data (each problem on its own line)."),
]


class Failure(Exception):
    pass


def escape(text):
    """Text for a troff line: backslashes and hyphens literal, no line taken for a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def option_name(name):
    """-h,--help / --seconds N / --restore-backup [N]: the flags bold, their values italic."""
    parts = []
    for flag in name.split(","):
        words = flag.split(" ", 1)
        part = "\\fB" + escape(words[0]) + "\\fR"
        if len(words) > 1:
            part += " \\fI" + escape(words[1]) + "\\fR"
        parts.append(part)
    return ", ".join(parts)


def parse_help(text):
    lines = text.rstrip("\n").split("\n")
    if not lines or not lines[0].strip():
        raise Failure("the help starts with no description")
    summary = lines[0].strip()
    usage = next((l for l in lines if l.startswith("Usage: ")), None)
    if usage is None:
        raise Failure('the help has no "Usage:" line')
    try:
        start = lines.index("Options:") + 1
    except ValueError:
        raise Failure('the help has no "Options:" section') from None
    options = []
    for line in lines[start:]:
        if not line.strip():
            continue
        m = re.match(r"^\s+(-\S.*?)\s{2,}(\S.*)$", line)
        if m:
            options.append([m.group(1), m.group(2)])
        elif options and line.startswith(" "):  # a description carried on to the next line
            options[-1][1] += " " + line.strip()
        else:
            raise Failure(f"cannot read this line of the options: {line!r}")
    if not options:
        raise Failure("the help lists no options")
    return summary, usage[len("Usage: "):].strip(), options


def page(help_text, version_text):
    summary, usage, options = parse_help(help_text)
    version = version_text.strip().split()[-1] if version_text.strip() else ""
    name, _, description = summary.partition(":")
    out = [f'.TH OREWORKS 6 "{DATE}" "oreworks {escape(version)}" "Games"',
           ".SH NAME",
           f"oreworks \\- {escape(description.strip().rstrip('.'))}",
           ".SH SYNOPSIS",
           f"\\fBoreworks\\fR {escape(usage.split(' ', 1)[1] if ' ' in usage else '')}".rstrip(),
           ".SH DESCRIPTION",
           *[line if line.startswith(".") or "\\f" in line else escape(line) for line in DESCRIPTION],
           ".SH OPTIONS"]
    for flag, text in options:
        out += [".TP", option_name(flag), escape(text)]
    for title, items in (("FILES", FILES), ("ENVIRONMENT", ENVIRONMENT), ("EXIT STATUS", EXIT_STATUS)):
        out.append(f".SH {title}")
        for item, text in items:
            out += [".TP", f"\\fI{escape(item)}\\fR" if title != "EXIT STATUS" else escape(item), escape(text)]
    return "\n".join(out) + "\n"


def run(program, flag):
    done = subprocess.run([program, flag], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise Failure(f"{program} {flag} exited with {done.returncode}: {done.stderr.strip()}")
    return done.stdout


def main(argv):
    args = argv[1:]
    try:
        if len(args) == 2:
            help_text, version_text = run(args[0], "--help"), run(args[0], "--version")
        elif len(args) == 5 and args[0] == "--help-text" and args[2] == "--version-text":
            help_text, version_text = pathlib.Path(args[1]).read_text(encoding="utf-8"), args[3]
        else:
            print(__doc__.strip().splitlines()[3].strip(), file=sys.stderr)
            return 2
        text = page(help_text, version_text)
    except (OSError, UnicodeError, subprocess.SubprocessError, Failure) as e:
        print(f"make_manpage: {e}", file=sys.stderr)
        return 1
    out = pathlib.Path(args[-1])
    fd, scratch = tempfile.mkstemp(dir=out.parent, prefix=out.name + ".")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(scratch, out)
    except OSError as e:
        os.unlink(scratch)
        print(f"make_manpage: {out}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
