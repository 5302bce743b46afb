"""Damaged files and hostile arguments and answers: the program ends with its message or
plays on, and never crashes (no signal, no sanitizer report)."""

import os
import random
import struct
import unittest

from harness import (CFG, Casino, Session, crlf, info_record, lines, player_record, players,
                     today_stamp)


def door_sys(over=None):
    values = {1: "COM1:", 2: "38400", 6: "Y", 8: "Y", 10: "Jean Tremblay", 15: "110",
              18: "1800", 20: "GR"}
    values.update(over or {})
    return lines(52, values)


def junk(seed, size):
    """Bytes of every kind: NULs, escape sequences, bit 7 set, long lines, CR and LF mixes,
    no line end at the end."""
    rng = random.Random(seed)
    pieces = [b"\0\0\0", b"\x1b[2J", b"\x1b[999;999H", b"\xc9\xcd\xbb\xff\x80", b"\r", b"\n",
              b"\r\n", b"\n\r", b"A" * 600, b"%s%n%d", b"\x1b[", b"\x08" * 20]
    out = bytearray()
    while len(out) < size:
        out += rng.choice(pieces) if rng.random() < 0.3 else bytes([rng.randrange(256)])
    return bytes(out[:size])


class Hostile(unittest.TestCase):
    def setUp(self):
        self.sessions = []
        self.casinos = []

    def tearDown(self):
        for s in self.sessions:
            s.close()
        for c in self.casinos:
            c.remove()

    def casino(self, **kw):
        c = Casino(**kw)
        self.casinos.append(c)
        return c

    def start(self, casino, args=(), **kw):
        kw.setdefault("speed", 60)
        s = Session(casino, args=args, **kw)
        self.sessions.append(s)
        return s

    def ends_cleanly(self, s, codes=(0, 1), timeout=60):
        code = s.wait_exit(timeout)
        err = s.stderr()
        self.assertIn(code, codes, err)
        self.assertNotIn("Sanitizer", err)
        self.assertNotIn("runtime error", err)
        return code

    def returning(self, record, files=None):
        c = self.casino(init=False)
        c.write("CSINFO.DAT", info_record())
        c.write("CSPLAYER.DAT", record)
        c.write("MIRABET.CFG", CFG)
        for name, content in (files or {}).items():
            c.write(name, content)
        return c

    def high_low_and_leave(self, s, who=None):
        """Into High/Low, out by Sortie, back to the BBS."""
        s.wait_for("S E L E C T I O N", timeout=30, who=who)
        s.enter()
        s.wait_for("Mise Basse", timeout=30, who=who)
        s.type("1")
        s.enter()
        s.wait_for("S E L E C T I O N", timeout=30, who=who)
        s.type("1")
        s.enter()

    # Damaged player records ------------------------------------------------------------
    def test_returning_records_with_values_out_of_range(self):
        def raw(mode, pause, money, nickname=b"Joueur\0", name_end=b"\0"):
            record = bytearray(player_record(1, "JOUEUR", date=today_stamp(), mode=0,
                                             money=0, pause=0))
            struct.pack_into("<h", record, 88, mode)
            struct.pack_into("<i", record, 90, money)
            struct.pack_into("<h", record, 96, pause)
            record[34:34 + len(nickname)] = nickname
            record[33:34] = name_end
            return bytes(record)

        cases = [
            raw(9, 200, -5),
            raw(-1, -5, 2147483647, nickname=b"N" * 32, name_end=b"X"),
            raw(32767, 32767, -2147483648, nickname=b"\x1b[2J\xff" * 8),
        ]
        for record in cases:
            with self.subTest(record=record[86:100].hex()):
                c = self.returning(record)
                s = self.start(c)
                s.wait_for("Entrez votre nom", timeout=30)
                s.enter("joueur")
                self.high_low_and_leave(s)
                self.ends_cleanly(s, codes=(0,))
                self.assertEqual(players(c)[0]["recordNumber"], 1)

    def test_player_file_of_junk(self):
        c = self.returning(junk(1, 136 * 5 + 77))
        s = self.start(c)
        s.wait_for("Entrez votre nom", timeout=30)
        s.enter("joueur")
        # Whatever the records hold, the visit goes on or ends with a message.
        s.pump(3)
        s.kill()
        self.assertNotIn("Sanitizer", s.stderr())

    # Damaged casino files --------------------------------------------------------------
    def test_damaged_casino_files(self):
        cases = [
            ("CSINFO.DAT", b"Dec", "Erreur (109) - Peut pas lire le fichier d'information."),
            ("CSINFO.DAT", None, "Erreur (108) - Peut pas ouvrir le fichier d'information."),
            ("CSPLAYER.DAT", None, "Erreur (110) - Peut pas ouvrir le fichier des joueurs."),
        ]
        for name, content, message in cases:
            with self.subTest(name=name, content=content):
                c = self.casino(files={"MIRABET.CFG": CFG})
                if content is None:
                    os.remove(c.file(name))
                else:
                    c.write(name, content)
                s = self.start(c)
                self.ends_cleanly(s)
                self.assertIn(message.encode(), c.read("MIRABET.ERR"))

    def test_configuration_of_junk_still_plays(self):
        for seed, cfg in enumerate([junk(2, 3000), b"X" * 2000, b"\0" * 400, b"A\rB\rC\rD\rE",
                                    crlf("Test BBS\nMIRABET.DOC\n")]):
            with self.subTest(seed=seed):
                c = self.casino(files={"MIRABET.CFG": cfg})
                s = self.start(c)
                s.wait_for("Entrez votre nom", timeout=30)
                s.type("\x1b")  # a line event ends the visit without saving
                s.pump(0.5)
                s.kill()
                self.assertNotIn("Sanitizer", s.stderr())

    # Text files shown at start-up ------------------------------------------------------
    def test_text_files_of_junk(self):
        c = self.casino(files={"MIRABET.CFG": CFG, "MIRABET.NEW": junk(3, 9000),
                               "MIRABET.DOC": junk(4, 9000)})
        s = self.start(c)
        s.wait_for("Entrez votre nom", timeout=30)
        s.enter("Marie Tremblay")
        self.press_enter_until(s, b"Voulez vous jouer")
        s.enter()
        s.wait_raw(b"Entrez votre Surnom")
        s.enter("Marie")
        s.wait_raw(b"Entrez votre selection (1-4)")
        s.enter("4")
        s.wait_raw(b"Entrez votre selection (1-3)")
        s.enter("1")
        self.press_enter_until(s, b"S E L E C T I O N")
        s.pump(0.5)
        s.type("1")
        s.enter()
        self.ends_cleanly(s, codes=(0,))
        self.assertEqual(players(c)[0]["nickname"], "Marie")

    def test_title_file_of_junk(self):
        c = self.returning(player_record(1, "JOUEUR", nickname="Joueur", date=today_stamp(),
                                         mode=3, pause=0),
                           files={"MIRABET.TTC": junk(5, 20000)})
        s = self.start(c)
        s.wait_for("Entrez votre nom", timeout=30)
        s.enter("joueur")
        s.wait_raw(b"S E L E C T I O N", timeout=60)
        s.pump(0.5)
        s.type("1")
        s.enter()
        self.ends_cleanly(s, codes=(0,))

    def press_enter_until(self, s, marker, tries=60):
        for _ in range(tries):
            if marker in s.raw():
                return
            s.enter()
            s.pump(0.3)
        s.wait_raw(marker)

    # Arguments -------------------------------------------------------------------------
    def test_hostile_arguments(self):
        long_text = "D" * 5000
        cases = [
            (["99999", "BBS", "QBBS"], "Erreur (202) - Numero de la node invalide."),
            (["2147483648", "BBS", "QBBS"], "Erreur (202) - Numero de la node invalide."),
            (["-7", "BBS", "QBBS"], "Erreur (218) - Peut pas ouvrir DORINFOx.DEF"),
            (["1", long_text, "GAP"], "Erreur (201) - Peut pas ouvrir la node."),
            (["1", "BBS", long_text], "Erreur (234) - Sorte de BBS inconnue."),
            (["1", "BBS", "GAP\xff\x1b[2J"], "Erreur (234) - Sorte de BBS inconnue."),
            (["1" * 300, "BBS", "QBBS"], "Erreur (202) - Numero de la node invalide."),
        ]
        for args, message in cases:
            with self.subTest(args=[a[:20] for a in args]):
                c = self.casino(files={"MIRABET.CFG": CFG})
                c.write(os.path.join("BBS", "NODES.BBS"), "COM1\r\nCOM2\r\n")
                s = self.start(c, args=args, remote=True)
                self.assertEqual(self.ends_cleanly(s), 1)
                self.assertIn(message.encode(), c.read("MIRABET.ERR"))
                self.assertFalse(any(p["recordNumber"] > 0 for p in players(c)))

    # A caller on a line ----------------------------------------------------------------
    def remote_casino(self, door, extra=None):
        c = self.casino(files={"MIRABET.CFG": CFG})
        c.write(os.path.join("BBS", "NODES.BBS"), "COM1\r\n")
        c.write(os.path.join("BBS", "DOOR.SYS"), door)
        for name, content in (extra or {}).items():
            c.write(name, content)
        return c

    def test_hostile_answers_from_the_line(self):
        c = self.remote_casino(door_sys({10: "\xff\x1b[2J" + "Z" * 200}))
        s = self.start(c, args=["1", "BBS", "GAP"], remote=True)
        s.wait_raw(b"pur commencer", timeout=30)
        s.type(b"\xff\xfe\x1b[A\x1b[2J" + b"\xc9" * 150 + b"\r", pause=0.001)
        s.wait_raw(b"Voulez vous jouer")
        s.enter()
        s.wait_raw(b"Entrez votre Surnom")
        s.type(b"\x08" * 50 + b"N" * 120 + b"\r", pause=0.001)
        s.wait_raw(b"Votre Surnom est trop long.")
        s.type(b"\xe9t\xe9\x1b[1;1H\x00\x7f\r", pause=0.001)
        s.wait_raw(b"Entrez votre selection (1-4)")
        s.type(b"\xb4\x1b\r", pause=0.001)  # bit 7 taken off: "4"
        s.wait_raw(b"Entrez votre selection (1-3)")
        s.enter("99999999999999999999")
        s.enter("-3")
        s.enter("3")
        self.high_low_and_leave(s, who="caller")
        self.ends_cleanly(s, codes=(0,))
        self.assertEqual(players(c)[0]["name"], ("\xff\x1b[2J" + "Z" * 200)[:31])

    def test_all_the_time_there_is_and_a_short_time_table(self):
        # A drop file giving more time than 32 bits hold: the visit plays and leaves.
        c = self.remote_casino(door_sys({18: "99999999999999999999"}))
        c.write("CSINFO.DAT", info_record())
        c.write("CSPLAYER.DAT", player_record(1, "Jean Tremblay", nickname="Jean",
                                              date=today_stamp(), mode=3, pause=0))
        s = self.start(c, args=["1", "BBS", "GAP"], remote=True)
        self.high_low_and_leave(s, who="caller")
        self.ends_cleanly(s, codes=(0,))
        # A play-time table cut short stops the caller with its message.
        c.write("CASINO.TIM", b"\x01" * 100)
        s = self.start(c, args=["1", "BBS", "GAP"], remote=True)
        self.ends_cleanly(s)
        self.assertIn(b"Erreur (240) - Erreur de control du temps", c.read("MIRABET.ERR"))


if __name__ == "__main__":
    unittest.main()
