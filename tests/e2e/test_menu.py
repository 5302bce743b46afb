"""The game menu as a local player sees it, in the four graphics modes."""

import unittest

from harness import Session, returning_casino

ITEMS = ["[ ]  High/Low", "[ ]  Baccarat", "[ ]  Draw Poker", "[ ]  Keno", "[ ]  Blackjack",
         "[ ]  Cource de Chevaux", "[ ]  Pause des Messages", "[ ]  Changer le Graphique",
         "[ ]  Retourner au BBS"]
MARK = {0: "x", 1: "x", 2: "\u2666", 3: "\u2666"}
TITLE = "C A S I N O   de   T O L V A N E"


def reach_menu(mode, **kw):
    casino = returning_casino(mode=mode)
    s = Session(casino, speed=kw.pop("speed", 20), **kw)
    s.wait_for("Entrez votre nom")
    s.enter("joueur")
    s.wait_for("S E L E C T I O N")
    s.pump(0.3)
    return casino, s


class MenuScreen(unittest.TestCase):
    def test_each_mode(self):
        boxes = {0: ("=" * 79, "="), 1: ("=" * 79, "="),
                 2: ("\u2554" + "\u2550" * 77 + "\u2557", "\u2550"),
                 3: ("\u2554" + "\u2550" * 77 + "\u2557", "\u2550")}
        for mode in range(4):
            with self.subTest(mode=mode):
                casino, s = reach_menu(mode)
                try:
                    top, sep = boxes[mode]
                    self.assertEqual(s.row(0)[:79], top)
                    self.assertIn(TITLE, s.row(1))
                    self.assertEqual(s.text_at(22, 6, 35), "S E L E C T I O N   D E S   J E U X")
                    self.assertEqual(s.text_at(22, 7, 35), sep * 35)
                    for i, item in enumerate(ITEMS):
                        shown = s.text_at(29, 8 + i, len(item))
                        self.assertEqual(shown[0] + " " + shown[2:], item)
                    self.assertEqual(s.text_at(30, 8, 1), MARK[mode])
                    self.assertEqual(s.text_at(30, 9, 1), " ")
                    if mode == 3:
                        self.assertEqual(s.cell(0, 0).fg, "brown")  # header colour 6: bold brown, yellow
                        self.assertTrue(s.cell(0, 0).bold)
                    self.assertEqual(s.text_at(1, 21, 78), ("-" if mode < 2 else "\u2500") * 78)
                finally:
                    s.close()
                    casino.remove()


class MenuKeys(unittest.TestCase):
    def setUp(self):
        self.casino, self.s = reach_menu(0)

    def tearDown(self):
        self.s.close()
        self.casino.remove()

    def mark_row(self):
        self.s.pump(0.2)
        rows = [r for r in range(8, 17) if self.s.text_at(30, r, 1) == "x"]
        self.assertEqual(len(rows), 1, self.s.text())
        return rows[0]

    def test_moves(self):
        steps = [("8", 8), ("2", 9), ("2", 10), ("8", 9), ("1", 16), ("2", 16), ("7", 8),
                 ("1", 16), ("7", 8)]
        for key, row in steps:
            self.s.type(key)
            self.assertEqual(self.mark_row(), row, "after %r" % key)

    def test_redraw_keeps_the_mark(self):
        self.s.type("22")
        self.s.type("*")
        self.s.wait_for("S E L E C T I O N")
        self.assertEqual(self.mark_row(), 10)

    def test_leaving_ends_the_visit(self):
        self.s.type("1")
        self.s.enter()
        self.assertEqual(self.s.wait_exit(60), 0)


class IdleCaller(unittest.TestCase):
    def test_silent_for_181_seconds(self):
        casino, s = reach_menu(3, speed=60)
        try:
            s.wait_for("Erreur - Pas de ligne, Fin de la Partie!!!", timeout=30)
            self.assertEqual(s.wait_exit(60), 0)
        finally:
            s.close()
            casino.remove()


if __name__ == "__main__":
    unittest.main()
