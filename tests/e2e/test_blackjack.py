"""Blackjack played by a local caller through the game menu, in graphics modes 0 and 3.

A local run's generator starts at 1, so the first shuffle always gives the same deck:
K of diamonds, A of spades, Q of clubs, 5 of diamonds, 5 of clubs, 2 of spades, 4 of spades,
3 of hearts, 6 of clubs, 9 of diamonds, A of hearts, 6 of spades, 10 of diamonds, J of clubs,
4 of diamonds, 8 of spades, J of diamonds, ... (card_games.Generator reckons it)."""

import unittest

from card_games import (BACK, Generator, choose_game, face_rows, leave, sorted_deck, start,
                        wait_cleared, wait_message)
from harness import players

DEALER_ROW, PLAYER_ROW = 7, 12
COLUMNS = (23, 30, 37, 44, 51)


def first_deck():
    deck = sorted_deck()
    Generator().shuffle(deck)
    return deck


class BlackjackPlay(unittest.TestCase):
    def assert_card(self, s, card, col, row, mode):
        for i, text in enumerate(face_rows(card, mode)):
            self.assertEqual(s.text_at(col, row + i, 5), text, s.text())

    def bet(self, s, amount, default):
        s.type("7")
        s.enter()
        s.wait_for("Combien d'argents voulez-vous miser [%d]: " % default)
        s.enter(amount)

    def run_visit(self, mode):
        deck = first_deck()
        self.assertEqual(deck[:4], [(1, 12), (3, 0), (2, 11), (1, 4)])
        casino, s = start(mode)
        try:
            choose_game(s, 4, "Le Donneur")
            self.assertEqual(s.text_at(26, 5, 27), "D U R O Z A D   A R U R E R")
            self.assertEqual(s.text_at(57, 20, 22), "Mise Limite de : $5000")
            self.assertEqual(s.text_at(23, 17, 32), "[ ] Carte [ ] Servie  [ ] Double")
            self.assertEqual(s.text_at(23, 7, 5), BACK[mode])

            # Hand 1: K Q (20) against A hidden and 5; standing, the dealer draws the 5 of
            # clubs: soft 21 beats 20.
            self.bet(s, "100", 25)
            s.type("6")
            s.enter()
            wait_message(s, "Le Donneur Gagne!")
            self.assertEqual(s.text_at(7, 16, 11), "Joueur:  20")
            self.assertEqual(s.text_at(62, 16, 11), "Donneur: 21")
            for i, pos in enumerate((1, 3, 4)):
                self.assert_card(s, deck[pos], COLUMNS[i], DEALER_ROW, mode)
            for i, pos in enumerate((0, 2)):
                self.assert_card(s, deck[pos], COLUMNS[i], PLAYER_ROW, mode)
            wait_cleared(s)
            s.wait_for("Il vous reste : $9900 ")

            # Hand 2: 2 3 against 4 hidden and 6; three cards (9, A, 6) make five cards
            # with 21: the win comes before the dealer plays. The marker was left on
            # "Servie".
            self.bet(s, "", 100)
            s.type("4")
            s.enter()
            s.enter()
            s.enter()
            wait_message(s, "Cinq Carte Charlie, Vous Gagner!")
            self.assertEqual(s.text_at(7, 16, 11), "Joueur:  21")
            self.assertEqual(s.text_at(62, 16, 11), "Donneur: --")
            self.assertEqual(s.text_at(23, 7, 5), BACK[mode])  # the hole card stays down
            for i, pos in enumerate((5, 7, 9, 10, 11)):
                self.assert_card(s, deck[pos], COLUMNS[i], PLAYER_ROW, mode)
            # The first hand's cards were blanked.
            self.assertEqual(s.text_at(37, DEALER_ROW, 5), "     ")
            wait_cleared(s)
            s.wait_for("Il vous reste : $10000 ")

            # Hand 3: 10 4 against J hidden and 8; doubling on 14 is refused, the next
            # card (J) busts the player.
            self.bet(s, "200", 100)
            s.type("66")
            s.enter()
            wait_message(s, "Desolee, vous doubler avant de prendre une carte sur 10 ou 11.")
            wait_cleared(s)
            s.type("44")
            s.enter()
            wait_message(s, "Vous avez depasser, Vous Perder!")
            self.assertEqual(s.text_at(7, 16, 11), "Joueur:  24")
            wait_cleared(s)
            s.wait_for("Il vous reste : $9800 ")

            # "Sortie", then back to the BBS: the money is saved.
            s.type("1")
            s.enter()
            self.assertEqual(leave(s, casino), 9800)
        finally:
            s.close()
            casino.remove()

    def test_plain_mode(self):
        self.run_visit(0)

    def test_colour_mode(self):
        self.run_visit(3)


class BlackjackColours(unittest.TestCase):
    def test_cells(self):
        casino, s = start(3)
        try:
            choose_game(s, 4, "Le Donneur")
            frame = s.cell(3, 7)
            self.assertEqual((frame.data, frame.fg, frame.bold), ("\u250c", "blue", True))
            rule = s.cell(26, 6)
            self.assertEqual((rule.data, rule.fg, rule.bold), ("\u2550", "blue", True))
            title = s.cell(26, 5)
            self.assertEqual((title.fg, title.bold), ("white", True))
            name = s.cell(7, 9)
            self.assertEqual((name.data, name.fg, name.bold), ("B", "white", True))
            label = s.cell(11, 11)
            self.assertEqual((label.data, label.fg, label.bold), ("M", "white", False))
            self.assertEqual(s.cell(1, 19).fg, "blue")
            s.type("7")
            s.enter()
            s.wait_for("miser [25]")
            s.enter()
            s.type("6")
            s.enter()
            wait_message(s, "Le Donneur Gagne!")
            king = s.cell(23, 12)  # K of diamonds, red on white
            self.assertEqual((king.data, king.fg, king.bg), ("K", "red", "white"))
            queen = s.cell(30, 12)  # Q of clubs, black on white
            self.assertEqual((queen.data, queen.fg, queen.bg), ("Q", "black", "white"))
            wait_cleared(s)
            s.type("1")
            s.enter()
            self.assertEqual(leave(s, casino), 9975)
        finally:
            s.close()
            casino.remove()


class BlackjackLineEvent(unittest.TestCase):
    def test_idle_caller_during_a_hand(self):
        # One hand lost, then the caller goes silent in the middle of the next: the visit
        # ends with that hand unsettled and the money saved as it stood.
        casino, s = start(0, speed=60)
        try:
            choose_game(s, 4, "Le Donneur")
            s.type("7")
            s.enter()
            s.wait_for("miser [25]")
            s.enter("100")
            s.type("6")
            s.enter()
            wait_message(s, "Le Donneur Gagne!")
            wait_cleared(s)
            s.type("7")
            s.enter()
            s.wait_for("miser [100]")
            s.enter("1000")
            s.wait_for("Joueur:   5")
            wait_message(s, "Erreur - Pas de ligne, Fin de la Partie!!!", timeout=30)
            self.assertEqual(s.wait_exit(60), 0)
            self.assertEqual(players(casino)[0]["money"], 9900)
        finally:
            s.close()
            casino.remove()


if __name__ == "__main__":
    unittest.main()
