"""Draw poker played through the game menu: the table in graphics modes 0 and 3, refused
bets, several hands with cards thrown, and the money saved at the end of the visit."""

import re
import unittest

from game_visit import GameVisit

PROMPT = "Combien d'argents voulez-vous miser [%d]: "
PAYS = {"Suite Royal!  Vous Gagner": 100, "Carre! Vous Gagner": 50,
        "Suite de Couleur!  Vous Gagner": 20, "Quinte!  Vous Gagner": 10,
        "Foule!  Vous Gagner": 8, "Suite!  Vous Gagner": 5, "Brelan!  Vous Gagner": 3,
        "Deux Paires!  Vous Gagner": 2, "Valet ou Plus!  Vous Gagner": 1,
        "Rien! Vous Perder!": 0}
PAY_TABLE = ["Valet+       1", "2 Paires     2", "Brelan       3", "Suite        5",
             "Foule        8", "Quinte      10", "S. Couleur  20", "Carre       50",
             "S. Royal   100"]


class PokerTable(unittest.TestCase):
    def test_plain_screen(self):
        with GameVisit("draw_poker", 0) as v:
            s = v.s
            s.wait_for("Mise Limite de : $500")
            s.pump(0.3)
            self.assertEqual(s.text_at(26, 5, 27), "D U R O Z A D   A R U R E R")
            self.assertEqual(s.text_at(3, 7, 18), "+" + "-" * 16 + "+")
            self.assertEqual(s.text_at(3, 10, 18), "|     POKER      |")
            for i, text in enumerate(PAY_TABLE):
                self.assertEqual(s.text_at(60, 8 + i, 14), text)
            for c in (23, 30, 37, 44, 51):
                self.assertEqual(s.text_at(c, 9, 5), "%%%%%")
                self.assertEqual(s.text_at(c + 1, 13, 3), "[ ]")
            self.assertEqual(s.text_at(37, 15, 5), "Rejet")
            self.assertEqual(s.text_at(3, 12, 17), "|   [x] Mise     ")
            self.assertEqual(s.text_at(58, 20, 21), "Mise Limite de : $500")

    def test_colour_screen(self):
        with GameVisit("draw_poker", 3) as v:
            s = v.s
            s.wait_for("Mise Limite de : $500")
            s.pump(0.3)
            self.assertEqual(s.text_at(3, 17, 18), "\u2514" + "\u2500" * 16 + "\u2518")
            self.assertEqual(s.text_at(7, 11, 9), "\u2500" * 9)
            self.assertEqual(s.text_at(60, 8, 6), "Valet+")  # a plus, not a corner
            self.assertEqual(s.text_at(23, 9, 5), "\u2592" * 5)
            frame, name, pay, rule = s.cell(3, 7), s.cell(9, 10), s.cell(60, 8), s.cell(26, 6)
            self.assertEqual((frame.fg, frame.bold), ("magenta", True))
            self.assertEqual((name.fg, name.bold), ("white", True))
            self.assertEqual((pay.fg, pay.bold), ("white", False))
            self.assertEqual(rule.fg, "magenta")
            self.assertEqual((s.cell(1, 19).fg, s.cell(1, 19).bold), ("magenta", True))


class PokerHands(unittest.TestCase):
    def test_refusals_hands_and_the_saved_money(self):
        with GameVisit("draw_poker", 0, money=2000) as v:
            v.wait_count("Il vous reste : $2000 ", 1)
            for typed, refusal in (("501", "Desolee, la mise limite est de $500.\a"),
                                   ("-5", "Desolee, la mise est ilegal.\a")):
                v.keys("\r", then=PROMPT % 25)
                v.keys(typed + "\r", then=refusal)
            # 500 is the limit: accepted, the stake is off at once; all five kept.
            v.keys("\r", then=PROMPT % 25)
            v.keys("500\r", then="Il vous reste : $1500 ")
            v.keys("2\r", then="Il vous reste : $")
            # Two hands of 100 more: the first and third cards thrown, then the last two.
            for default, throw in ((500, "\r66\r2\r"), (100, "6666\r4\r2\r")):
                v.keys("\r", then=PROMPT % default)
                v.keys("100\r", then="Je Brasse...")
                v.keys(throw, then="Il vous reste : $")
            raw = v.s.raw().decode("latin-1")
            paid = re.findall("|".join(map(re.escape, PAYS)), raw)
            self.assertEqual(len(paid), 3)
            money = 2000 - 700 + 500 * PAYS[paid[0]] + 100 * (PAYS[paid[1]] + PAYS[paid[2]])
            v.wait_count("Il vous reste : $%d " % money, 1)
            self.assertEqual(v.leave(), money)


if __name__ == "__main__":
    unittest.main()
