"""The two commands' package check (packages.sh): playing needs only what builds mirabet and
mirainit, a build configured without the league's and the tests' packages still makes both
programs, a missing package is named to a user who cannot install it, and apt's lock held
by another program is said in words, with the program, before apt is ever run."""

import fcntl
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import AS_OTHER_USER, AS_ROOT

TOP = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
PACKAGES = os.path.join(TOP, "packages.sh")


def bash(script, prefix=(), env=None):
    """`script` run by bash after packages.sh is sourced, from a copy any user can read."""
    where = tempfile.mkdtemp(prefix="mirabet-packages-")
    try:
        os.chmod(where, 0o755)
        copy = os.path.join(where, "packages.sh")
        shutil.copy(PACKAGES, copy)
        os.chmod(copy, 0o644)
        return subprocess.run(list(prefix) + ["bash", "-c", '. "$0"; ' + script, copy],
                              capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, **(env or {})), cwd=where)
    finally:
        shutil.rmtree(where, ignore_errors=True)


class PackageLists(unittest.TestCase):
    def test_playing_needs_only_the_build_packages(self):
        result = bash('echo "${build_packages[*]}"; echo "${league_packages[*]}"')
        build, league = result.stdout.splitlines()
        self.assertEqual(build.split(), ["cmake", "g++", "make"])
        self.assertEqual(sorted(league.split()),
                         ["libsodium-dev", "nlohmann-json3-dev", "pkg-config"])
        play = open(os.path.join(TOP, "play.sh")).read()
        self.assertIn("need_packages build_packages\n", play)

    def test_the_programs_configure_without_the_league_and_the_tests(self):
        # As on a machine without the league's and the tests' packages: CMake does not find
        # them, and the build still has both programs (nothing is compiled here).
        build = tempfile.mkdtemp(prefix="mirabet-build-")
        try:
            configure = subprocess.run(
                ["cmake", "-S", TOP, "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                 "-DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON"],
                capture_output=True, text=True, timeout=300)
            self.assertEqual(configure.returncode, 0, configure.stdout + configure.stderr)
            self.assertIn("The league is left out: miraleague needs libsodium and nlohmann-json",
                          configure.stdout)
            self.assertIn("The tests are not built", configure.stdout)
            targets = subprocess.run(["cmake", "--build", build, "--target", "help"],
                                     capture_output=True, text=True, timeout=120).stdout
            self.assertIn("mirabet", targets.split())
            self.assertIn("mirainit", targets.split())
            self.assertNotIn("miraleague", targets)
            self.assertNotIn("unit_tests", targets)
            # The suite asked for without the league: said, not a failure deep in the build.
            again = subprocess.run(["cmake", "-S", TOP, "-B", build, "-DMIRA_TESTS=ON"],
                                   capture_output=True, text=True, timeout=300)
            self.assertNotEqual(again.returncode, 0)
            self.assertIn("need the league", again.stderr)
        finally:
            shutil.rmtree(build, ignore_errors=True)

    def test_a_missing_package_is_named_to_a_user_who_cannot_install(self):
        prefix = AS_OTHER_USER if AS_ROOT else []
        result = bash("wanted=(cmake mirabet-no-such-package); need_packages wanted; "
                      "echo not reached", prefix=prefix)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr,
                         "Missing Debian packages: mirabet-no-such-package\n"
                         "Install them with: sudo apt-get install mirabet-no-such-package\n")
        self.assertNotIn("not reached", result.stdout)

    def test_apts_lock_held_by_another_program_is_said(self):
        if not AS_ROOT:
            self.skipTest("only root installs packages")
        lock = tempfile.NamedTemporaryFile(prefix="mirabet-lock-")
        fake = tempfile.mkdtemp(prefix="mirabet-apt-")
        try:
            # apt-get must not run while the lock is held: a stand-in says if it does.
            apt = os.path.join(fake, "apt-get")
            with open(apt, "w") as f:
                f.write("#!/bin/sh\necho apt-get was run >&2\nexit 100\n")
            os.chmod(apt, 0o755)
            fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)  # as dpkg holds its lock
            result = bash('apt_lock_files=("%s"); wanted=(mirabet-no-such-package); '
                          'need_packages wanted' % lock.name,
                          env={"PATH": fake + ":" + os.environ["PATH"]})
        finally:
            lock.close()
            shutil.rmtree(fake, ignore_errors=True)
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr,
                         r"^Cannot install mirabet-no-such-package: another program is installing "
                         r"packages now:\nthe lock %s, held by python[\d.]* \(process %d\)\.\n"
                         r"Wait until it has finished, then run this again\.\n$"
                         % (re.escape(lock.name), os.getpid()))


if __name__ == "__main__":
    unittest.main()
