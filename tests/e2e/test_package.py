"""The Debian package as a sysop installs it: built by cpack from the build tree, unpacked
into a temporary root, its files where Linux puts them, and a whole local visit played
with the unpacked programs in a casino made from the packaged samples."""

import glob
import os
import shutil
import subprocess
import tempfile
import unittest

import harness
from harness import Casino, Session, SessionsTestCase, players


class PackageTest(SessionsTestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("cpack", "dpkg-deb"):
            if not shutil.which(tool):
                raise unittest.SkipTest(tool + " is not installed (Debian packages cmake, dpkg)")
        cls.work = tempfile.mkdtemp(prefix="mirabet-package-")
        built = subprocess.run(["cpack", "-G", "DEB", "-B", cls.work, "--config",
                                os.path.join(harness.BUILD, "CPackConfig.cmake")],
                               capture_output=True, text=True)
        if built.returncode != 0:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise AssertionError("cpack failed:\n" + built.stdout + built.stderr)
        debs = glob.glob(os.path.join(cls.work, "*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]
        cls.root = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        super().setUp()
        self.casino = Casino(init=False)

    def unpacked(self, path):
        return os.path.join(self.root, path.lstrip("/"))

    def test_the_package_holds_the_programs_their_pages_and_the_guides(self):
        fields = subprocess.run(["dpkg-deb", "-f", self.deb, "Package", "Section", "Depends"],
                                check=True, capture_output=True, text=True).stdout
        self.assertIn("Package: mirabet", fields)
        self.assertIn("Section: games", fields)
        self.assertIn("libsodium", fields)  # miraleague's signatures
        for program in ("mirabet", "mirainit", "miraleague"):
            self.assertTrue(os.access(self.unpacked("/usr/games/" + program), os.X_OK), program)
        for path in ("/usr/share/doc/mirabet/README.md", "/usr/share/doc/mirabet/bbs-setup.md",
                     "/usr/share/doc/mirabet/league.md",
                     "/usr/share/doc/mirabet/examples/MIRABET.CFG"):
            self.assertTrue(os.path.isfile(self.unpacked(path)), path)
        self.assertTrue(glob.glob(self.unpacked("/usr/share/doc/mirabet/**/install-xtrn.ini"),
                                  recursive=True))
        for page in ("mirabet", "mirainit", "miraleague"):
            path = self.unpacked("/usr/share/man/man6/%s.6" % page)
            self.assertTrue(os.path.isfile(path), path)
            if shutil.which("man"):
                shown = subprocess.run(["man", "--warnings", "-l", path], capture_output=True,
                                       text=True, env=dict(os.environ, MANWIDTH="80",
                                                           LC_ALL="C.UTF-8", MANPAGER="cat"))
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertEqual(shown.stderr, "", page)
                self.assertIn("EXIT STATUS" if page != "miraleague" else "COMMANDS",
                              shown.stdout)
        version = subprocess.run([self.unpacked("/usr/games/mirabet"), "--version"],
                                 capture_output=True, text=True)
        self.assertEqual(version.returncode, 0)
        self.assertTrue(version.stdout.startswith("mirabet "), version.stdout)

    def test_a_visit_played_with_the_unpacked_programs(self):
        made = subprocess.run([self.unpacked("/usr/games/mirainit")], cwd=self.casino.path,
                              capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        for sample in glob.glob(self.unpacked("/usr/share/doc/mirabet/examples/*")):
            shutil.copy(sample, self.casino.path)
        s = Session(self.casino, speed=20, program=self.unpacked("/usr/games/mirabet"))
        self.sessions.append(s)
        s.wait_for("Entrez votre nom:")
        s.enter("Gaston Lagaffe")
        s.wait_for("pur commencer")
        s.enter()
        s.wait_for("Voulez vous jouer ([O]/N)?")
        s.enter()
        s.wait_for("Entrez votre Surnom :")
        s.enter("Gaston")
        s.wait_for("Entrez votre selection (1-4):")
        s.enter("4")
        s.wait_for("Entrez votre selection (1-3):")
        s.enter("3")
        s.wait_for("S E L E C T I O N")
        s.pump(0.3)
        self.assertEqual(s.leave_casino(), 0, s.text())
        saved = [p for p in players(self.casino) if p["name"].startswith("GASTON LAGAFFE")]
        self.assertEqual(len(saved), 1, players(self.casino))
        self.assertEqual(saved[0]["money"], 10000)
        self.assertIn(b"Gaston", self.casino.read("BULLET"))


if __name__ == "__main__":
    unittest.main()
