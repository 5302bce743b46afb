"""The check of the games' rules itself: silent on rules that include only one another,
failing with the file and the line on rules that reach a screen or the door's state."""
import os
import unittest

from checker_case import CheckerCase


class GameRulesCheckerTest(CheckerCase):
    CHECKER = "check_game_rules.py"

    def setUp(self):
        super().setUp()
        self.write("games/deck.h", "#pragma once\n#include <cstdint>\n")
        self.write("games/keno_rules.h", '#pragma once\n#include "games/random_source.h"\n')
        self.write("games/keno_rules.cpp", '#include "games/keno_rules.h"\n#include <cstdio>\n')
        self.write("games/random_source.h", "#pragma once\n#include <functional>\n")
        # The screen part may include what it likes.
        self.write("games/keno.cpp", '#include "games/keno_rules.h"\n#include "ui/ui_state.h"\n')

    def test_rules_including_one_another_pass(self):
        code, out = self.run_checker()
        self.assertEqual(code, 0, out)
        self.assertIn("4 files include only one another", out)

    def test_rules_reaching_the_door_state_fail_with_file_and_line(self):
        self.write("games/keno_rules.cpp",
                   '#include "games/keno_rules.h"\n#include "games/games_state.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn('games/keno_rules.cpp:2: the rules may not include "games/games_state.h"',
                      out)

    def test_rules_reaching_the_terminal_fail(self):
        self.write("games/deck.h", '#pragma once\n#include "terminal/random.h"\n')
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn('games/deck.h:2: the rules may not include "terminal/random.h"', out)

    def test_a_tree_without_rules_fails(self):
        for name in ("deck.h", "keno_rules.h", "keno_rules.cpp", "random_source.h"):
            os.remove(os.path.join(self.root, "games", name))
        code, out = self.run_checker()
        self.assertEqual(code, 1)
        self.assertIn("no rules units", out)


if __name__ == "__main__":
    unittest.main()
