"""The editor's password against a caller whose BBS name is the sysop's and who guesses at
the speed of the line: each wrong password costs three seconds, the keys typed meanwhile
(guesses typed ahead) are thrown away, and only a password typed after the pause opens the
editor."""

import sys
import time
import unittest

from caller_lines import gap_casino
from harness import player_record, today_stamp
from socket_caller import SocketCaller

NAME = "SYSOP"  # the sysop name of the casino's MIRABET.CFG; the password is "secret"
MENU = b"S E L E C T I O N   D E S   J E U X"
EDITOR = b"E D I T E U R"
PROMPT = b"Entrer le mot de passe: "
REFUSED = b"-> Acces interdit a l'Editeur!\r\n"


class EditorPassword(unittest.TestCase):
    def setUp(self):
        self.casino = gap_casino(NAME, player_record(1, NAME, "Sysop", today_stamp(), mode=3,
                                                     pause=0))
        self.caller = SocketCaller(self.casino)

    def tearDown(self):
        self.caller.close()
        self.casino.remove()

    def prompts(self):
        return bytes(self.caller.got).count(PROMPT)

    def test_each_wrong_password_costs_three_seconds_and_the_guesses_typed_meanwhile(self):
        c = self.caller
        c.until(MENU)
        c.keys(b"\x05")
        c.until(PROMPT)
        c.keys(b"faux\r")
        wrong = time.monotonic()
        # Ctrl-E again and again: the question comes back only after the pause.
        while self.prompts() < 2:
            self.assertLess(time.monotonic() - wrong, 15, "no second question")
            c.ours.sendall(b"\x05")
            c.read_some(0.1)
        pace = time.monotonic() - wrong
        print("a wrong password: the next question %.2f s later" % pace, file=sys.stderr)
        self.assertGreater(pace, 2.8)
        c.keys(b"x\r")  # a second wrong one, then a thousand typed ahead and the right one
        c.ours.sendall(b"\x05faux\r" * 1000 + b"\x05secret\r")
        burst = time.monotonic()
        while time.monotonic() - burst < 4:  # the pause of the second one, and a little
            c.read_some(0.2)
        self.assertNotIn(EDITOR, bytes(c.got))
        self.assertEqual(self.casino.read("MIRABET.ERR").count(REFUSED), 2)
        # The right password typed after the pause opens the editor.
        self.assertEqual(self.prompts(), 2)
        c.keys(b"\x05")
        c.until(PROMPT)
        c.keys(b"secret\r")
        c.until(EDITOR)
        self.assertEqual(self.casino.read("MIRABET.ERR").count(REFUSED), 2)
        c.hang_up()
        self.assertEqual(c.wait_exit(30)[0], 0)


if __name__ == "__main__":
    unittest.main()
