"""Keno played through the game menu: the ticket grid in graphics modes 0 and 3, the
refusal without $5, tickets marked and drawn (sped up with libfaketime), and the money
saved at the end of the visit."""

import re
import unittest

from game_visit import GameVisit

PAYS = {0: 0, 1: 0, 2: 0, 3: 3, 4: 100, 5: 1000, 6: 10000}
RESULT = re.compile(r"Vous en avez (\d) sur 6\.  (Bravo!, Vous Gagner \$(\d+)!|Desoler, Vous Perder!)")


class KenoTicket(unittest.TestCase):
    def test_plain_screen(self):
        with GameVisit("keno", 0) as v:
            s = v.s
            s.wait_for("Il vous reste $10000")
            s.pump(0.3)
            self.assertEqual(s.text_at(26, 5, 27), "D U R O Z A D   A R U R E R")
            self.assertEqual(s.text_at(4, 8, 16), "+" + "-" * 14 + "+")
            self.assertEqual(s.text_at(4, 10, 16), "|     KENO     |")
            self.assertEqual(s.text_at(4, 11, 16), "|   " + "\u2500" * 8 + "   |")  # in every mode
            self.assertEqual(s.text_at(21, 8, 38), "01  02  03  04  05  06  07  08  09  10")
            self.assertEqual(s.text_at(20, 12, 40), " " * 40)
            self.assertEqual(s.text_at(21, 13, 2), "41")
            self.assertEqual(s.text_at(4, 12, 12), "| [x] Jeu $5")
            self.assertEqual(s.text_at(60, 15, 17), "| 6 paye  10000 |")
            self.assertEqual(s.text_at(30, 20, 20), "Il vous reste $10000")
            self.assertEqual(s.text_at(1, 20, 29), " " * 29)  # no limit text, no other line
            self.assertEqual(s.text_at(1, 19, 78), "-" * 78)

    def test_colour_screen(self):
        with GameVisit("keno", 3) as v:
            s = v.s
            s.wait_for("Il vous reste $10000")
            s.pump(0.3)
            self.assertEqual(s.text_at(4, 8, 16), "\u250c" + "\u2500" * 14 + "\u2510")
            self.assertEqual(s.text_at(76, 16, 1), "\u2518")
            frame, name, number, pay = s.cell(4, 9), s.cell(10, 10), s.cell(21, 8), s.cell(62, 12)
            self.assertEqual((frame.fg, frame.bold), ("red", False))
            self.assertEqual((name.fg, name.bold), ("white", True))
            self.assertEqual(number.fg, "white")
            self.assertEqual(pay.fg, "white")
            self.assertEqual(s.cell(1, 19).fg, "red")
            self.assertEqual(s.cell(1, 0).fg, "red")  # the casino header in colour 4

    def test_refused_without_five_dollars(self):
        with GameVisit("keno", 0, money=4) as v:
            v.wait_count("Il vous reste $4 ", 1)
            v.keys("\r", then="Desolee, Vous n'avez pas assez d'argents.\a")
            v.wait_count("Il vous reste $4 ", 2)
            self.assertEqual(v.leave(), 4)


class KenoDraws(unittest.TestCase):
    def test_two_tickets_and_the_saved_money(self):
        with GameVisit("keno", 3, money=10) as v:
            v.wait_count("Il vous reste $10 ", 1)
            # First ticket: 01 to 06 along the top row.
            v.keys("\r\r6\r6\r6\r6\r6\r")
            v.wait_count("Vous en avez ", 1, timeout=180)
            v.wait_count("Il vous reste $", 2)
            # Second ticket: 01 marked and unmarked, then down the first column, past the
            # empty row: 11 to 61.
            v.keys("\r")
            v.keys("\r\r2\r2\r2\r2\r2\r2\r")
            v.wait_count("Vous en avez ", 2, timeout=180)
            v.wait_count("Il vous reste $", 3)
            s = v.s
            self.assertEqual(s.text_at(20, 13, 4), "[41]")
            self.assertEqual(s.text_at(20, 8, 4), " 01 ")
            self.assertEqual(s.text_at(20, 9, 4), "[11]")
            money = 10
            raw = s.raw().decode("latin-1")
            results = RESULT.findall(raw)
            self.assertEqual(len(results), 2)
            for hits, _, won in results:
                self.assertEqual(int(won or 0), PAYS[int(hits)])
                money += PAYS[int(hits)] - 5
            v.wait_count("Il vous reste $%d " % money, 1)
            self.assertEqual(v.leave(), money)


if __name__ == "__main__":
    unittest.main()
