"""A caller whose connection stays open but who reads nothing any more (a dead client that
never acknowledges), or reads only a trickle: once the caller has left the door's output
unread for 60 seconds (counted over the stretches of 5 s or more in which nothing was read,
since his last key) he counts as gone, every later write is dropped at once, the visit is
saved as for a hang-up and the node is free again; and no write waits past the caller's
time. Each case is timed from the caller's last read to the door's exit (printed)."""

import sys
import time
import unittest

from caller_lines import gap_casino
from harness import lines, player_record, players, today_stamp
from socket_caller import SocketCaller

NAME = "MARIE CURIE"
MENU = b"S E L E C T I O N"
TIMES = []  # (case, seconds from the caller's last read to the exit)


class StallCase:
    """A visit of a returning player on a socket pair; `stall` plays the caller's part once
    the menu is up and returns the moment of his last read."""

    small_buffers = True
    seconds_left = 7200

    def setUp(self):
        self.casino = gap_casino(NAME, player_record(1, NAME, "Marie", today_stamp(), mode=3,
                                                     pause=0))
        minutes = self.seconds_left // 60
        self.casino.write("BBS/DOOR.SYS", lines(52, {1: "COM1:", 2: "38400", 10: NAME,
                                                     15: "10", 18: str(self.seconds_left),
                                                     19: str(minutes), 20: "GR"}))
        self.caller = SocketCaller(self.casino, small_buffers=self.small_buffers)

    def tearDown(self):
        self.caller.close()
        self.casino.remove()

    def run_case(self, name, bound, money=(10000,)):
        c = self.caller
        c.until(MENU)
        c.read_some(0.5)
        last_read = self.stall(c)
        code = c.proc.wait(max(bound * 3, 150))
        took = time.monotonic() - last_read
        TIMES.append((name, took))
        self.assertEqual(code, 0, c.stderr())
        self.assertLess(took, bound)
        record = players(self.casino)[0]
        self.assertEqual((record["name"].rstrip(), record["lastPlayDate"], record["visitsToday"]),
                         (NAME, today_stamp(), 1))
        self.assertIn(record["money"], money)
        return took


class KeysTypedAhead(StallCase, unittest.TestCase):
    small_buffers = False  # a socket pair as it comes: the redraws fill its buffers first

    def stall(self, c):
        c.ours.sendall(b"*" * 300)
        return time.monotonic()

    def test_ends_a_minute_after_the_last_read(self):
        took = self.run_case("300 redraws typed ahead", 75)
        self.assertGreater(took, 55)


class StallInTheMiddleOfAScreen(StallCase, unittest.TestCase):
    def stall(self, c):
        c.keys(b"*")
        c.read_exactly(600)  # a part of the menu drawn again, then nothing
        return time.monotonic()

    def test_ends_a_minute_after_the_last_read(self):
        self.assertGreater(self.run_case("stalled within the menu's redraw", 75), 55)


class StallDuringTheRace(StallCase, unittest.TestCase):
    def stall(self, c):
        c.keys(b"22222\r")
        c.until(b"COURSE DE CHEVAUX")
        time.sleep(0.5)
        c.keys(b"\r")
        c.until(b"Combien d'argents voulez-vous miser")
        time.sleep(0.5)
        c.keys(b"100\r")  # the bet starts the race; from here on the caller reads nothing
        return time.monotonic()

    def test_ends_a_minute_after_the_last_read(self):
        took = self.run_case("stalled during the horse race", 75,
                             money=(9900, 10100, 10200, 10300, 10400))
        self.assertGreater(took, 55)


class StallDuringTheEndOfTheVisit(StallCase, unittest.TestCase):
    def stall(self, c):
        # Redraws that fill the line, then "Retourner au BBS": the end-of-visit screens wait
        # behind them, never read.
        c.ours.sendall(b"*" * 20 + b"1\r")
        return time.monotonic()

    def test_ends_within_a_minute_of_the_last_read(self):
        self.run_case("stalled at the end-of-visit screens", 75)


class TricklingReader(StallCase, unittest.TestCase):
    """300 redraws asked for, then 8 KiB read every 50 seconds."""

    def stall(self, c):
        c.ours.sendall(b"*" * 300)
        last = first = time.monotonic()
        while c.proc.poll() is None and last - first < 300:  # a door never cut: given up
            time.sleep(0.1)
            if time.monotonic() - last >= 50:
                c.read_exactly(8192, timeout=2)
                last = time.monotonic()
                self.reads += 1
        return last

    def test_is_cut_within_a_minute_and_a_half_of_trickling(self):
        self.reads = 0
        started = time.monotonic()
        self.run_case("trickle of 8 KiB every 50 s (after its last read)", 30)
        TIMES.append(("trickle of 8 KiB every 50 s (from its first stop)",
                      time.monotonic() - started))
        self.assertLess(time.monotonic() - started, 80)
        self.assertGreaterEqual(self.reads, 1)


class ReaderPastTheCallersTime(StallCase, unittest.TestCase):
    """A reader that takes 4 KiB every 3 seconds (no stretch of 5 s unread), with two
    minutes of BBS time: the writes that wait for him end with the caller's time."""

    seconds_left = 120

    def stall(self, c):
        self.started = time.monotonic()
        c.ours.sendall(b"*" * 300)
        last = time.monotonic()
        while c.proc.poll() is None and last - self.started < 300:
            time.sleep(0.1)
            if time.monotonic() - last >= 3:
                c.read_exactly(4096, timeout=1)
                last = time.monotonic()
        return last

    def test_ends_at_the_callers_time(self):
        self.run_case("a slow reader at the caller's time (after his last read)", 10)
        total = time.monotonic() - self.started
        TIMES.append(("a slow reader at the caller's time (from the menu)", total))
        self.assertLess(total, 140)


def tearDownModule():
    for name, took in TIMES:
        print("%s: the door ended %.1f s after the caller's last read" % (name, took)
              if "after" in name or "(" not in name else "%s: %.1f s" % (name, took),
              file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
