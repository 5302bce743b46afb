"""The state accessor check itself: silent on a tree within its allowance, and failing,
with the file and the line, on a call past it or in a file it does not list."""
import os
import unittest

from checker_case import CheckerCase


class StateAccessorCheckerTest(CheckerCase):
    CHECKER = "check_state_accessors.py"

    def setUp(self):
        super().setUp()
        # The state made in main and handed down; one screen still fetches it.
        self.write("casino/main.cpp",
                   "int main() {\n    DoorState state;\n    run_visit(state);\n}\n")
        self.write("ui/header.cpp",
                   "void draw_header(const ScreenStyle& style) {}\n"
                   "void draw_footer() {\n    draw(ui_state().screenStyle);\n}\n")
        self.write("games/keno.cpp",
                   "// ui_state() is no longer called here\n"
                   "void play(TableState& table) { put_string(\"door_state()\"); }\n")
        # The terminal's own functions reach the installed terminal; they are counted.
        self.write("terminal/terminal_state.cpp",
                   "TerminalState& terminal_state() { return *installedTerminal; }\n")
        self.write("terminal/output.cpp",
                   "void put_char(int c) {\n    send(terminal_state().callerInfo, c);\n}\n"
                   "void put_string(const char* s) { terminal_state().lineCounter = 0; }\n")
        self.write("allowed.txt", "# allowance\nui/header.cpp ui_state 1\n")

    def checker_arguments(self):
        return [self.root, os.path.join(self.root, "allowed.txt")]

    def test_tree_within_its_allowance_passes_and_counts_what_remains(self):
        code, out = self.run_checker()
        self.assertEqual(code, 0, out)
        self.assertIn("ui/header.cpp:3: ui_state()", out)
        self.assertIn("1 state accessor calls remain in 1 files", out)
        # Comments and string literals are not calls.
        self.assertNotIn("games/keno.cpp", out)
        # What the terminal keeps is listed by name, its calls counted outside its definition.
        self.assertIn("machine-level global kept: installedTerminal (terminal/terminal_state.cpp: "
                      "the installed terminal, the caller's line and the local screen", out)
        self.assertIn("terminal/ reaches the installed terminal through terminal_state() in 2 "
                      "calls: terminal/output.cpp 2", out)

    def test_a_call_in_the_layers_below_the_screens_fails(self):
        # The data files' and the drop files' layers are handed their parts as the screens
        # are: a call planted there fails, a definition of an accessor too.
        cases = [
            ("data/casino_files.cpp",
             "void close_files() {\n    close_shared(casino_files().playerFile);\n}\n",
             2, "casino_files"),
            ("data/data_state.cpp", "VisitRecords& visit_records() { return v; }\n",
             1, "visit_records"),
            ("bbs/monitor.cpp",
             "int write_points() {\n    if (supervisor_state().monitorPresent == 0) return 0;\n}\n",
             2, "supervisor_state"),
            ("bbs/bbs_info.cpp", "void read() {\n\n    auto& c = terminal_state().callerInfo;\n}\n",
             3, "terminal_state"),
            ("init/main.cpp", "int main() { return installed_door_state().x; }\n",
             1, "installed_door_state"),
            ("league/exchange.cpp", "void run() { data_layer(); }\n", 1, "data_layer"),
        ]
        for path, text, line, accessor in cases:
            with self.subTest(path=path):
                self.write(path, text)
                code, out = self.run_checker()
                self.assertEqual(code, 1, out)
                self.assertIn(f"{path}:{line}: {accessor}() fetches the door state from its "
                              f"global (1 calls in the file, 0 allowed)", out)
                os.remove(os.path.join(self.root, path))
        code, out = self.run_checker()
        self.assertEqual(code, 0, out)

    def test_a_call_past_the_allowance_fails_with_file_and_line(self):
        self.write("ui/header.cpp",
                   "void draw_header() {\n    draw(ui_state().screenStyle);\n}\n"
                   "void draw_footer() {\n    draw(ui_state().screenStyle);\n}\n")
        code, out = self.run_checker()
        self.assertEqual(code, 1, out)
        self.assertIn("ui/header.cpp:5: ui_state() fetches the door state from its global "
                      "(2 calls in the file, 1 allowed)", out)

    def test_a_file_not_listed_fails(self):
        self.write("casino/game_menu.cpp",
                   "void game_menu() {\n    auto& menu = door_state().menu;\n}\n")
        code, out = self.run_checker()
        self.assertEqual(code, 1, out)
        self.assertIn("casino/game_menu.cpp:2: door_state() fetches the door state from its "
                      "global (1 calls in the file, 0 allowed)", out)

    def test_an_accessor_not_listed_for_its_file_fails(self):
        self.write("ui/header.cpp",
                   "void draw_footer() {\n    draw(ui_state().screenStyle);\n"
                   "    int row = terminal_state ().lineCounter;\n}\n")
        code, out = self.run_checker()
        self.assertEqual(code, 1, out)
        self.assertIn("ui/header.cpp:3: terminal_state() fetches", out)

    def test_every_accessor_is_found(self):
        names = ["installed_door_state", "terminal_state", "data_layer", "casino_files",
                 "visit_records", "supervisor_state", "ui_state", "table_state",
                 "door_state"]
        self.write("games/all.cpp", "".join(f"int f{i}() {{ return {n}().x; }}\n"
                                            for i, n in enumerate(names)))
        code, out = self.run_checker()
        self.assertEqual(code, 1, out)
        for i, name in enumerate(names, 1):
            self.assertIn(f"games/all.cpp:{i}: {name}() fetches", out)

    def test_a_lowered_count_is_pointed_out_and_passes(self):
        self.write("ui/header.cpp", "void draw_footer(const ScreenStyle& style) {}\n")
        code, out = self.run_checker()
        self.assertEqual(code, 0, out)
        self.assertIn("ui/header.cpp: ui_state() 0 calls, 1 allowed: lower its line", out)
        self.assertIn("0 state accessor calls remain in 0 files", out)

    def test_the_trees_own_allowance_allows_no_call(self):
        # Every function of the handed-down folders takes the door state as parameters: a
        # line in the tree's allowance would let a call of an accessor back in.
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                               "state_accessors_allowed.txt"), encoding="utf-8") as f:
            lines = [line.split("#", 1)[0].strip() for line in f]
        self.assertEqual([line for line in lines if line], [])

    def test_an_unreadable_allowance_line_fails(self):
        self.write("allowed.txt", "ui/header.cpp ui_state\n")
        code, out = self.run_checker()
        self.assertEqual(code, 1, out)
        self.assertIn("allowed.txt:1: write FILE ACCESSOR COUNT", out)


if __name__ == "__main__":
    unittest.main()
