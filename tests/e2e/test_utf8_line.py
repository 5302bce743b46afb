"""A caller on a UTF-8 terminal (tmux): MIRABET_CHARSET=utf-8 draws the menu's frames, the
mark and the cards' suits as the characters they are, and a nickname typed with an accented
letter is stored as its CP437 byte (a character without one is refused)."""

import re
import time
import unittest

from caller_lines import TmuxCall, gap_casino
from harness import SessionsTestCase, players

WIN = "Felicitation, Vous gagner!"
LOSS = "Desolee, Vous perder."
CARD = re.compile("^(A|[2-9]|10|J|Q|K)[\u2665\u2666\u2663\u2660] *$")


class Utf8Caller(SessionsTestCase):
    def test_menu_high_low_and_an_accented_nickname(self):
        self.casino = gap_casino("ZOE LAFLEUR")
        call = TmuxCall(self.casino, env={"MIRABET_CHARSET": "utf-8"}, speed=20)
        self.sessions.append(call)
        call.wait_for("pur commencer", timeout=30)
        call.enter()
        call.wait_for("Voulez vous jouer")
        call.enter()
        call.wait_for("Entrez votre Surnom")
        call.enter("Zo\u20ac\u00e9")  # the euro sign has no CP437 form
        call.wait_for("Entrez votre selection (1-4)")
        self.assertIn("Entrez votre Surnom : Zo\u00e9", "\n".join(call.rows()))
        call.enter("4")
        call.wait_for("Entrez votre selection (1-3)")
        call.enter("3")
        call.wait_for("S E L E C T I O N   D E S   J E U X", timeout=30)
        time.sleep(0.5)
        self.assertEqual(call.row(0)[:79], "\u2554" + "\u2550" * 77 + "\u2557")
        self.assertIn("C A S I N O   de   T O L V A N E", call.row(1))
        self.assertEqual(call.row(7)[22:57], "\u2550" * 35)
        self.assertEqual(call.row(8)[29:42], "[\u2666]  High/Low")
        self.assertEqual(call.row(21)[1:79], "\u2500" * 78)
        # High/Low, one low bet of the default stake.
        call.enter()
        call.wait_for("Mise Basse")
        time.sleep(0.3)
        self.assertEqual(call.row(11)[30:35], "\u2592" * 5)  # the backs of the cards
        call.type("7")
        call.enter()
        call.wait_for("Combien d'argent voulez-vous miser [")
        call.enter("100")
        call.enter()
        end = time.time() + 30
        while WIN not in call.text() and LOSS not in call.text():
            self.assertLess(time.time(), end, call.text())
            time.sleep(0.1)
        turned = call.row(11)[30:35]
        self.assertRegex(turned, CARD)
        self.assertEqual(call.row(14)[30:35].strip(), turned.strip())  # the other corner
        self.assertEqual(call.row(11)[37:42], "\u2592" * 5)
        won = WIN in call.text()
        time.sleep(1)
        call.type("1")
        call.enter()
        call.wait_for("S E L E C T I O N", timeout=30)
        call.type("1")
        call.enter()
        self.assertEqual(call.wait_exit(30), 0)
        record = players(self.casino)[0]
        self.assertEqual(record["nickname"], "Zo\x82")  # CP437 e acute
        self.assertEqual(record["money"], 10100 if won else 9900)


if __name__ == "__main__":
    unittest.main()
