"""The build's own checks, run against small trees made for each test."""

import importlib.util
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"
TOOLS = SCRIPTS.parent / "tools"

TABLE = """\
# src

## Which folder may include which

| folder | may include |
|---|---|
| `ui/` | `core/` `platform/` |
| `core/` | `platform/` |
| `platform/` | nothing |
"""


def write(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False)


class CheckIncludes(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            write(root, files)
            return run(sys.executable, str(SCRIPTS / "check-includes"), str(root))

    def test_includes_down_the_table_pass(self):
        result = self.check({
            "src/README.md": TABLE,
            "src/ui/Window.h": '#include "core/Data.h"\n#include "ui/Other.h"\n#include "Beside.h"\n',
            "src/core/Data.h": '#include "platform/Log.h"\n#include <vector>\n',
            "src/platform/Log.h": "#pragma once\n",
        })
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_include_up_the_table_is_named_with_its_file_and_line(self):
        result = self.check({
            "src/README.md": TABLE,
            "src/ui/Window.h": '#include "core/Data.h"\n',
            "src/core/Data.h": '#pragma once\n#include "ui/Window.h"\n',
            "src/core/deep/Data.cpp": '  #  include "ui/Window.h"\n#include "../ui/Window.h"\n',
            "src/platform/Log.h": '#include "audio/Sound.h"\n',
        })
        self.assertEqual(result.returncode, 1)
        for line in [
            'src/core/Data.h:2: #include "ui/Window.h": core/ may not include ui/',
            'src/core/deep/Data.cpp:1: #  include "ui/Window.h": core/ may not include ui/',
            'src/core/deep/Data.cpp:2: #include "../ui/Window.h": name the folder from src/',
            'src/platform/Log.h:1: #include "audio/Sound.h": audio/ is not a folder of src/',
        ]:
            self.assertIn(line, result.stderr)

    def test_a_table_that_is_wrong_about_the_folders_fails(self):
        table = TABLE.replace("| `core/` | `platform/` |", "| `core/` | `ui/` `platform/` `audio/` |")
        result = self.check({"src/README.md": table, "src/ui/A.h": "", "src/core/A.h": "", "src/platform/A.h": "",
                             "src/host/A.h": ""})
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/host/ has no row in the table", result.stderr)
        self.assertIn("the table names audio/, which is not a folder of src/", result.stderr)
        self.assertIn("the table lets folders include each other: core -> ui -> core", result.stderr)

    def test_the_repository_follows_its_table(self):
        result = run(sys.executable, str(SCRIPTS / "check-includes"))
        self.assertEqual(result.returncode, 0, result.stderr)


# A stand-in for a Google Benchmark program: writes its JSON report where --benchmark_out says,
# with the runs given here, and exits with the given code.
FAKE_BENCHMARK = """\
#!{python}
import json, sys
out = next(a.split("=", 1)[1] for a in sys.argv if a.startswith("--benchmark_out="))
json.dump({{"benchmarks": json.loads({runs})}}, open(out, "w"))
print("ran", sys.argv[0])
sys.exit({code})
"""


class RunBenchmarks(unittest.TestCase):
    def run_folder(self, programs):
        with tempfile.TemporaryDirectory() as folder:
            for name, (runs, code) in programs.items():
                path = pathlib.Path(folder) / name
                path.write_text(FAKE_BENCHMARK.format(python=sys.executable, runs=repr(json.dumps(runs)), code=code))
                path.chmod(0o755)
            return run(str(SCRIPTS / "run-benchmarks"), folder)

    def test_every_program_runs_when_all_pass(self):
        result = self.run_folder({"bench_A": ([{"name": "A"}], 0), "bench_B": ([{"name": "B"}], 0)})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"ran \S*/bench_A\n(.*\n)*ran \S*/bench_B\n")

    def test_it_stops_at_a_program_that_fails(self):
        result = self.run_folder({"bench_A": ([], 134), "bench_B": ([{"name": "B"}], 0)})
        self.assertEqual(result.returncode, 1)
        self.assertIn("bench_A failed", result.stderr)
        self.assertNotIn("bench_B", result.stdout)

    def test_it_stops_at_a_benchmark_that_reports_an_error_with_exit_code_0(self):
        runs = [{"name": "Fine"}, {"name": "Store", "error_occurred": True, "error_message": "cannot open"}]
        result = self.run_folder({"bench_A": (runs, 0), "bench_B": ([{"name": "B"}], 0)})
        self.assertEqual(result.returncode, 1)
        self.assertIn("error in Store: cannot open", result.stderr)
        self.assertIn("bench_A reported an error", result.stderr)
        self.assertNotIn("bench_B", result.stdout)

    def test_an_empty_folder_is_an_error(self):
        with tempfile.TemporaryDirectory() as folder:
            result = run(str(SCRIPTS / "run-benchmarks"), folder)
        self.assertEqual(result.returncode, 2)
        self.assertIn("no benchmark programs", result.stderr)


# A stand-in for the game: writes the counters --stats-json asks for, as if it had run --seconds
# of game time in a tenth of them, or exits with the given code.
FAKE_GAME = """\
#!{python}
import json, sys
args = sys.argv[1:]
if {code}:
    print("the store cannot be opened", file=sys.stderr)
    sys.exit({code})
seconds = float(args[args.index("--seconds") + 1])
json.dump({{"gameSeconds": seconds, "wallSeconds": seconds / 10, "level": 3, "frameMsP99": 1.5}},
          open(args[args.index("--stats-json") + 1], "w"))
"""


class BenchFigures(unittest.TestCase):
    """The figures beside the benchmark programs: skipped in one line where a tool is missing,
    failed where the game fails, and gathered into one table."""

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", str(self.folder)], check=False))
        # A PATH with Python and nothing else: no valgrind, no Xvfb.
        bin_folder = self.folder / "bin"
        bin_folder.mkdir()
        (bin_folder / "python3").symlink_to(sys.executable)
        self.env = {"PATH": str(bin_folder), "HOME": str(self.folder)}

    def game(self, code=0):
        path = self.folder / "oreworks"
        path.write_text(FAKE_GAME.format(python=sys.executable, code=code))
        path.chmod(0o755)
        return str(path)

    def script(self, name, *args):
        return subprocess.run([str(SCRIPTS / name), *args], capture_output=True, text=True, env=self.env, check=False)

    def test_without_valgrind_or_xvfb_each_is_skipped_in_one_line(self):
        result = self.script("bench-instructions", str(self.folder / "bench_Any"), str(self.folder / "i.json"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.count("\n"), 1)
        self.assertIn("valgrind", result.stdout)
        result = self.script("bench-program", self.game(), str(self.folder / "p.json"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Xvfb not found", result.stdout)
        figures = json.loads((self.folder / "p.json").read_text())
        self.assertAlmostEqual(figures["headless"]["autoplayGameSecondsPerSecond"], 10)
        self.assertEqual(figures["window"], {"skipped": "Xvfb not found"})

    def test_a_game_that_fails_fails_the_figures(self):
        result = self.script("bench-program", self.game(code=3), str(self.folder / "p.json"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("exited with 3: the store cannot be opened", result.stderr)
        self.assertIn("error", json.loads((self.folder / "p.json").read_text())["headless"])

    def test_the_table_gives_each_figure_against_its_goal(self):
        busy = {"frame/bare": 1.1, "pieces": 200, "awake": 190, "bareAwake": 190}
        asleep = {"frame/bare": 1.0, "pieces": 300, "awake": 20, "bareAwake": 20}
        steady = {"heap/frame": 0.5, "allocs/frame": 0.5, "b2Alloc/frame": 0, "sqliteAlloc/frame": 0,
                  "gameSecondsPerSecond": 400}
        runs = [dict(busy, name="BM_BusyFrame/200/0/0/iterations:600/manual_time"),
                dict(asleep, name="BM_BusyFrame/300/0/0/iterations:600/manual_time"),
                dict(steady, name="BM_SteadyFlow/iterations:3600/manual_time")]
        (self.folder / "bench_FirstScreenBench.json").write_text(json.dumps({"benchmarks": runs}))
        (self.folder / "instructions.json").write_text(json.dumps({"200/0/0": {"ratio": 1.4}}))
        (self.folder / "program.json").write_text(json.dumps({"window": {"skipped": "Xvfb not found"}}))
        result = self.script("bench-summary", str(self.folder))
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = {line.split("  ")[0]: line for line in result.stdout.splitlines()}
        # Instructions decide over a noisy clock.
        self.assertRegex(rows["frame / bare Box2D step, about 200 pieces"], r"1.10x by time.*1.40x by instructions.*NOT MET")
        self.assertIn("ASLEEP, not a comparison", rows["frame / bare Box2D step, about 300 pieces"])
        self.assertNotRegex(rows["frame / bare Box2D step, about 300 pieces"], r"met$")
        self.assertIn("not measured", rows["frame / bare Box2D step, normal play"])
        self.assertRegex(rows["heap allocations per steady frame, commit included"], r"0.50 .*NOT MET")
        self.assertIn("skipped: Xvfb not found", rows["window peak memory (RSS)"])


def load_tool(name, path):
    spec = importlib.util.spec_from_file_location(name, TOOLS / path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def load_subset_font():
    return load_tool("subset_font", "fonts/subset_font.py")


class FontSubset(unittest.TestCase):
    subset = load_subset_font()

    def test_the_characters_are_those_of_every_string_with_comments_skipped(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            write(root, {
                "texts/en.json": '// "注" in a comment\n{"\\u7b49级 {0}": "Lv \\"{0}\\"", /* "释" */ "a": ["收集"]}\n',
                "settings/deep/More.json": '{"label": "煤"}',
                "notes.txt": '"纸"',
            })
            chars = self.subset.characters(root)
        for ch in "等级收集煤{}0\"":
            self.assertIn(ch, chars)
        for ch in "注释纸":
            self.assertNotIn(ch, chars)
        self.assertLessEqual(set(self.subset.RUNTIME_CHARACTERS), chars)

    def test_a_broken_file_is_named_with_its_line(self):
        cases = {'{"a": "b}\n': "1: a string is never closed",
                 '{\n"a": "\\q"}': "2: a bad string",
                 '{} /* open': "comment is never closed"}
        for text, message in cases.items():
            with self.subTest(text=text), tempfile.TemporaryDirectory() as folder:
                write(pathlib.Path(folder), {"Broken.json": text})
                with self.assertRaises(self.subset.Failure) as caught:
                    self.subset.characters(pathlib.Path(folder))
                self.assertIn("Broken.json", str(caught.exception))
                self.assertIn(message, str(caught.exception))


HELP = """\
Oreworks: an idle game about crushing, smelting and selling ore.
Usage: oreworks [OPTIONS]

Options:
  -h,--help                   Print this help message and exit
  --seconds N                 Run N seconds, then exit
  --restore-backup [N]        Put backup N in place
                              (1 the newest)
  --data-dir DIR              Folder of the progress file (default: $XDG_DATA_HOME/oreworks)
"""


class ManPage(unittest.TestCase):
    man = load_tool("make_manpage", "man/make_manpage.py")

    def test_every_option_of_the_help_is_a_tagged_paragraph_with_troff_escaped(self):
        page = self.man.page(HELP, "oreworks 1.2.3\n")
        self.assertIn('.TH OREWORKS 6 ', page)
        self.assertIn('"oreworks 1.2.3"', page)
        self.assertIn("oreworks \\- an idle game about crushing, smelting and selling ore\n", page)
        self.assertIn(".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nPrint this help message and exit\n", page)
        self.assertIn(".TP\n\\fB\\-\\-seconds\\fR \\fIN\\fR\n", page)
        # A description carried on to a second line stays one paragraph.
        self.assertIn("\\fI[N]\\fR\nPut backup N in place (1 the newest)\n", page)
        self.assertNotIn("\n.$", page)

    def test_a_help_it_cannot_read_is_an_error_not_a_page(self):
        for broken in ["", "Oreworks.\nOptions:\n  --x  y\n", HELP.replace("Options:", "Flags:"),
                       HELP + "garbage line\n"]:
            with self.assertRaises(self.man.Failure, msg=repr(broken)):
                self.man.page(broken, "oreworks 1")

    def test_a_line_starting_with_a_dot_is_not_taken_for_a_request(self):
        self.assertEqual(self.man.escape(".hidden"), "\\&.hidden")
        self.assertEqual(self.man.escape("a\\b-c"), "a\\eb\\-c")


class Uninstall(unittest.TestCase):
    def test_removes_every_listed_file_and_our_empty_folders_but_nothing_else(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            ours = ["bin/oreworks", "share/oreworks/assets/scene.json", "share/oreworks/assets/sprites/a.svg",
                    "share/applications/o.desktop"]
            write(root, {name: "x" for name in ours + ["share/applications/other.desktop"]})
            manifest = root / "installed-files.txt"
            manifest.write_text("\n".join(str(root / name) for name in ours))  # no line break at the end
            result = run(str(SCRIPTS / "uninstall"), str(manifest))
            self.assertEqual(result.returncode, 0, result.stderr)
            for name in ours:
                self.assertFalse((root / name).exists(), name)
            self.assertFalse((root / "share/oreworks").exists())
            self.assertTrue((root / "share/applications/other.desktop").exists())

    def test_without_a_list_nothing_is_removed(self):
        result = run(str(SCRIPTS / "uninstall"), "/nonexistent/installed-files.txt")
        self.assertEqual(result.returncode, 1)
        self.assertIn("nothing was installed from this build", result.stderr)


class Icon(unittest.TestCase):
    icon = load_tool("icon_from_logo", "icons/icon_from_logo.py")
    LOGO = ('<!-- logo -->\n<svg xmlns="http://www.w3.org/2000/svg" width="600" height="300">\n'
            '  <circle cx="300" cy="92" r="50"/>\n  <!-- plaque behind the word -->\n  <path d="M0 0"/>\n</svg>\n')

    def test_the_icon_is_the_emblem_on_a_square_canvas_without_the_word(self):
        svg = self.icon.icon_of(self.LOGO)
        self.assertIn('width="256" height="256" viewBox="220 14.5 160 160"', svg)
        self.assertIn('<circle cx="300" cy="92" r="50"/>', svg)
        self.assertNotIn("M0 0", svg)
        self.assertTrue(svg.rstrip().endswith("</svg>"))
        self.assertEqual(svg.count("<svg"), 1)

    def test_a_logo_without_its_plaque_marker_is_refused(self):
        with self.assertRaises(self.icon.Failure):
            self.icon.icon_of(self.LOGO.replace("plaque behind the word", "plaque"))

    def test_the_real_logo_gives_an_icon(self):
        logo = (TOOLS.parent / "assets/sprites/logo.svg").read_text(encoding="utf-8")
        self.assertIn("<path", self.icon.icon_of(logo))


if __name__ == "__main__":
    unittest.main()
