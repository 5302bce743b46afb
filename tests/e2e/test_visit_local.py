"""Whole visits in local play: the first start of a fresh casino with the registration, a
returning player's title screen, a broke player created again, the end of the visit with the
rank and the bulletin, and the maintenance mode."""

import os
import shutil
import time
import unittest

from harness import (CFG, Casino, Session, SessionsTestCase, info_record, player_record, players,
                     register, today_stamp)

DEMO_FILES = os.path.join(os.path.dirname(__file__), "..", "..", "demo-files")


def numbered(prefix, count):
    return "".join("%s %d\r\n" % (prefix, n) for n in range(1, count + 1))


def leave(s):
    s.wait_for("S E L E C T I O N")
    s.type("1")
    s.enter()


class Visit(SessionsTestCase):
    def start(self, args=(), **kw):
        kw.setdefault("speed", 20)
        s = Session(self.casino, args=args, **kw)
        self.sessions.append(s)
        return s

    def test_first_start_of_a_fresh_casino_to_the_bulletin(self):
        self.casino = Casino(files={"MIRABET.CFG": CFG, "MIRABET.NEW": numbered("Nouvelles", 25),
                                    "MIRABET.DOC": numbered("Documentation", 23)})
        s = self.start()
        s.wait_for("Compilation de vos informations, Un instant S.V.P....")
        for line in (b"Le Casino de Tolvane\r\n", b"Edition 1.30 - 11/30/89\r\n",
                     b"Le systeme supporte le ANSI/VT100\r\n"):
            self.assertIn(line, s.raw())
        s.wait_for("Entrez votre nom:")
        s.enter("Marie Tremblay")
        # The news stop after 21 lines; the prompt is erased with the answer.
        col, row = s.wait_for("Pressez [ENTER] pour continuer...")
        self.assertEqual(col, 22)
        self.assertIn("Nouvelles 21", s.row(row - 1))
        s.enter("ok")
        s.wait_for("Nouvelles 25")
        self.assertNotIn("Pressez [ENTER] pour continuer", s.text())
        register(s, nickname="Marie", mode="4", doc="1")
        col, row = s.wait_for("Documentation 21")
        col, row = s.wait_for("Pressez [ENTER] pour continuer...")
        self.assertEqual(col, 25)
        s.enter()
        s.wait_for("Document completer! Pressez [ENTER] pour continuer...")
        s.enter()
        s.wait_for("S E L E C T I O N")
        s.pump(0.3)
        self.assertEqual(s.row(24), "Casino de Tolvane" + " " * 51 + "Edition 1.30")
        leave(s)
        s.wait_for("Vous avez maintenant $10000.")
        self.assertEqual(s.text_at(5, 5, 28), "Vous avez maintenant $10000.")
        self.assertEqual(s.text_at(5, 7, 51), "Vous etes classer #1 dans le total des #1 Gamblers.")
        self.assertEqual(s.text_at(5, 8, 45), "Felicitation, vous etes dans les 10 premiers!")
        self.assertEqual(s.wait_exit(), 0)
        self.assertNotIn("Je retourne au", s.text())

        saved = players(self.casino)
        self.assertEqual(len(saved), 1)
        me = saved[0]
        self.assertEqual(me["recordNumber"], 1)
        self.assertEqual(me["name"], "MARIE TREMBLAY".ljust(31))
        self.assertEqual(me["nickname"], "Marie")
        self.assertEqual(me["graphicsMode"], 3)
        self.assertEqual(me["money"], 10000)
        self.assertEqual(me["brokeFlag"], 0)
        self.assertEqual(me["lastPlayDate"], today_stamp())
        self.assertEqual(me["visitsToday"], 1)
        self.assertEqual(self.casino.read("CSINFO.DAT"), info_record())
        bulletin = self.casino.read("BULLET")
        self.assertTrue(bulletin.startswith(
            b"\r\n\r\n          C A S I N O   d e   T O L V A N E\r\n"))
        self.assertIn(b"\r\n  Marie" + b" " * 31 + b"$    10000\r\n\r\n\r\n", bulletin)
        self.assertNotIn(b"Erreur", self.casino.read("MIRABET.ERR") if self.casino.exists(
            "MIRABET.ERR") else b"")

    def test_demo_casino_reaches_the_menu_and_saves(self):
        self.casino = Casino()
        for name in os.listdir(DEMO_FILES):
            shutil.copy(os.path.join(DEMO_FILES, name), self.casino.path)
        s = self.start()
        s.wait_for("Entrez votre nom:")
        s.enter("Sysop")
        s.wait_for("Bienvenue au Casino de Tolvane!")
        register(s, nickname="Le Patron", mode="3")
        s.wait_for("Acces a l'editeur accorder...")
        leave(s)
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(players(self.casino)[0]["nickname"], "Le Patron")
        self.assertIn(b"Le Patron", self.casino.read("BULLET"))

    def test_returning_player_sees_the_title_screen(self):
        self.casino = Casino(init=False, files={"MIRABET.CFG": CFG})
        self.casino.write("CSINFO.DAT", info_record())
        self.casino.write("CSPLAYER.DAT",
                          player_record(0, "CASINO 1.12") +
                          player_record(2, "JEAN ROY", "Jeannot", today_stamp(), mode=2,
                                        money=4321))
        self.casino.write("MIRABET.TTI", b"\xc9\xcd\xcd\xbb Le titre IBM\r\n")
        s = self.start()
        s.wait_for("Entrez votre nom:")
        s.enter("jean roy")
        s.wait_for("Le titre IBM")
        self.assertEqual(s.text_at(0, 0, 4), "\u2554\u2550\u2550\u2557")
        self.assertNotIn("Surnom", s.text())
        leave(s)
        s.wait_for("Vous avez maintenant $4321.")
        self.assertEqual(s.wait_exit(), 0)
        me = players(self.casino)[1]
        self.assertEqual(me["money"], 4321)
        self.assertEqual(me["visitsToday"], 1)

    def test_a_key_stops_the_title_pause_and_does_not_reach_the_menu(self):
        self.casino = Casino(init=False, files={"MIRABET.CFG": CFG})
        self.casino.write("CSINFO.DAT", info_record())
        self.casino.write("CSPLAYER.DAT", player_record(1, "JEAN ROY", "Jeannot", today_stamp(),
                                                        mode=0))
        self.casino.write("MIRABET.TTN", b"Le titre sans graphique\r\n")
        s = self.start(speed=None)  # the real 8 seconds
        s.wait_for("Entrez votre nom:", timeout=20)
        s.enter("JEAN ROY")
        s.wait_for("Le titre sans graphique")
        began = time.time()
        s.type("2")
        s.wait_for("S E L E C T I O N")
        self.assertLess(time.time() - began, 5)
        s.pump(0.5)
        self.assertEqual(s.text_at(30, 8, 1), "x")  # the mark did not move

    def test_broke_player_is_created_again(self):
        self.casino = Casino(init=False, files={"MIRABET.CFG": CFG})
        self.casino.write("CSINFO.DAT", info_record())
        self.casino.write("CSPLAYER.DAT",
                          player_record(1, "AUTRE", "Rival", today_stamp(), money=500) +
                          player_record(2, "JEAN ROY", "Jeannot", today_stamp(), money=0,
                                        broke=-1, pause=4))
        s = self.start()
        s.wait_for("Entrez votre nom:")
        s.enter("Jean Roy")
        s.wait_for("Notez, vous etes ...PATATES. Creation du nouveau joueur...")
        s.wait_for("Entrez votre Surnom :")
        s.enter("rival")  # another player's nickname
        s.wait_for("Votre Surnon est deja utilizer par un autre.")
        s.enter("jeannot")  # his own is still his
        s.wait_for("Entrez votre selection (1-4):")
        s.enter("1")
        s.wait_for("Entrez votre selection (1-3):")
        s.enter("3")
        leave(s)
        s.wait_for("Vous etes classer #1 dans le total des #2 Gamblers.")
        self.assertEqual(s.wait_exit(), 0)
        saved = players(self.casino)
        self.assertEqual(len(saved), 2)
        me = saved[1]
        self.assertEqual((me["recordNumber"], me["money"], me["brokeFlag"], me["pauseIndex"]),
                         (2, 10000, 0, 1))
        self.assertEqual((me["nickname"], me["graphicsMode"]), ("jeannot", 0))
        self.assertEqual(me["visitsToday"], 1)  # local play counts this visit only

    def test_player_without_money_leaves_broke(self):
        self.casino = Casino(init=False, files={"MIRABET.CFG": CFG})
        self.casino.write("CSINFO.DAT", info_record())
        self.casino.write("CSPLAYER.DAT",
                          player_record(1, "AUTRE", "Rival", today_stamp(), money=500) +
                          player_record(2, "JEAN ROY", "Jeannot", today_stamp(), money=0))
        s = self.start()
        s.wait_for("Entrez votre nom:")
        s.enter("jean roy")
        leave(s)
        s.wait_for("Vous avez fais ...PATATE!!!")
        self.assertEqual(s.text_at(5, 5, 27), "Vous avez fais ...PATATE!!!")
        self.assertEqual(s.wait_exit(), 0)
        self.assertNotIn("classer", s.text())
        self.assertNotIn("maintenant", s.text())
        self.assertEqual(players(self.casino)[1]["brokeFlag"], -1)
        bulletin = self.casino.read("BULLET")
        self.assertIn(b"Rival", bulletin)
        self.assertNotIn(b"Jeannot", bulletin)

    def test_no_to_play_writes_nothing(self):
        self.casino = Casino(files={"MIRABET.CFG": CFG})
        before = self.casino.read("CSPLAYER.DAT")
        s = self.start()
        s.wait_for("Entrez votre nom:")
        s.enter("Jean Roy")
        s.wait_for("pur commencer")
        s.enter()
        s.wait_for("Voulez vous jouer ([O]/N)?")
        s.enter("n merci")
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(self.casino.read("CSPLAYER.DAT"), before)
        self.assertFalse(self.casino.exists("BULLET"))

    def test_node_minus_one_asks_the_name(self):
        self.casino = Casino(files={"MIRABET.CFG": CFG})
        s = self.start(args=["-1"])
        s.wait_for("Entrez votre nom:")
        s.enter("Locale")
        register(s, nickname="Loc")
        leave(s)
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(players(self.casino)[0]["name"], "LOCALE".ljust(31))

    def test_maintenance_mode_twice_on_one_day(self):
        self.casino = Casino(init=False, files={"MIRABET.CFG": CFG})
        self.casino.write("CSINFO.DAT", b"Jan 15 1989\0")
        self.casino.write("CSPLAYER.DAT",
                          player_record(1, "ANCIEN", "Vieux", "Jan 02 1990") +
                          player_record(-3, "ABIME", "x", today_stamp()) +
                          player_record(3, "RECENT", "Neuf", today_stamp()))
        s = self.start(args=["MAINTENANCE"])
        s.wait_for("Compilation de vos informations, Un instant S.V.P....")
        self.assertEqual(s.wait_exit(), 0)
        self.assertEqual(self.casino.read("CSINFO.DAT"), info_record())
        saved = players(self.casino)
        self.assertEqual([p["recordNumber"] for p in saved], [0, 0, 3])
        self.assertEqual(self.casino.read("CSPLAYER.DAT")[136:272], b"\0" * 136)
        self.assertIn(b"Erreur (241) - Corruption du joueur #2.\r\n",
                      self.casino.read("MIRABET.ERR"))
        self.assertFalse(self.casino.exists("BULLET"))

        s = self.start(args=["maintenance"])
        s.wait_for("Vous devez installer votre touche [Num Lock]...")
        self.assertEqual(s.wait_exit(), 0)
        self.assertNotIn(b"Compilation", s.raw())


if __name__ == "__main__":
    unittest.main()
