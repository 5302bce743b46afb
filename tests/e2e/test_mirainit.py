"""mirainit: the console text, the two fresh data files byte for byte, the directory argument
and the failures."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import harness

BANNER_START = (b"\r\n\r\n"
                b"Initialisation du Casino de Tolvane\r\n"
                b"Edition 1.30 - 11/30/89\r\n")
DONE = b"\r\n\r\nOperation completer\r\n"
CSINFO = b"Jan 15 1989\0"
CSPLAYER = (b"\0\0" + b"CASINO 1.12".ljust(32, b"\0") + b"Par Tolvane RBBS".ljust(32, b"\0")
            + b"\0" * 70)


def run(args=(), cwd=None, fast=True):
    env = dict(os.environ)
    if fast:
        env.update(harness.faketime_env())
        env["FAKETIME"] = "+0 x60"
    return subprocess.run([harness.MIRAINIT] + list(args), cwd=cwd, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)


class MirainitTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="mirainit-test-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def read(self, *names):
        with open(self.path(*names), "rb") as f:
            return f.read()

    def check_banner(self, out):
        self.assertTrue(out.startswith(BANNER_START), out)
        # Three credit lines, then an empty line.
        rest = out[len(BANNER_START):].split(b"\r\n")
        self.assertTrue(all(rest[:3]), out)
        self.assertEqual(rest[3], b"", out)

    def test_empty_directory_gets_the_two_files(self):
        done = run(cwd=self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.check_banner(done.stdout)
        self.assertTrue(done.stdout.endswith(b"\r\n\r\n" + DONE), done.stdout)
        self.assertEqual(sorted(os.listdir(self.dir)), ["CSINFO.DAT", "CSPLAYER.DAT"])
        self.assertEqual(self.read("CSINFO.DAT"), CSINFO)
        self.assertEqual(self.read("CSPLAYER.DAT"), CSPLAYER)
        self.assertEqual(len(CSPLAYER), 136)
        record = harness.parse_player(self.read("CSPLAYER.DAT"))
        self.assertEqual(record["recordNumber"], 0)  # a free slot
        self.assertEqual(record["name"], "CASINO 1.12")
        self.assertEqual(record["nickname"], "Par Tolvane RBBS")

    def test_the_directory_argument_in_its_forms(self):
        os.makedirs(self.path("casino"))
        for arg, cwd in (("casino", self.dir), ("casino\\", self.dir),
                         (self.path("casino"), "/"), (self.path("casino") + "/", "/"),
                         ("..\\casino", self.path("casino"))):
            with self.subTest(arg=arg):
                for name in os.listdir(self.path("casino")):
                    os.remove(self.path("casino", name))
                done = run([arg], cwd=cwd)
                self.assertEqual(done.returncode, 0, done.stdout)
                self.assertEqual(sorted(os.listdir(self.path("casino"))),
                                 ["CSINFO.DAT", "CSPLAYER.DAT"])
                self.assertEqual(self.read("casino", "CSPLAYER.DAT"), CSPLAYER)
        self.assertEqual(sorted(os.listdir(self.dir)), ["casino"])

    def test_existing_files_are_replaced(self):
        with open(self.path("CSINFO.DAT"), "wb") as f:
            f.write(b"Dec 22 2026\0" * 10)
        with open(self.path("CSPLAYER.DAT"), "wb") as f:
            f.write(harness.player_record(1, "JEAN") * 3)
        done = run(cwd=self.dir)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(self.read("CSINFO.DAT"), CSINFO)
        self.assertEqual(self.read("CSPLAYER.DAT"), CSPLAYER)

    def test_a_directory_that_does_not_exist(self):
        for arg in ("absent", self.path("absent") + "\\"):
            with self.subTest(arg=arg):
                done = run([arg], cwd=self.dir)
                self.assertEqual(done.returncode, 1)
                self.check_banner(done.stdout)
                self.assertTrue(done.stdout.endswith(
                    b"\r\n\r\nErreur - Peut pas creer CSINFO.DAT\r\n\r\n"), done.stdout)
                self.assertNotIn(b"Operation completer", done.stdout)
                self.assertEqual(os.listdir(self.dir), [])

    def test_a_directory_too_long_for_the_path_is_refused(self):
        longest = self.path("d" * (66 - len(self.dir) - 1))  # 66 + the separator: fits
        os.makedirs(longest)
        self.assertEqual(len(longest), 66)
        done = run([longest], cwd="/")
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertEqual(self.read(longest, "CSPLAYER.DAT"), CSPLAYER)

        too_long = longest + "e"
        os.makedirs(too_long)
        done = run([too_long], cwd="/")
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"Erreur - Repertoire trop long", done.stdout)
        self.assertTrue(done.stdout.endswith(b"\r\n\r\n"))
        self.assertEqual(os.listdir(too_long), [])
        done = run([self.path("x" * 300)], cwd="/")
        self.assertEqual(done.returncode, 1)

    def test_a_file_another_node_is_writing_is_not_replaced(self):
        with open(self.path("CSINFO.DAT"), "wb") as f:
            f.write(b"Dec 22 2026\0")
        node = subprocess.Popen([os.path.join(harness.TOOLS, "casino_node")], cwd=self.dir,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(node.stdout.close)
        self.addCleanup(node.kill)
        node.stdin.write(b"open CSINFO.DAT 1 1 0\n")
        node.stdin.flush()
        self.assertEqual(node.stdout.readline(), b"0\n")
        done = run(cwd=self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertTrue(done.stdout.endswith(b"Erreur - Peut pas creer CSINFO.DAT\r\n\r\n"))
        self.assertEqual(self.read("CSINFO.DAT"), b"Dec 22 2026\0")
        node.stdin.close()
        node.wait(10)
        self.assertEqual(run(cwd=self.dir).returncode, 0)
        self.assertEqual(self.read("CSINFO.DAT"), CSINFO)

    def test_the_pause_lasts_about_three_seconds(self):
        start = time.monotonic()
        done = run(cwd=self.dir, fast=False)
        elapsed = time.monotonic() - start
        self.assertEqual(done.returncode, 0)
        self.assertGreaterEqual(elapsed, 2.0)
        self.assertLess(elapsed, 6.0)


if __name__ == "__main__":
    unittest.main()
