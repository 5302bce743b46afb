"""A caller on a line (stdio), handed over by the supervisor: NODES.BBS gives the port, an
empty directory argument takes TIMEOFF1.DOR and NAMES.DOR; the end hands back to
MONITOR1.EXE. The line closing at the menu or in a prompt, and the caller's time running
out, with and without midnight in between."""

import os
import struct
import time
import unittest

from harness import CFG, Casino, Session, info_record, player_record, players, today_stamp

NAME = "LOUIS CYR"
# The supervisor of the tests: it records how it was started.
MONITOR = b"#!/bin/sh\necho \"$*\" > MONITOR.ARGS\n"


def monitor_casino(time_end, returning=False, monitor=True, day=None):
    casino = Casino(files={"MIRABET.CFG": CFG, "NODES.BBS": "COM1\r\n"})
    casino.write("CSINFO.DAT", info_record(day))
    casino.write("TIMEOFF1.DOR", "%d\r\n1\r\n0\r\n0\r\n0\r\n2\r\n\r\nfin\r\n" % time_end)
    casino.write("NAMES.DOR", NAME.ljust(31).encode() + b"\0" + b"\0" * 32)
    if returning:
        casino.write("CSPLAYER.DAT", player_record(1, NAME, "Louis", day or today_stamp(),
                                                   money=5000))
    if monitor:
        casino.write("MONITOR1.EXE", MONITOR)
        os.chmod(casino.file("MONITOR1.EXE"), 0o755)
    return casino


def points_file(casino):
    """POINTS1.DOR under the name the casino gave it (DOS names ignore case)."""
    for name in os.listdir(casino.path):
        if name.upper() == "POINTS1.DOR":
            return name
    return None


def seconds_of_day(hour, minute, second=0):
    return hour * 3600 + minute * 60 + second


class Caller(unittest.TestCase):
    def setUp(self):
        self.session = None

    def tearDown(self):
        if self.session:
            self.session.close()
        self.casino.remove()

    def start(self, **kw):
        kw.setdefault("speed", 20)
        self.session = Session(self.casino, args=["1", "", ""], remote=True, **kw)
        return self.session

    def register_until(self, s, prompt):
        s.wait_for("pur commencer", timeout=30)
        s.enter()
        s.wait_for("Voulez vous jouer")
        s.enter()
        if prompt == "Entrez votre Surnom":
            return s.wait_for(prompt)
        s.wait_for("Entrez votre Surnom")
        s.enter("Louis")
        s.wait_for("Entrez votre selection (1-4)")
        s.enter("4")
        s.wait_for("Entrez votre selection (1-3)")
        s.enter("3")
        return s.wait_for(prompt, timeout=30)

    def test_visit_ends_with_the_supervisor(self):
        self.casino = monitor_casino(seconds_of_day(23, 59, 59))
        s = self.start()
        self.register_until(s, "S E L E C T I O N")
        s.pump(0.3)
        self.assertEqual(s.row(24, who="local"),
                         NAME.ljust(18)[:18] + " " * 11 + "Casino de Tolvane" + " " * 22 +
                         "Edition 1.30")
        s.type("1")
        s.enter()
        s.wait_for("Vous avez maintenant $10000.")
        s.wait_exit(30)
        self.assertEqual(self.casino.read("MONITOR.ARGS"), b"1\n")
        points = self.casino.read(points_file(self.casino)).split(b"\r\n")
        self.assertEqual(len(points), 3)
        self.assertTrue(points[0].isdigit())
        self.assertEqual(points[1:], [b"0", b""])
        self.assertNotIn("Je retourne au", s.text())  # the supervisor took over first
        me = players(self.casino)[0]
        self.assertEqual((me["name"], me["nickname"]), (NAME.ljust(31), "Louis"))

    def test_without_the_supervisor_program_the_caller_goes_back_to_the_bbs(self):
        self.casino = monitor_casino(seconds_of_day(23, 59, 59), returning=True, monitor=False)
        s = self.start()
        s.wait_for("S E L E C T I O N", timeout=30)
        s.type("1")
        s.enter()
        s.wait_for("Je retourne au Test BBS")
        self.assertEqual(s.text_at(5, 10, 23), "Je retourne au Test BBS")
        self.assertEqual(s.wait_exit(30), 0)
        self.assertIsNotNone(points_file(self.casino))

    def test_line_closed_at_the_menu_saves_the_player(self):
        self.casino = monitor_casino(seconds_of_day(23, 59, 59))
        s = self.start()
        self.register_until(s, "S E L E C T I O N")
        s.hang_up()
        s.wait_exit(30)
        me = players(self.casino)[0]
        self.assertEqual((me["recordNumber"], me["name"], me["money"]), (1, NAME.ljust(31), 10000))
        self.assertIn(b"Louis", self.casino.read("BULLET"))
        self.assertEqual(self.casino.read("MONITOR.ARGS"), b"1\n")

    def test_line_closed_in_a_registration_prompt_writes_nothing(self):
        self.casino = monitor_casino(seconds_of_day(23, 59, 59))
        before = self.casino.read("CSPLAYER.DAT")
        s = self.start()
        self.register_until(s, "Entrez votre Surnom")
        s.hang_up()
        s.wait_exit(30)
        self.assertEqual(self.casino.read("CSPLAYER.DAT"), before)
        self.assertFalse(self.casino.exists("BULLET"))
        self.assertEqual(self.casino.read("MONITOR.ARGS"), b"1\n")  # fatal_exit hands over too

    def test_missing_timeoff_file_is_shown_logged_and_ends_with_1(self):
        self.casino = monitor_casino(0, monitor=False)
        os.remove(self.casino.file("TIMEOFF1.DOR"))
        s = self.start()
        message = "Erreur (232) - Peut pas ouvrir le Moniteur TIMEOFFx.DOR."
        self.assertEqual(s.wait_exit(30), 1)
        self.assertIn(message.encode() + b"\r\n", s.raw(who="caller"))
        self.assertIn(message.encode() + b"\r\n", s.raw(who="local"))
        self.assertIn(message.encode() + b"\r\n", self.casino.read("MIRABET.ERR"))
        self.assertFalse(self.casino.exists("BULLET"))

    def check_caller_time(self, start, end):
        """The caller has seven minutes from `start`: the warning after two, the end after
        seven. One minute of the casino's clock is one second here."""
        self.casino = monitor_casino(end, returning=True, day="Dec 22 2026")
        began = time.time()
        s = self.start(speed=60, start=start)
        s.wait_for("S E L E C T I O N", timeout=30)
        # Both at (1, 22), with a bell.
        warned = self.wait_keeping_busy(
            s, b"\x1b[23;2HATTENTION - Il reste 5 minutes a la Partie!!!\x07")
        up = self.wait_keeping_busy(s, b"\x1b[23;2HDesolee - Il ne vous reste plus de temps!!!\x07")
        s.wait_exit(30)
        self.assertGreater(warned - began, 1.5)
        self.assertLess(warned - began, 3.5)
        self.assertGreater(up - began, 6.5)
        self.assertLess(up - began, 9.5)
        me = players(self.casino)[0]
        self.assertEqual(me["lastPlayDate"], "Dec 22 2026")  # the day it started on
        self.assertGreater(me["secondsToday"], 400)
        self.assertLess(me["secondsToday"], 500)
        self.assertEqual(me["money"], 5000)

    def test_warning_and_time_up_at_their_moments(self):
        self.check_caller_time("2026-12-22 12:00:00", seconds_of_day(12, 7))

    def test_warning_and_time_up_across_midnight(self):
        self.check_caller_time("2026-12-22 23:58:00", seconds_of_day(0, 5))

    @staticmethod
    def wait_keeping_busy(s, data):
        """Waits for `data` in what the caller received (the messages do not stay on the
        screen), pressing a key that changes nothing every second so that the caller does
        not count as idle. Returns the moment it came."""
        end = time.time() + 20
        while time.time() < end:
            s.type("8", pause=0)
            for _ in range(20):
                s.pump(0.05)
                if data in s.raw():
                    return time.time()
        raise AssertionError("%r did not come:\n%s" % (data, s.text()))

def play_time_table(visits_per_day, wait_minutes):
    """CASINO.TIM with one class from level 0 up (the supervisor's callers have level 0): an
    hour at any time of day, `visits_per_day` visits and `wait_minutes` between two."""
    table = bytearray(232)
    struct.pack_into("<8h", table, 8, 0, *([32767] * 7))
    struct.pack_into("<h", table, 40, visits_per_day)
    struct.pack_into("<h", table, 56, wait_minutes)
    struct.pack_into("<h", table, 76, 60)
    return bytes(table)


class PlayTimeTable(unittest.TestCase):
    """The day's visits and the wait between two visits, counted from what each visit saved."""

    REFUSED_WAIT = (b"Vous n'avez pas attendu sufisament entre chaque parties.\r\n"
                    b"Essayez encore plus tard.\r\n")
    REFUSED_DAY = b"Vous avez passer le delais de la partie.\r\nEssayez encore demain.\r\n"

    def setUp(self):
        self.casino = monitor_casino(seconds_of_day(23, 0), day="Dec 22 2026")
        # Three visits yesterday: today starts again from nothing.
        self.casino.write("CSPLAYER.DAT", player_record(1, NAME, "Louis", "Dec 21 2026",
                                                        seconds=3000, visits=3, money=5000))
        self.casino.write("CASINO.TIM", play_time_table(visits_per_day=2, wait_minutes=30))

    def tearDown(self):
        self.casino.remove()

    def visit(self, start, refused=None):
        s = Session(self.casino, args=["1", "", ""], remote=True, speed=20,
                    start="2026-12-22 " + start)
        try:
            if refused:
                self.assertEqual(s.wait_exit(30), 0)
                self.assertIn(refused, s.raw())
                self.assertNotIn(b"S E L E C T I O N", s.raw())
            else:
                s.wait_for("S E L E C T I O N", timeout=30)
                s.type("1")
                s.enter()
                self.assertEqual(s.wait_exit(30), 0)
        finally:
            s.close()
        return players(self.casino)[0]

    def test_visits_of_the_day_and_the_wait_between_them(self):
        first = self.visit("10:00:00")
        self.assertEqual((first["lastPlayDate"], first["visitsToday"]), ("Dec 22 2026", 1))
        self.assertLess(first["secondsToday"], 600)
        # Ten minutes later the thirty minutes of wait are not over; the refusal saves nothing.
        self.assertEqual(self.visit("10:10:00", refused=self.REFUSED_WAIT), first)
        second = self.visit("10:45:00")
        self.assertEqual(second["visitsToday"], 2)
        self.assertGreater(second["secondsToday"], first["secondsToday"])
        # Two visits a day: the third is sent back however long he waited.
        self.assertEqual(self.visit("12:00:00", refused=self.REFUSED_DAY), second)


if __name__ == "__main__":
    unittest.main()
