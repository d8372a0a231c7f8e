"""The installed game: `cmake --install` of a finished build into a scratch DESTDIR, the program
run from there far from the source tree, and its desktop files checked by Debian's validators.

    install_test.py BUILD_FOLDER
"""

import gzip
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = pathlib.Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else None
APP_ID = "org.oreworks.oreworks"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=False, timeout=120, **kwargs)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = pathlib.Path(tempfile.mkdtemp(prefix="oreworks-install-"))
        cls.root = cls.scratch / "root"
        env = dict(os.environ, DESTDIR=str(cls.root))
        done = run("cmake", "--install", str(BUILD), "--prefix", "/usr", env=env)
        if done.returncode != 0:
            raise AssertionError(f"cmake --install failed:\n{done.stdout}{done.stderr}")
        cls.usr = cls.root / "usr"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_everything_lands_where_the_desktop_looks_for_it(self):
        expected = ["bin/oreworks", "share/oreworks/assets/scene.json", "share/oreworks/assets/sprites/logo.svg",
                    f"share/applications/{APP_ID}.desktop", f"share/metainfo/{APP_ID}.metainfo.xml",
                    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg", "share/man/man6/oreworks.6.gz"]
        expected += [f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES]
        for name in expected:
            self.assertGreater((self.usr / name).stat().st_size if (self.usr / name).exists() else 0, 0, name)
        self.assertTrue(os.access(self.usr / "bin/oreworks", os.X_OK))
        # PNG headers give each icon its size.
        for size in ICON_SIZES:
            header = (self.usr / f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png").read_bytes()[:24]
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual((int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")),
                             (size, size))

    def test_the_installed_program_plays_from_its_own_assets_and_keeps_progress_in_the_home_folder(self):
        home = self.scratch / "home"
        home.mkdir()
        env = {k: v for k, v in os.environ.items()
               if k not in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "DISPLAY", "WAYLAND_DISPLAY")}
        env["HOME"] = str(home)
        done = run(str(self.usr / "bin/oreworks"), "--headless", "--seconds", "3", "--seed", "1",
                   "--screenshot", str(self.scratch / "shot.png"), cwd=self.scratch, env=env)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        said = done.stdout + done.stderr
        self.assertIn(f'assets: "{self.usr}/share/oreworks/assets"', said)
        self.assertIn(f"({self.usr}/share/oreworks/oreworks-texts.otf)", said)
        self.assertTrue((home / ".local/share/oreworks/progress.sqlite3").is_file())
        self.assertTrue((home / ".local/state/oreworks/oreworks.log").is_file())
        self.assertTrue((self.scratch / "shot.png").is_file())

    def test_the_desktop_entry_and_the_appstream_data_pass_debians_validators(self):
        done = run("desktop-file-validate", str(self.usr / f"share/applications/{APP_ID}.desktop"))
        self.assertEqual((done.returncode, done.stdout + done.stderr), (0, ""))
        done = run("appstreamcli", "validate", "--no-net", "--pedantic",
                   str(self.usr / f"share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertNotIn("P:", done.stdout)
        entry = (self.usr / f"share/applications/{APP_ID}.desktop").read_text()
        self.assertIn("\nExec=oreworks\n", entry)
        self.assertIn(f"\nIcon={APP_ID}\n", entry)

    def test_the_manual_page_lists_every_option_of_the_installed_programs_help(self):
        help_text = run(str(self.usr / "bin/oreworks"), "--help").stdout
        flags = re.findall(r"^\s+(?:-\w,)?(--[\w-]+)", help_text, re.M)
        self.assertGreater(len(flags), 10, help_text)
        page = gzip.decompress((self.usr / "share/man/man6/oreworks.6.gz").read_bytes()).decode()
        for flag in flags:
            self.assertIn("\\fB" + flag.replace("-", "\\-") + "\\fR", page, flag)
        if shutil.which("man"):
            done = run("man", "--warnings", "-l", str(self.usr / "share/man/man6/oreworks.6.gz"),
                       env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stderr, "")


if __name__ == "__main__":
    if BUILD is None:
        sys.exit(__doc__)
    unittest.main()
