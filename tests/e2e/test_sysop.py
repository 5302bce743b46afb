"""The sysop's side: the console keys and the chat while a remote caller plays, the player
editor, and the pause and graphics settings."""

import os
import re
import time
import unittest

from harness import (CFG, Casino, Session, info_record, player_record, players, returning_casino,
                     today_stamp)
from test_dropfiles import door_sys as gap_door_sys

# What the sysop's terminal sends for the keys the casino acts on.
F4 = b"\x1bOS"
F6 = b"\x1b[17~"
F9 = b"\x1b[20~"
F10 = b"\x1b[21~"
ALT_F1 = b"\x1b[1;3P"
RIGHT = b"\x1b[C"
LEFT = b"\x1b[D"
ESC = b"\x1b"
CTRL_E = "\x05"

GREETING = "Hi this is your SysOp. Sorry to break in and chat..."
RETURNING = "Returning to program..."
TIME_UP = "Desolee - Il ne vous reste plus de temps!!!"
MENU_TITLE = "S E L E C T I O N   D E S   J E U X"
EDITOR_TITLE = "S E L E C T I O N   D E   L ' E D I T E U R"


def door_sys(name, seconds_left):
    return gap_door_sys({10: name, 18: str(seconds_left), 19: str(seconds_left // 60)})


def remote_casino(name="Jean Tremblay", seconds_left=1800):
    """A GAP node 1 with a returning caller: the menu comes right after the start-up."""
    casino = Casino(init=False)
    casino.write("CSINFO.DAT", info_record())
    casino.write("CSPLAYER.DAT", player_record(1, name, nickname="Jean", date=today_stamp(),
                                               mode=3))
    casino.write("MIRABET.CFG", CFG)
    casino.write(os.path.join("BBS", "NODES.BBS"), "COM1\r\n")
    casino.write(os.path.join("BBS", "DOOR.SYS"), door_sys(name, seconds_left))
    return casino


def press(s, key, settle=0.3):
    """A key of the sysop's console, its bytes in one write as a terminal sends them."""
    os.write(s.key_fd, key)
    s.pump(settle)


def user_times(s):
    """The (minutes left, minutes allowed) pairs the right arrow showed the sysop."""
    return [(int(a), int(b)) for a, b in
            re.findall(rb"User time = (\d+) \[(\d+)\]\.", s.raw("local"))]


class RemoteCaller(unittest.TestCase):
    def setUp(self):
        self.casino = remote_casino()
        self.s = Session(self.casino, args=["1", "BBS", "GAP"], remote=True, speed=20)
        self.s.wait_for(MENU_TITLE)
        self.s.wait_for(MENU_TITLE, who="local")

    def tearDown(self):
        self.s.close()
        self.casino.remove()

    def assert_caller_never_saw(self, text):
        self.assertNotIn(text.encode(), self.s.raw("caller"))

    def test_flag_keys_show_their_messages_to_the_sysop_only(self):
        for key, word in ((F4, "annoy"), (F6, "avail")):
            press(self.s, key)
            press(self.s, key)
            for state in ("enabled", "disabled"):
                self.s.wait_raw(("SysOp %s %s...\r\n" % (word, state)).encode(), who="local")
        self.assert_caller_never_saw("SysOp")
        # The menu goes on as before.
        self.s.enter()
        self.s.wait_for("Mise Basse")

    def test_arrows_give_and_take_minutes(self):
        press(self.s, RIGHT)
        self.s.wait_raw(b"User time = 30 [31].\r\n", who="local")
        press(self.s, LEFT)
        press(self.s, LEFT)
        self.s.wait_raw(b"\rUser time = 30...\r\n", who="local")
        self.s.wait_raw(b"\rUser time = 29...\r\n", who="local")
        self.assert_caller_never_saw("User time")
        # Taken below the present moment, the time is up at the next key wait.
        for _ in range(29):
            os.write(self.s.key_fd, LEFT)
            self.s.pump(0.02)
        self.s.wait_raw(b"\rUser time = 0...\r\n", who="local")
        self.s.wait_raw(TIME_UP.encode())  # on screen for 4 s only, 0.2 s at x20
        self.assertEqual(self.s.wait_exit(30), 0)

    def test_alt_f1_cuts_the_caller_off(self):
        press(self.s, ALT_F1)
        self.s.wait_raw(b"\rUser aborted...\r\n", who="local")
        self.s.wait_raw(TIME_UP.encode())  # on screen for 4 s only, 0.2 s at x20
        self.assertEqual(self.s.wait_exit(30), 0)
        self.assert_caller_never_saw("User aborted")
        # The visit ended normally: the record was written back.
        self.assertEqual(players(self.casino)[0]["recordNumber"], 1)

    def test_snoop_off_blanks_the_console_and_on_brings_it_back(self):
        press(self.s, F9, settle=0.5)
        self.assertEqual(self.s.text(who="local").strip(), "")
        self.assertTrue(self.s.screen.cursor.hidden)
        # The caller plays on unseen.
        self.s.type("2")
        self.s.pump(0.3)
        self.assertEqual(self.s.text_at(30, 9, 1, who="caller"), "\u2666")
        self.assertEqual(self.s.text(who="local").strip(), "")
        press(self.s, F9, settle=0.5)
        self.s.wait_for("SysOp snoop enabled...", who="local")
        self.assertEqual(self.s.row(24, who="local")[:13], "Jean Tremblay")
        self.assertFalse(self.s.screen.cursor.hidden)
        self.assert_caller_never_saw("SysOp")

    def test_ctrl_e_from_a_caller_who_is_not_the_sysop_is_ignored(self):
        self.s.type(CTRL_E)
        self.s.pump(0.5)
        self.assertNotIn(b"mot de passe", self.s.raw("caller"))
        self.s.type("2")
        self.s.pump(0.3)
        self.assertEqual(self.s.text_at(30, 9, 1, who="caller"), "\u2666")

    def test_chat_typed_from_both_sides(self):
        s = self.s
        press(s, F10)
        s.wait_for(GREETING)
        s.wait_for(GREETING, who="local")
        s.type("bonjour\r")
        s.type("salut", local=True)
        s.type("\x1bok")  # the caller's Escape is only echoed
        press(s, F10)    # a chat is running: nothing
        s.pump(0.3)
        for who in ("caller", "local"):
            _, row = s.wait_for(GREETING, who=who)
            self.assertEqual(s.row(row + 1, who=who)[:7], "bonjour")
            self.assertEqual(s.row(row + 2, who=who)[:5], "salut")
        self.assertEqual(s.raw("caller").count(GREETING.encode()), 1)
        # Each side in its colour: the sysop bold, the caller normal.
        self.assertIn(b"\x1b[0mbonjour\r\n\x1b[1msalut\x1b[0m\x1bok", s.raw("caller"))
        # A line of 79 characters: its last word goes to the next line on both screens.
        s.type("\r" + "mot " * 19 + "fin", pause=0.01)
        s.pump(0.3)
        for who in ("caller", "local"):
            _, row = s.wait_for("fin", who=who)
            self.assertEqual(s.row(row, who=who)[:4], "fin ")
            self.assertEqual(s.row(row - 1, who=who).rstrip(), ("mot " * 19).rstrip())
        press(s, ESC)
        s.wait_for(RETURNING)
        s.wait_for(RETURNING, who="local")
        # Back in the menu: "*" draws it again.
        s.type("*")
        s.wait_for("[ ]  Baccarat")
        self.assertEqual(s.text_at(29, 9, 13), "[ ]  Baccarat")

    def test_chat_time_is_given_back(self):
        s = self.s
        press(s, RIGHT)
        s.wait_raw(b"User time = ", who="local")
        before = user_times(s)[-1]
        press(s, F10)
        s.wait_for(GREETING)
        started = time.time()
        s.type("attente")
        while time.time() - started < 9:  # three minutes of the sped-up clock
            s.pump(0.2)
        press(s, ESC)
        s.wait_for(RETURNING)
        press(s, RIGHT)
        s.wait_raw(b"User time = ", who="local")
        self.assertEqual(len(user_times(s)), 2)
        after = user_times(s)[-1]
        self.assertEqual(after[1], before[1] + 1)
        # Without the chat time given back, three minutes would be missing.
        self.assertGreaterEqual(after[0], before[0])


def sysop_casino():
    extra = (player_record(2, "ALICE", nickname="Alice", date="Dec 01 2026", mode=3,
                           money=500, seconds=120, visits=1),
             player_record(3, "BOB", nickname="Bob", date="Dec 02 2026", mode=1, money=42))
    return returning_casino(name="SYSOP", mode=0, extra=extra)


def line_keys(line):
    """The editor cursor to a line from the top, and Enter."""
    return "7" + "2" * line + "\r"


class Editor(unittest.TestCase):
    def setUp(self):
        self.casino = sysop_casino()
        self.original = self.casino.read("CSPLAYER.DAT")
        self.s = Session(self.casino, speed=20)
        self.s.wait_for("Entrez votre nom")
        self.s.enter("sysop")
        self.s.wait_for(MENU_TITLE, timeout=30)

    def tearDown(self):
        self.s.close()
        self.casino.remove()

    def record(self, n):
        raw = self.casino.read("CSPLAYER.DAT")
        return raw[(n - 1) * 136:n * 136]

    def message(self, text):
        """A message of the editor at (1, 22); it stays for three seconds, then goes."""
        self.s.wait_raw(b"\x1b[23;2H" + text.encode() + b"\x1b[23;2H\x1b[K")
        self.s.pump(0.2)

    def test_password_then_walk_edit_save_and_delete(self):
        s = self.s
        # A wrong password: refused, logged, nothing shown but asterisks.
        s.type(CTRL_E)
        s.wait_for("Entrer le mot de passe: ")
        s.enter("faux")
        s.pump(0.5)
        self.assertIn(b"Entrer le mot de passe: ****", s.raw())
        self.assertEqual(s.text_at(1, 22, 30).strip(), "")
        self.assertIn(b"-> Acces interdit a l'Editeur!\r\n", self.casino.read("MIRABET.ERR"))
        # The right one opens the editor.
        s.type(CTRL_E)
        s.wait_for("Entrer le mot de passe: ")
        s.enter("secret")
        s.wait_for(EDITOR_TITLE)
        self.assertEqual(s.text_at(15, 6, 43), EDITOR_TITLE)
        self.assertIn(b"-> Entre du Editeur!\r\n", self.casino.read("MIRABET.ERR"))
        for where in (s.raw(), self.casino.read("MIRABET.ERR")):
            self.assertNotIn(b"faux", where)
            self.assertNotIn(b"secret", where)
        self.assertEqual(s.text_at(16, 8, 32), "[x]  Nom du joueur       : SYSOP")

        # Record 2: a nickname too long is refused, the money is changed and saved.
        s.type(line_keys(7))
        s.wait_for("ALICE")
        self.assertEqual(s.text_at(16, 11, 31), "[ ]  Votre reste d'argent: $500")
        s.type(line_keys(1))
        s.wait_for("Entrer le nouveau surnom: ")
        s.enter("x" * 32, pause=0.01)
        self.message("Erreur - Surnom trop long!\a")
        s.type(line_keys(3))
        s.wait_for("Entrer le nouveau credit: ")
        s.enter("777")
        s.wait_for("$777")
        s.type(line_keys(9))
        self.message("Record du joueur sauvegarder!")
        expected = player_record(2, "ALICE", nickname="Alice", date="Dec 01 2026", mode=3,
                                 money=777, seconds=120, visits=1)
        self.assertEqual(self.record(2), expected)

        # Record 3 deleted: the slot is free, the rest of it as it was.
        s.type(line_keys(7))
        s.wait_for("BOB")
        s.type(line_keys(8))
        s.wait_for("<Joueur Effacer>")
        self.assertEqual(self.record(3), b"\0\0" + self.original[2 * 136 + 2:3 * 136])
        self.assertEqual(self.record(1), self.original[:136])
        s.type(line_keys(7))
        self.message("Fin du joueur!\a")

        # Back to the casino; the next Ctrl-E asks for nothing.
        s.type(line_keys(10))
        s.wait_for(MENU_TITLE)
        s.type(CTRL_E)
        s.wait_for(EDITOR_TITLE)
        self.assertEqual(s.raw().count(b"Entrer le mot de passe"), 2)
        s.type(line_keys(10))
        s.wait_for(MENU_TITLE)
        s.type("1")
        s.enter()
        self.assertEqual(s.wait_exit(30), 0)
        self.assertEqual(players(self.casino)[2]["recordNumber"], 0)
        self.assertEqual(players(self.casino)[1]["money"], 777)

    def test_saving_the_sysops_own_record_is_kept_at_the_end_of_the_visit(self):
        s = self.s
        s.type(CTRL_E)
        s.wait_for("Entrer le mot de passe: ")
        s.enter("secret")
        s.wait_for(EDITOR_TITLE)
        s.type(line_keys(3))
        s.wait_for("Entrer le nouveau credit: ")
        s.enter("123456")
        s.type(line_keys(9))
        self.message("Record du joueur sauvegarder!")
        s.type(line_keys(10))
        s.wait_for(MENU_TITLE)
        s.type("1")
        s.enter()
        self.assertEqual(s.wait_exit(30), 0)
        self.assertEqual(players(self.casino)[0]["money"], 123456)


class Settings(unittest.TestCase):
    def setUp(self):
        self.casino = returning_casino(mode=3)
        self.s = Session(self.casino, speed=20)
        self.s.wait_for("Entrez votre nom")
        self.s.enter("joueur")
        self.s.wait_for(MENU_TITLE, timeout=30)

    def tearDown(self):
        self.s.close()
        self.casino.remove()

    def leave(self):
        self.s.type("1")
        self.s.enter()
        self.assertEqual(self.s.wait_exit(30), 0)
        return players(self.casino)[0]

    def test_pause_factor_is_stored(self):
        s = self.s
        s.type("2" * 6)
        s.enter()
        s.wait_for("C H A N G E M E N T   D E   L A   P A U S E")
        self.assertEqual(s.text_at(18, 9, 43), "C H A N G E M E N T   D E   L A   P A U S E")
        self.assertEqual(s.text_at(18, 10, 43), "\u2550" * 43)
        self.assertEqual(s.text_at(28, 13, 20), "[\u2666]  Pause Facteur 2")
        s.type("1")
        s.enter()
        s.wait_for(MENU_TITLE)
        self.assertEqual(self.leave()["pauseIndex"], 4)

    def test_graphics_mode_change_redraws_every_screen(self):
        s = self.s
        s.type("2" * 7)
        s.enter()
        s.wait_for("C H A N G E M E N T   D U   G R A P H I Q U E")
        self.assertEqual(s.text_at(26, 15, 26), "[\u2666]  Graphique IBM Couleur")
        s.type("7")
        s.enter()  # Sans Graphique
        s.wait_for(MENU_TITLE)
        s.pump(0.3)
        self.assertEqual(s.row(0)[:79], "=" * 79)
        self.assertEqual(s.text_at(1, 21, 78), "-" * 78)
        self.assertEqual(s.text_at(22, 7, 35), "=" * 35)
        self.assertEqual(s.text_at(29, 15, 5), "[x]  ")
        # Back to line drawing: the rule comes back with it.
        s.enter()
        s.wait_for("C H A N G E M E N T   D U   G R A P H I Q U E")
        s.type("22")
        s.enter()  # Graphique IBM
        s.wait_for(MENU_TITLE)
        s.pump(0.3)
        self.assertEqual(s.row(0)[:2], "\u2554\u2550")
        self.assertEqual(s.text_at(1, 21, 78), "\u2500" * 78)
        self.assertEqual(self.leave()["graphicsMode"], 2)


if __name__ == "__main__":
    unittest.main()
