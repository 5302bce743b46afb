"""High/Low played by a local caller through the game menu, in graphics modes 0 and 3."""

import unittest

from card_games import (BACK, Generator, face_rows, choose_game, leave, sorted_deck, start,
                        wait_cleared, wait_message)

WIN = "Felicitation, Vous gagner!"
LOSS = "Desolee, Vous perder."
CARD_COLUMNS = (30, 37, 44)


def turned_cards(turns):
    """The first card after each of `turns` shuffles of one visit."""
    gen, deck, cards = Generator(), sorted_deck(), []
    for _ in range(turns):
        gen.shuffle(deck)
        cards.append(deck[0])
    return cards


def wins(bet, card):
    rank = card[1]
    return rank <= 5 if bet == "low" else rank >= 7


class HighLowPlay(unittest.TestCase):
    def play_turn(self, s, bet, amount, card_key, card_index, card, mode):
        s.type("7" if bet == "low" else "72")
        s.enter()
        s.wait_for("Combien d'argent voulez-vous miser [")
        s.enter(amount)
        s.type(card_key)
        s.enter()
        wait_message(s, WIN if wins(bet, card) else LOSS)
        for i, text in enumerate(face_rows(card, mode)):
            self.assertEqual(s.text_at(CARD_COLUMNS[card_index], 11 + i, 5), text)
        for other in range(3):
            if other != card_index:
                self.assertEqual(s.text_at(CARD_COLUMNS[other], 11, 5), BACK[mode])
        wait_cleared(s)

    def run_visit(self, mode):
        cards = turned_cards(3)
        casino, s = start(mode)
        try:
            choose_game(s, 0, "Mise Basse")
            self.assertEqual(s.text_at(4, 10, 71)[4:14], "HIGH / LOW")
            self.assertEqual(s.text_at(57, 20, 22), "Mise limite de : $5000")
            self.assertEqual(s.text_at(1, 20, 22), "Il vous reste : $10000")
            money = 10000
            plan = [("low", "100", "", 0), ("high", "", "6", 1), ("high", "500", "", 1)]
            for (bet, amount, key, index), card in zip(plan, cards):
                self.play_turn(s, bet, amount, key, index, card, mode)
                stake = int(amount) if amount else 100
                money += stake if wins(bet, card) else -stake
                s.wait_for("Il vous reste : $%d " % money)
            # A refused bet becomes the next default.
            s.type("7")
            s.enter()
            s.wait_for("[500]: ")
            s.enter("6000")
            wait_message(s, "Desolee, la mise limite est de $5000.\a".rstrip("\a"))
            wait_cleared(s)
            s.type("7")
            s.enter()
            s.wait_for("[6000]: ")
            s.enter("0")
            wait_message(s, "Desolee, la mise est ilegal.")
            wait_cleared(s)
            s.type("1")
            s.enter()
            self.assertEqual(leave(s, casino), money)
            return s, money
        finally:
            s.close()
            casino.remove()

    def test_plain_mode(self):
        # Seed 1 turns the king of diamonds, the nine of hearts, the ten of diamonds.
        self.assertEqual(turned_cards(3), [(1, 12), (0, 8), (1, 9)])
        _, money = self.run_visit(0)
        self.assertEqual(money, 10000 - 100 + 100 + 500)

    def test_colour_mode(self):
        self.run_visit(3)


class HighLowScreens(unittest.TestCase):
    def test_colour_cells(self):
        casino, s = start(3)
        try:
            choose_game(s, 0, "Mise Basse")
            self.assertEqual(s.text_at(4, 8, 18), "\u250c" + "\u2500" * 16 + "\u2510")
            self.assertEqual(s.text_at(4, 16, 18), "\u2514" + "\u2500" * 16 + "\u2518")
            self.assertEqual(s.text_at(30, 11, 5), BACK[3])
            frame = s.cell(4, 8)
            self.assertEqual((frame.fg, frame.bold), ("cyan", True))
            title = s.cell(26, 8)
            self.assertEqual((title.data, title.fg, title.bold), ("D", "white", True))
            label = s.cell(10, 12)
            self.assertEqual((label.data, label.fg, label.bold), ("M", "white", False))
            self.assertEqual(s.cell(1, 19).fg, "cyan")
            self.assertEqual(s.text_at(6, 14, 3), "[ ]")
            s.type("1")
            self.assertEqual(s.text_at(6, 14, 3), "[\u2666]")  # the IBM marker on "Sortie"
            # The king of diamonds, red on white.
            s.type("7")
            s.enter()
            s.wait_for("miser [25]")
            s.enter()
            s.wait_for("[\u2666]", timeout=10)
            s.enter()
            wait_message(s, LOSS)
            card = s.cell(30, 11)
            self.assertEqual((card.data, card.fg, card.bg), ("K", "red", "white"))
            self.assertEqual(s.text_at(30, 14, 5), "   K\u2666")
            wait_cleared(s)
            s.type("1")
            s.enter()
            self.assertEqual(leave(s, casino), 9975)
        finally:
            s.close()
            casino.remove()


class HighLowQuit(unittest.TestCase):
    def test_escape_then_yes_ends_the_visit(self):
        casino, s = start(0)
        try:
            choose_game(s, 0, "Mise Basse")
            s.enter()
            s.wait_for("miser [25]")
            s.enter("300")
            s.pump(0.5)
            s.type("\x1b")
            wait_message(s, "Etes-vous sur de quitter (O/[N]): ")
            s.enter("n")
            wait_cleared(s)
            s.type("\x1b")
            wait_message(s, "Etes-vous sur de quitter (O/[N]): ")
            s.enter("o")
            # The visit ends with the bet unsettled.
            self.assertEqual(s.wait_exit(60), 0)
            from harness import players
            self.assertEqual(players(casino)[0]["money"], 10000)
        finally:
            s.close()
            casino.remove()


if __name__ == "__main__":
    unittest.main()
