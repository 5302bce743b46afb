"""Every way a BBS ends the door: SIGHUP, SIGTERM, SIGINT and SIGQUIT at the game menu, in
the sysop chat, at a registration prompt and during the end-of-visit save, each followed by
the record and the bulletin as they are on disk, with the time from the signal to the exit
(printed as a table). The bulletin never seen in part by a reader, and a chat in which the
caller types OSC, DCS and ESC c without any of them reaching the sysop's terminal."""

import os
import signal
import sys
import threading
import time
import unittest

from harness import Session, player_record, players, reach_menu, today_stamp
from test_sysop import ESC, F10, GREETING, MENU_TITLE, RETURNING, press, remote_casino

SIGNALS = (signal.SIGHUP, signal.SIGTERM, signal.SIGINT, signal.SIGQUIT)
NAME = "Jean Tremblay"
TIMES = []  # (place, signal, seconds from the signal to the exit)


def bulletin_lines(raw):
    """The bulletin's lines, the date of line 6 left out."""
    lines = raw.split(b"\r\n")
    return lines[:5] + lines[6:]


def expected_bulletin(*entries):
    head = [b"", b"", b"          C A S I N O   d e   T O L V A N E",
            b"              Les 10 Meilleurs Gamblers", b""]
    rest = [b"", b"       Surnom du joueur                  Effort",
            b" " + b"-" * 48]
    body = [b"  " + nick.ljust(36) + b"$%9d" % money for nick, money in entries]
    return head + rest + body + [b"", b"", b""]


def signal_to_exit(s, *signals):
    """Sends the signals, drains both screens until the program has ended: its exit code and
    the seconds from the first signal to the exit."""
    started = time.monotonic()
    for sig in signals:
        os.kill(s.proc.pid, sig)
    while s.proc.poll() is None and time.monotonic() - started < 20:
        s.pump(0.005)
    took = time.monotonic() - started
    return s.wait_exit(timeout=5), took


def end_by_signal(test, s, sig, place):
    code, took = signal_to_exit(s, sig)
    TIMES.append((place, signal.Signals(sig).name, took))
    test.assertEqual(code, 0, s.stderr())
    # Well under Synchronet's 5 seconds from SIGTERM to SIGKILL (the figure is reported).
    test.assertLess(took, 4.0, place)


class Signals(unittest.TestCase):
    def setUp(self):
        self.casino = remote_casino(name=NAME)
        self.s = None

    def tearDown(self):
        if self.s:
            self.s.close()
        self.casino.remove()

    def start(self, **kw):
        self.s = Session(self.casino, args=["1", "BBS", "GAP"], remote=True, **kw)
        return self.s

    def assert_saved(self):
        record = players(self.casino)[0]
        self.assertEqual(record["recordNumber"], 1)
        self.assertEqual(record["name"].strip().upper(), NAME.upper())
        self.assertEqual(record["nickname"], "Jean")
        self.assertEqual(record["lastPlayDate"], today_stamp())
        self.assertEqual(record["visitsToday"], 1)
        self.assertEqual(record["money"], 10000)
        self.assertEqual(record["brokeFlag"], 0)
        self.assertEqual(len(self.casino.read("CSPLAYER.DAT")), 136)
        self.assertEqual(bulletin_lines(self.casino.read("BULLET")),
                         expected_bulletin((b"Jean", 10000)))

    def test_each_signal_at_the_menu_saves_the_visit(self):
        for sig in SIGNALS:
            with self.subTest(signal=sig):
                self.casino.remove()
                self.casino = remote_casino(name=NAME)
                s = self.start()
                s.wait_for(MENU_TITLE)
                s.pump(0.3)
                end_by_signal(self, s, sig, "game menu")
                self.assert_saved()
                s.close()
                self.s = None

    def test_a_signal_in_a_game_saves_the_money_as_it_stood(self):
        s = self.start()
        s.wait_for(MENU_TITLE)
        s.type("222")  # Keno
        s.enter()
        s.wait_for("Il vous reste $10000")
        end_by_signal(self, s, signal.SIGTERM, "in a game (Keno)")
        self.assert_saved()

    def test_a_local_terminal_that_goes_away_ends_the_visit_and_saves(self):
        self.casino.remove()
        self.casino, s = reach_menu(mode=3)
        self.s = s
        started = time.monotonic()
        os.close(s.screen_side.fd)  # the terminal window is closed
        s.sides = []
        s.proc.wait(timeout=20)
        TIMES.append(("local play", "terminal closed", time.monotonic() - started))
        self.assertEqual(s.proc.returncode, 0)
        record = players(self.casino)[0]
        self.assertEqual((record["name"].strip(), record["visitsToday"], record["money"]),
                         ("JOUEUR", 1, 10000))
        self.assertIn(b"  Joueur" + b" " * 30 + b"$    10000\r\n", self.casino.read("BULLET"))

    def test_a_signal_in_the_sysop_chat_ends_it_and_saves(self):
        s = self.start()
        s.wait_for(MENU_TITLE)
        press(s, F10)
        s.wait_for(GREETING, who="local")
        s.type("allo")
        end_by_signal(self, s, signal.SIGTERM, "sysop chat")
        self.assert_saved()

    def test_a_signal_at_a_registration_prompt_saves_nothing(self):
        self.casino.write("CSPLAYER.DAT", b"")
        s = self.start()
        s.wait_for("pur commencer", timeout=30)
        s.enter()
        s.wait_for("Voulez vous jouer")
        s.enter()
        s.wait_for("Entrez votre Surnom")
        end_by_signal(self, s, signal.SIGINT, "registration prompt")
        self.assertEqual(self.casino.read("CSPLAYER.DAT"), b"")
        self.assertFalse(self.casino.exists("BULLET"))

    def test_a_second_signal_during_the_save_does_not_cut_it_short(self):
        s = self.start()
        s.wait_for(MENU_TITLE)
        s.pump(0.3)
        code, took = signal_to_exit(s, signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT)
        self.assertEqual(code, 0)
        TIMES.append(("menu, 2 during save", "SIGHUP+TERM+QUIT", took))
        self.assert_saved()


class FullCasino(unittest.TestCase):
    def test_a_new_caller_is_told_the_casino_is_full_and_nothing_is_written(self):
        casino = remote_casino(name=NAME)
        # 32,767 players, none of them the caller, all seen today: no slot is free.
        one = player_record(1, "X", nickname="x", date=today_stamp())
        full = b"".join(bytes([n & 0xFF, n >> 8]) + one[2:] for n in range(1, 32768))
        casino.write("CSPLAYER.DAT", full)
        s = Session(casino, args=["1", "BBS", "GAP"], remote=True)
        try:
            s.wait_for("le casino est plein", timeout=60)
            self.assertEqual(s.wait_exit(timeout=30), 1)  # a refusal, as the BBS is told
            self.assertEqual(casino.read("CSPLAYER.DAT"), full)
            self.assertIn(b"Erreur (260) - Le casino est plein: 32767 joueurs.",
                          casino.read("MIRABET.ERR"))
            self.assertFalse(casino.exists("BULLET"))
        finally:
            s.close()
            casino.remove()


class Bulletin(unittest.TestCase):
    def test_a_reader_sees_the_old_bulletin_or_the_new_one_never_a_part(self):
        casino = remote_casino(name=NAME)
        reads, partial = [0], []
        done = threading.Event()

        def reader():
            path = casino.file("BULLET")
            while not done.is_set():
                try:
                    with open(path, "rb") as f:
                        data = f.read()
                except FileNotFoundError:
                    continue
                reads[0] += 1
                if not (data.startswith(b"\r\n\r\n") and data.endswith(b"\r\n\r\n\r\n")):
                    partial.append(data)

        thread = threading.Thread(target=reader)
        thread.start()
        try:
            for _ in range(6):
                s = Session(casino, args=["1", "BBS", "GAP"], remote=True)
                try:
                    s.wait_for(MENU_TITLE)
                    os.kill(s.proc.pid, signal.SIGHUP)
                    self.assertEqual(s.wait_exit(timeout=20), 0)
                finally:
                    s.close()
        finally:
            done.set()
            thread.join()
            casino.remove()
        self.assertGreater(reads[0], 0)
        self.assertEqual(partial[:1], [])
        print("\nbulletin read %d times while six visits rewrote it, never in part" % reads[0],
              file=sys.stderr)


class ChatFromACaller(unittest.TestCase):
    def test_osc_dcs_and_reset_typed_by_the_caller_never_reach_the_sysops_terminal(self):
        casino = remote_casino(name=NAME)
        s = Session(casino, args=["1", "BBS", "GAP"], remote=True)
        try:
            s.wait_for(MENU_TITLE)
            s.wait_for(MENU_TITLE, who="local")
            press(s, F10)
            s.wait_for(GREETING, who="local")
            before = len(s.raw("local"))
            hostile = (b"\x1b]52;c;aGk=\x07" b"\x1b]0;pris\x1b\\" b"\x1bP+q544e\x1b\\" b"\x1bc"
                       b"\x1b[1;5r" b"\x1b[6n" b"fin")
            s.type(hostile)
            s.wait_raw(b"fin", who="local")
            press(s, ESC)
            s.wait_for(RETURNING, who="local")
            shown = s.raw("local")[before:]
            for sequence in (b"\x1b]", b"\x1bP", b"\x1bc", b"\x1b\\", b"\x1b[1;5r", b"\x1b[6n"):
                self.assertNotIn(sequence, shown)
            # Each byte shown as the PC drew it: ESC as an arrow, BEL as a dot.
            _, row = s.wait_for(GREETING, who="local")
            self.assertTrue(s.row(row + 1, who="local").startswith(
                "\u2190]52;c;aGk=\u2022\u2190]0;pris\u2190\\\u2190P+q544e\u2190\\\u2190c"),
                s.row(row + 1, who="local"))
            self.assertEqual(s.leave_casino(), 0)
        finally:
            s.close()
            casino.remove()


def tearDownModule():
    if TIMES:
        print("\n%-22s %-18s %s" % ("where", "signal", "signal to exit"), file=sys.stderr)
        for place, name, took in TIMES:
            print("%-22s %-18s %6.0f ms" % (place, name, took * 1000), file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
