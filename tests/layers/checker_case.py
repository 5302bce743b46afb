"""What the tests of the layers' checks share: a small source tree of the test's own in a
temporary folder, and the check run on it."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


class CheckerCase(unittest.TestCase):
    # The check's script, in this folder.
    CHECKER = None

    def setUp(self):
        tree = tempfile.TemporaryDirectory()
        self.addCleanup(tree.cleanup)
        self.root = tree.name

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)

    def checker_arguments(self):
        return [self.root]

    def run_checker(self):
        done = subprocess.run([sys.executable, os.path.join(HERE, self.CHECKER),
                               *self.checker_arguments()],
                              capture_output=True, text=True)
        return done.returncode, done.stdout
