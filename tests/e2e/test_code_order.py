"""The order of mirabet's code: the functions casino/code_order.txt names are, all but a few,
ones the built program has, and they lie at the start of its code in that order where LLVM's
linker built it (a build linked by GNU ld has no order and is skipped); the read-only data it
names lies at the start of the read-only data, and the stubs that call the C library just before
the code. At the game menu the menu's code and the read-only data are areas of their own, and a
key there maps no page of the program again."""

import os
import subprocess
import unittest

import harness
from harness import Session, crlf, returning_casino

ORDER = os.path.join(os.path.dirname(__file__), "..", "..", "casino", "code_order.txt")


def program_symbols():
    """(address, nm's type letter, name) of each symbol mirabet defines."""
    listing = subprocess.run(["nm", "--defined-only", harness.MIRABET], capture_output=True,
                             text=True, check=True).stdout
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3:
            yield int(fields[0], 16), fields[1], fields[2]


def listed_functions():
    with open(ORDER) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


class CodeOrder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not linked_by_lld():
            raise unittest.SkipTest("mirabet is not linked by lld (no code order)")
        cls.address = {}
        cls.data_address = {}
        for address, kind, name in program_symbols():
            if kind in "tTwW":
                cls.address.setdefault(name, address)
            elif kind in "rR":
                cls.data_address.setdefault(name, address)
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


def linked_by_lld():
    comment = subprocess.run(["readelf", "-p", ".comment", harness.MIRABET],
                             capture_output=True, text=True).stdout
    return "LLD" in comment


class MenuAreas(unittest.TestCase):
    """The mappings of mirabet's file held by a remote caller's node idle at the game menu."""

    @classmethod
    def setUpClass(cls):
        if not linked_by_lld():
            raise unittest.SkipTest("mirabet is not linked by lld (no code order)")
        cls.marker = {name: address for address, _, name in program_symbols()
                      if name.startswith("mirabet_")}

    def setUp(self):
        # A remote caller named by DOOR.SYS, who types no key before the menu.
        self.casino = returning_casino(mode=3)
        os.makedirs(self.casino.file("bbs"))
        self.casino.write("bbs/NODES.BBS", crlf("COM1\n"))
        fields = {1: "COM1:", 2: "38400", 10: "JOUEUR", 15: "10", 18: "7200", 19: "120", 20: "GR"}
        self.casino.write("bbs/DOOR.SYS",
                          "".join(fields.get(n, "") + "\r\n" for n in range(1, 53)))
        self.s = Session(self.casino, args=["1", self.casino.file("bbs"), "GAP"], remote=True,
                         console=False)
        self.s.wait_for("S E L E C T I O N", timeout=30)
        self.s.pump(0.5)

    def tearDown(self):
        self.s.close()
        self.casino.remove()

    def program_mappings(self):
        """(start, end) of each mapping of mirabet's file, as offsets into the program."""
        program = os.path.realpath(harness.MIRABET)
        found = []
        with open("/proc/%d/maps" % self.s.proc.pid) as f:
            for line in f:
                fields = line.split()
                if len(fields) > 5 and fields[5] == program:
                    start, end = (int(x, 16) for x in fields[0].split("-"))
                    found.append((start, end, int(fields[2], 16)))
        base = found[0][0] - found[0][2]
        return [(start - base, end - base) for start, end, _ in found]

    def resident_kib(self):
        """KiB of mirabet's file mapped in the node."""
        program = os.path.realpath(harness.MIRABET)
        with open("/proc/%d/smaps" % self.s.proc.pid) as f:
            text = f.read()
        kib = 0
        mapping = None
        for line in text.splitlines():
            fields = line.split()
            if fields and not fields[0].endswith(":"):
                mapping = fields[5] if len(fields) > 5 else None
            elif fields and fields[0] == "Rss:" and mapping == program:
                kib += int(fields[1])
        return kib

    def test_the_menus_code_and_the_read_only_data_are_areas_of_their_own(self):
        page = os.sysconf("SC_PAGE_SIZE")
        starts = [start for start, _ in self.program_mappings()]
        ends = [end for _, end in self.program_mappings()]
        data = self.marker["mirabet_read_only_data_start"] // page * page
        code_end = -(-self.marker["mirabet_menu_code_end"] // page) * page
        self.assertIn(data, starts)
        self.assertIn(code_end, ends)

    def test_keys_at_the_menu_map_no_page_of_the_program_again(self):
        before = self.resident_kib()
        self.s.type("2282", pause=0.2)
        self.s.pump(0.5)
        self.assertEqual(self.resident_kib(), before)


if __name__ == "__main__":
    unittest.main()
