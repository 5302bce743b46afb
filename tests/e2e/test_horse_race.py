"""The horse race played through the game menu: its own screen in graphics modes 0 and 3,
refused bets on row 23, races with their payout (sped up with libfaketime), the full redraw
of the game menu afterwards, and the money saved at the end of the visit."""

import re
import time
import unittest

from game_visit import GameVisit
from harness import players

PROMPT = "Combien d'argents voulez-vous miser [%d]: "
WIN = "Felicatation, Vous avez choisi le Cheval Gagnant!"
LOSS = re.compile(r"Desolee, Le Gagnant est le Cheval #([1-5])\.")
SQUARE, BAR = "\u25a0", "\u2502"


class HorseScreen(unittest.TestCase):
    def test_plain_screen(self):
        with GameVisit("horse_race", 0) as v:
            s = v.s
            s.wait_for("COURSE DE CHEVAUX")
            s.pump(0.3)
            self.assertEqual(s.text_at(7, 2, 18), "THE TOLVANE CASINO")
            self.assertEqual(s.text_at(3, 5, 26), "+" + "-" * 24 + "+")
            self.assertEqual(s.text_at(3, 8, 26), "|    -----------------   |")
            self.assertEqual(s.text_at(3, 14, 26), "| [ ]  Sortie            |")
            self.assertEqual(s.text_at(5, 9, 3), "[x]")
            rail = "=" * 9 + "O====O====O====%s====O====O====O====O=" % SQUARE
            self.assertEqual(s.text_at(31, 1, 46), rail)
            self.assertEqual(s.text_at(31, 21, 46), rail)
            self.assertEqual(s.text_at(31, 9, 46), rail.replace("=", "-"))
            for i in range(5):
                self.assertEqual(s.text_at(40, 4 * i + 3, 1), "|")
                self.assertEqual(s.text_at(75, 4 * i + 3, 1), "|")
                self.assertEqual(s.text_at(31, 4 * i + 3, 7), " <\u2550\u2550%d\u2550>" % (i + 1))
                self.assertRegex(s.text_at(24, 9 + i, 3), r"[1-4]/1")
                self.assertNotEqual(s.text_at(10, 9 + i, 12).strip(), "")
            odds = [s.text_at(24, 9 + i, 1) for i in range(5)]
            self.assertIn("1", odds)  # there is always a favourite
            self.assertEqual(len({s.text_at(10, 9 + i, 12) for i in range(5)}), 5)
            self.assertEqual(s.text_at(6, 18, 16), "Reste  : $10000 ")
            self.assertEqual(s.text_at(6, 19, 14), "Limite : $1000")

    def test_colour_screen(self):
        with GameVisit("horse_race", 3) as v:
            s = v.s
            s.wait_for("COURSE DE CHEVAUX")
            s.pump(0.3)
            self.assertEqual(s.text_at(3, 5, 26), "\u250c" + "\u2500" * 24 + "\u2510")
            self.assertEqual(s.text_at(8, 8, 17), "\u2500" * 16 + "-")  # its last hyphen
            self.assertEqual(s.text_at(31, 1, 11), "\u2550" * 9 + SQUARE + "\u2550")
            self.assertEqual(s.text_at(40, 3, 1), BAR)
            self.assertEqual(s.text_at(75, 3, 1), BAR)
            frame, name, post, menu = s.cell(3, 6), s.cell(8, 7), s.cell(40, 1), s.cell(10, 9)
            rail, label, title = s.cell(31, 1), s.cell(6, 18), s.cell(7, 2)
            self.assertEqual((frame.fg, frame.bold), ("red", False))
            self.assertEqual((rail.fg, rail.bold), ("red", False))
            self.assertEqual((post.fg, post.bold), ("white", True))
            self.assertEqual((name.fg, name.bold), ("white", True))
            self.assertEqual((title.fg, title.bold), ("white", True))
            self.assertEqual((label.fg, label.bold), ("white", True))
            self.assertEqual((menu.fg, menu.bold), ("white", False))
            self.assertEqual((s.cell(40, 2).fg, s.cell(40, 2).bold), ("white", True))
            horse = s.cell(33, 3)
            self.assertEqual(horse.fg, "brown")  # the horse in colour 6


class HorseRaces(unittest.TestCase):
    def test_refusals_races_and_the_saved_money(self):
        with GameVisit("horse_race", 0, money=5000) as v:
            s = v.s
            v.wait_count("COURSE DE CHEVAUX", 1)
            s.pump(0.3)
            # A refused bet becomes the next default all the same.
            v.keys("\r", then=PROMPT % 25)
            self.assertEqual(s.wait_for(PROMPT % 25)[1], 23)
            v.keys("2000\r", then="Desolee, la mise limite est de $1000.\a")
            v.keys("\r", then=PROMPT % 2000)
            v.keys("0\r", then="Desolee, la mise est ilegal.\a")
            money = 5000
            for horse, bet in ((1, 100), (3, 1000)):
                s.pump(0.3)
                odds = int(s.text_at(24, 8 + horse, 1))
                v.keys("7" + "2" * (horse - 1) + "\r", then=PROMPT % (0 if bet == 100 else 100))
                raw_before = len(s.raw())
                v.keys("%d\r" % bet)
                # The stake is taken and the panel shows the horse and the bet.
                s.wait_raw(b"\x1b[19;17H%d        " % (money - bet))
                s.wait_raw(b"\x1b[21;17H%d" % horse)
                s.wait_raw(b"\x1b[22;17H%d" % bet)
                end, deadline = "", time.time() + 60
                while WIN not in end and not LOSS.search(end):
                    self.assertLess(time.time(), deadline, s.text())
                    s.pump(0.1)
                    end = s.raw()[raw_before:].decode("latin-1")
                if WIN in end:
                    money += bet * odds
                else:
                    self.assertNotEqual(int(LOSS.search(end).group(1)), horse)
                    money -= bet
                s.wait_raw(b"\x1b[19;17H%d        " % money)
            s.pump(0.5)
            self.assertEqual(s.text_at(6, 18, 10 + len(str(money))), "Reste  : $%d" % money)
            # Back in the game menu, the whole screen is drawn again, header included.
            s.type("1")
            s.enter()
            s.wait_for("S E L E C T I O N")
            s.pump(0.3)
            self.assertIn("C A S I N O   de   T O L V A N E", s.row(1))
            self.assertEqual(s.leave_casino(), 0)
            self.assertEqual(players(v.casino)[0]["money"], money)


if __name__ == "__main__":
    unittest.main()
