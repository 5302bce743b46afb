"""The game menu as a local player sees it, in the four graphics modes; what it draws
again after a game, the editor and the time warning; a caller who takes upper case only."""

import os
import struct
import unittest

from harness import Session, player_record, reach_menu, returning_casino, today_stamp
from test_dropfiles import bbs_casino, door_sys, messages, time_table, users

ITEMS = ["[ ]  High/Low", "[ ]  Baccarat", "[ ]  Draw Poker", "[ ]  Keno", "[ ]  Blackjack",
         "[ ]  Cource de Chevaux", "[ ]  Pause des Messages", "[ ]  Changer le Graphique",
         "[ ]  Retourner au BBS"]
MARK = {0: "x", 1: "x", 2: "\u2666", 3: "\u2666"}
TITLE = "C A S I N O   de   T O L V A N E"
MENU_TITLE = "S E L E C T I O N   D E S   J E U X"
CLEAR = b"\x1b[2J"
# clear_play_area: rows 5 to 20 from column 0
PLAY_AREA = b"".join(b"\x1b[%d;1H\x1b[K" % (row + 1) for row in range(5, 21))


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
                 ("1", 16), ("7", 8), ("2", 9), ("4", 9), ("6", 9), ("9", 9), ("x", 9)]
        for key, row in steps:
            self.s.type(key)
            self.assertEqual(self.mark_row(), row, "after %r" % key)

    def test_redraw_keeps_the_mark(self):
        self.s.type("22")
        sent = back_at_menu(self.s, "*")
        self.assertIn(CLEAR, sent)  # the whole screen, header included, even in mode 0
        self.assertEqual(self.mark_row(), 10)

    def test_leaving_ends_the_visit(self):
        self.assertEqual(self.s.leave_casino(), 0)

    def test_space_chooses_like_enter(self):
        self.s.type("1 ")
        self.assertEqual(self.s.wait_exit(60), 0)


def mark_row(s, mark="x", who=None):
    s.pump(0.2)
    rows = [r for r in range(8, 17) if s.text_at(30, r, 1, who) == mark]
    assert len(rows) == 1, s.text(who)
    return rows[0]


def back_at_menu(s, keys):
    """Types `keys` (the way out of a game or the editor); the bytes sent from then until the
    menu stood again."""
    start = len(s.raw())
    s.type(keys)
    s.wait_raw(b"[ ]  Retourner au BBS", timeout=30)
    while b"[ ]  Retourner au BBS" not in s.raw()[start:]:
        s.pump(0.05)
    s.pump(0.3)
    return s.raw()[start:]


class RedrawAfterAGame(unittest.TestCase):
    """Modes 0 to 2 keep the header between games and clear rows 5 to 20 only; mode 3 and
    the horse race draw the whole screen again."""

    def visit(self, mode, item, way_out, expect_clear):
        casino, s = reach_menu(mode)
        try:
            s.type("2" * item)
            s.enter()
            s.pump(0.5)
            sent = back_at_menu(s, way_out)
            self.assertEqual(CLEAR in sent, expect_clear, sent)
            self.assertEqual(PLAY_AREA in sent, not expect_clear, sent)
            self.assertIn(TITLE, s.row(1))
            self.assertEqual(s.text_at(22, 6, 35), MENU_TITLE)
            self.assertEqual(mark_row(s, MARK[mode]), 8 + item)  # back on the item chosen
            if mode == 3:
                # The menu's header colour (the sysop's terminal shows CP437 in UTF-8).
                self.assertIn(b"\x1b[1;33m" + "\u2554".encode(), sent)
            self.assertEqual(s.leave_casino(), 0)
        finally:
            s.close()
            casino.remove()

    def test_high_low_in_mode_0_clears_the_play_area_only(self):
        self.visit(0, 0, "1\r", expect_clear=False)

    def test_keno_in_mode_2_clears_the_play_area_only(self):
        self.visit(2, 3, "1\r", expect_clear=False)

    def test_high_low_in_mode_3_draws_everything(self):
        self.visit(3, 0, "1\r", expect_clear=True)

    def test_horse_race_in_mode_0_draws_everything(self):
        self.visit(0, 5, "1\r", expect_clear=True)


class EditorFromTheMenu(unittest.TestCase):
    def test_the_mark_comes_back_to_the_item_of_ctrl_e(self):
        casino = returning_casino(name="SYSOP", mode=0)
        s = Session(casino, speed=20)
        try:
            s.wait_for("Entrez votre nom")
            s.enter("sysop")
            s.wait_for(MENU_TITLE, timeout=30)
            s.type("222")
            s.type("\x05")
            s.wait_for("Entrer le mot de passe: ")
            s.enter("secret")
            s.wait_for("S E L E C T I O N   D E   L ' E D I T E U R")
            s.type("7222")  # the editor's own moves
            sent = back_at_menu(s, "7" + "2" * 10 + "\r")
            self.assertNotIn(CLEAR, sent)
            self.assertIn(PLAY_AREA, sent)
            self.assertEqual(mark_row(s), 11)
            self.assertEqual(s.text_at(22, 6, 35), MENU_TITLE)
            self.assertEqual(s.leave_casino(), 0)
        finally:
            s.close()
            casino.remove()


class TimeWarningAtTheMenu(unittest.TestCase):
    def test_message_for_five_seconds_then_the_menu_as_it_was(self):
        # A GAP caller with 400 seconds: the warning comes 100 seconds into the visit.
        casino = bbs_casino({"DOOR.SYS": door_sys({18: "400"})})
        casino.write(os.path.join("CSPLAYER.DAT"), player_record(
            1, "Jean Tremblay", nickname="Jean", date=today_stamp(), mode=3))
        s = Session(casino, args=["1", "BBS", "GAP"], remote=True, speed=20)
        try:
            s.wait_for(MENU_TITLE, timeout=30)
            s.type("22")
            message = b"\x1b[23;2HATTENTION - Il reste 5 minutes a la Partie!!!\x07"
            s.wait_raw(message, timeout=30)
            after = len(s.raw())
            s.wait_raw(b"\x1b[23;2H\x1b[K\x1b[23;2H\x1b[K", timeout=30)
            s.pump(0.3)
            self.assertEqual(s.row(22).strip(), "")
            self.assertNotIn(CLEAR, s.raw()[after:])
            self.assertEqual(mark_row(s, MARK[3]), 10)
            self.assertIn(TITLE, s.row(1))
            for i, item in enumerate(ITEMS):
                self.assertEqual(s.text_at(33, 8 + i, len(item) - 4), item[4:])
            s.type("2")  # the keys work as before
            self.assertEqual(mark_row(s, MARK[3]), 11)
            # The sysop saw the message too, but the bell rang at the caller's end only.
            self.assertIn(message[:-1] + b"\x1b[23;2H", s.raw("local"))
            self.assertNotIn(b"\x07", s.raw("local"))
            self.assertEqual(s.leave_casino(), 0)
        finally:
            s.close()
            casino.remove()


class UpperCaseCaller(unittest.TestCase):
    def test_letters_in_capitals_on_both_screens_and_nuls_on_the_line_only(self):
        # An RBBS user whose options ask for capitals (8) and NULs after line feeds (4).
        record = bytearray(users("LOUIS RIEL", 20))
        struct.pack_into("<h", record, 56, 8 | 4)
        casino = bbs_casino({"MESSAGES": messages("LOUIS RIEL"), "USERS": bytes(record),
                             "PASSWRDS": "PW,20,60\r\n"})
        casino.write("CASINO.TIM", time_table(20))
        casino.write("CSPLAYER.DAT", player_record(1, "LOUIS RIEL", nickname="Louis",
                                                   date=today_stamp(), mode=3))
        s = Session(casino, args=["1", "BBS", "RBBS15"], remote=True, speed=20)
        try:
            s.wait_for(MENU_TITLE, timeout=30)
            s.pump(0.3)
            for who in ("caller", "local"):
                self.assertEqual(s.text_at(34, 8, 8, who), "HIGH/LOW", s.text(who))
                self.assertEqual(s.text_at(34, 13, 17, who), "COURCE DE CHEVAUX")
                self.assertIn("C A S I N O   DE   T O L V A N E", s.row(1, who))
            self.assertIn(b"\n" + b"\0" * 8, s.raw("caller"))
            self.assertNotIn(b"\0", s.raw("local"))
            self.assertNotIn(b"High/Low", s.raw("caller") + s.raw("local"))
            self.assertEqual(s.leave_casino(), 0)
        finally:
            s.close()
            casino.remove()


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
