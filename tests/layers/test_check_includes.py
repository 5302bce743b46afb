"""The layering check itself: silent on a sound tree, and failing, with the file and the
line, on a lower folder that includes a higher one and on include cycles."""
import unittest

from checker_case import CheckerCase


class CheckerTest(CheckerCase):
    CHECKER = "check_includes.py"

    def setUp(self):
        super().setUp()
        # A small sound tree: each layer includes itself and what lies below.
        self.write("platform/clock.h", "#pragma once\n")
        self.write("platform/clock.cpp", '#include "platform/clock.h"\n')
        self.write("terminal/output.h", '#pragma once\n#include "platform/clock.h"\n')
        self.write("terminal/output.cpp", '#include "terminal/output.h"\n#include <cstdio>\n')
        self.write("data/record.h", "#pragma once\n")
        self.write("data/record.cpp", '#include "data/record.h"\n#include "terminal/output.h"\n')
        self.write("ui/header.h", "#pragma once\n")
        self.write("ui/header.cpp", '#include "ui/header.h"\n#include "data/record.h"\n')
        self.write("games/keno.cpp", '#include "ui/header.h"\n')
        self.write("casino/menu.cpp", '#include "games/keno.h"\n#include "ui/header.h"\n')
        self.write("tests/unit/any_test.cpp", '#include "casino/menu.h"\n')

    def test_sound_tree_passes(self):
        code, out = self.run_checker()
        self.assertEqual(code, 0, out)
        self.assertIn("layering holds", out)

    def test_lower_folder_including_a_higher_one_fails_with_file_and_line(self):
        self.write("data/record.cpp",
                   '#include "data/record.h"\n#include "terminal/output.h"\n'
                   '#include "casino/menu.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn('data/record.cpp:3: data/ may not include "casino/menu.h"', out)

    def test_games_may_not_include_the_casino(self):
        self.write("games/keno.cpp", '#include "ui/header.h"\n#include "casino/menu.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn('games/keno.cpp:2: games/ may not include "casino/menu.h"', out)

    def test_unknown_folder_is_refused(self):
        self.write("platform/clock.cpp", '#include "platform/clock.h"\n#include "vendor/x.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn('platform/clock.cpp:2: platform/ may not include "vendor/x.h"', out)

    def test_headers_including_each_other_are_a_file_cycle(self):
        self.write("data/a.h", '#pragma once\n#include "data/b.h"\n')
        self.write("data/b.h", '#pragma once\n#include "data/a.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn("file include cycle data/a.h -> data/b.h -> data/a.h", out)
        self.assertIn("data/a.h:2", out)

    def test_two_units_using_each_other_are_a_unit_cycle(self):
        # Neither header includes the other; the sources do: a cycle between the units.
        self.write("terminal/input.h", "#pragma once\n")
        self.write("terminal/input.cpp",
                   '#include "terminal/input.h"\n#include "terminal/keys.h"\n')
        self.write("terminal/keys.h", "#pragma once\n")
        self.write("terminal/keys.cpp", '#include "terminal/keys.h"\n#include "terminal/input.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn("unit include cycle terminal/input -> terminal/keys -> terminal/input", out)
        self.assertIn("terminal/input.cpp:2", out)
        self.assertIn("terminal/keys.cpp:2", out)

    def test_longer_cycle_is_found(self):
        self.write("bbs/a.h", '#pragma once\n#include "bbs/b.h"\n')
        self.write("bbs/b.h", '#pragma once\n#include "bbs/c.h"\n')
        self.write("bbs/c.h", '#pragma once\n#include "bbs/a.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn("bbs/a.h -> bbs/b.h -> bbs/c.h -> bbs/a.h", out)


if __name__ == "__main__":
    unittest.main()
