"""The order of mirabet's code: the functions casino/code_order.txt names are, all but a few,
ones the built program has, and they lie at the start of its code in that order where LLVM's
linker built it (a build linked by GNU ld has no order and is skipped); the read-only data it
names lies at the start of the read-only data, and the stubs that call the C library just before
the code."""

import os
import subprocess
import unittest

import harness

ORDER = os.path.join(os.path.dirname(__file__), "..", "..", "casino", "code_order.txt")


def listed_functions():
    with open(ORDER) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


class CodeOrder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        comment = subprocess.run(["readelf", "-p", ".comment", harness.MIRABET],
                                 capture_output=True, text=True).stdout
        if "LLD" not in comment:
            raise unittest.SkipTest("mirabet is not linked by lld (no code order)")
        listing = subprocess.run(["nm", "--defined-only", harness.MIRABET], capture_output=True,
                                 text=True, check=True).stdout
        cls.address = {}
        cls.data_address = {}
        for line in listing.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[1] in "tTwW":
                cls.address.setdefault(fields[2], int(fields[0], 16))
            elif len(fields) == 3 and fields[1] in "rR":
                cls.data_address.setdefault(fields[2], int(fields[0], 16))
        cls.sections = {}
        headers = subprocess.run(["readelf", "-SW", harness.MIRABET], capture_output=True,
                                 text=True, check=True).stdout
        for line in headers.splitlines():
            fields = line.replace("[ ", "[").split()
            if len(fields) > 5 and fields[0].startswith("[") and fields[0] != "[Nr]":
                cls.sections[fields[1]] = (int(fields[3], 16), int(fields[5], 16))

    def test_the_listed_functions_are_the_programs(self):
        # A function renamed or gone is skipped by the link; past a few the list is stale.
        listed = listed_functions()
        gone = [name for name in listed
                if name not in self.address and name not in self.data_address]
        self.assertLessEqual(len(gone), len(listed) // 10,
                             "functions of casino/code_order.txt the program no longer has: "
                             "write the list again with tests/bench/code_order.py: %s" % gone)

    def test_listed_functions_come_first_in_their_order(self):
        placed = [self.address[name] for name in listed_functions() if name in self.address]
        self.assertEqual(placed, sorted(placed))
        others = [a for name, a in self.address.items() if a and a < placed[0]]
        self.assertEqual(others, [])

    def test_listed_data_comes_first_in_the_read_only_data(self):
        placed = [self.data_address[name] for name in listed_functions()
                  if name in self.data_address]
        self.assertNotEqual(placed, [], "no read-only data of casino/code_order.txt is placed")
        self.assertEqual(placed[0], self.sections[".rodata"][0])
        self.assertEqual(placed, sorted(placed))

    def test_the_library_stubs_lie_just_before_the_code(self):
        stubs, size = self.sections[".plt"]
        code = self.sections[".text"][0]
        self.assertLessEqual(stubs + size, code)
        self.assertLess(code - (stubs + size), 64)


if __name__ == "__main__":
    unittest.main()
