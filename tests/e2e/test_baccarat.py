"""Baccarat played through the game menu: the table in graphics modes 0 and 3, refused bets,
several hands, and the money saved at the end of the visit."""

import re
import unittest

from game_visit import GameVisit

PROMPT = "Combien d'argent voulez-vous miser [%d]: "
RESULTS = {"Vous gagner!": 1, "Egalite! Le Donneur gagne!": -1, "Le Donneur gagne!": -1}


class BaccaratTable(unittest.TestCase):
    def test_plain_screen(self):
        with GameVisit("baccarat", 0) as v:
            s = v.s
            s.wait_for("BACCARAT!")
            s.pump(0.3)
            self.assertEqual(s.text_at(26, 5, 27), "D U R O Z A D   A R U R E R")
            self.assertEqual(s.text_at(26, 6, 27), "=" * 27)
            self.assertEqual(s.text_at(3, 7, 18), "+" + "-" * 16 + "+")
            self.assertEqual(s.text_at(30, 7, 19), "%%%%%  %%%%%  %%%%%")
            self.assertEqual(s.text_at(3, 9, 18), "|   BACCARAT!    |")
            self.assertEqual(s.text_at(3, 11, 18), "|   [x] Mise     |")
            self.assertEqual(s.text_at(58, 13, 18), "|  gagne sur une |")
            self.assertEqual(s.text_at(30, 17, 20), "[ ] Carte [ ] Servie")
            self.assertEqual(s.text_at(1, 19, 78), "-" * 78)
            self.assertEqual(s.text_at(57, 20, 22), "Mise Limite de : $5000")
            self.assertEqual(s.text_at(1, 20, 22), "Il vous reste : $10000")

    def test_colour_screen(self):
        with GameVisit("baccarat", 3) as v:
            s = v.s
            s.wait_for("BACCARAT!")
            s.pump(0.3)
            self.assertEqual(s.text_at(3, 7, 18), "\u250c" + "\u2500" * 16 + "\u2510")
            self.assertEqual(s.text_at(3, 15, 18), "\u2514" + "\u2500" * 16 + "\u2518")
            self.assertEqual(s.text_at(30, 8, 5), "\u2592" * 5)
            self.assertEqual(s.text_at(26, 6, 27), "\u2550" * 27)
            self.assertEqual(s.text_at(7, 10, 9), "\u2500" * 9)
            frame, name, label, title = s.cell(3, 7), s.cell(7, 9), s.cell(11, 11), s.cell(26, 5)
            self.assertEqual((frame.fg, frame.bold), ("green", True))
            self.assertEqual((name.fg, name.bold), ("white", True))
            self.assertEqual((label.fg, label.bold), ("white", False))
            self.assertEqual((title.fg, title.bold), ("white", True))
            self.assertEqual((s.cell(1, 19).fg, s.cell(1, 19).bold), ("green", True))
            self.assertEqual(s.cell(1, 0).fg, "green")  # the casino header in colour 2


def card_value(face):
    """Value of a plain card face line such as "|7t |" or "|10p|": ace 1, two to nine their
    face value, ten and the pictures 0."""
    rank = face[1]
    if rank == "A":
        return 1
    return int(rank) % 10 if rank.isdigit() and face[1:3] != "10" else 0


class BaccaratHands(unittest.TestCase):
    def check_totals(self, s, player_cards):
        """The totals shown are those of the cards shown: the player's on row 12, the
        dealer's on row 7, modulo 10."""
        def total(row, count):
            faces = [s.text_at(c, row + 1, 5) for c in (30, 37, 44)[:count]]
            return sum(card_value(f) for f in faces) % 10
        dealer_cards = 3 if s.text_at(44, 7, 5) == "+---+" else 2
        self.assertEqual(s.text_at(7, 16, 9), "Joueur: %d" % total(12, player_cards))
        self.assertEqual(s.text_at(62, 16, 10), "Donneur: %d" % total(7, dealer_cards))

    def test_refusals_hands_and_the_saved_money(self):
        with GameVisit("baccarat", 0, money=1000) as v:
            v.wait_count("Il vous reste : $1000 ", 1)
            for typed, refusal in (("0", "Desolee, la mise est ilegal.\a"),
                                   ("abc", "Desolee, la mise est ilegal.\a"),
                                   ("6000", "Desolee, la mise limite est de $5000.\a"),
                                   ("2000", "Desolee, vous n'avez pas assez d'argents.\a")):
                v.keys("\r", then=PROMPT % 25)
                v.keys(typed + "\r", then=refusal)
            # Three hands of 100: the first stands, the others take a third card.
            v.keys("\r", then=PROMPT % 25)
            v.keys("100\r", then="Donneur: -")
            v.keys("6\r", then="Il vous reste : $")
            self.check_totals(v.s, 2)
            for _ in range(2):
                v.keys("\r", then=PROMPT % 100)
                v.keys("\r", then="Donneur: -")
                v.keys("\r", then="Il vous reste : $")
                self.check_totals(v.s, 3)
            raw = v.s.raw().decode("latin-1")
            outcomes = re.findall("|".join(map(re.escape, RESULTS)), raw)
            self.assertEqual(len(outcomes), 3)
            money = 1000 + 100 * sum(RESULTS[o] for o in outcomes)
            v.wait_count("Il vous reste : $%d " % money, 1)
            self.assertEqual(v.count("Je Brasse..."), 3)
            self.assertEqual(v.leave(), money)


if __name__ == "__main__":
    unittest.main()
