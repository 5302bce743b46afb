"""Standard error a pipe that nobody reads (BBS packages hand doors a pipe to their log, and
may stop reading it), already full when the visit starts: the report lines of the visit are
dropped rather than waited on, and the door ends on the caller's hang-up, SIGHUP or SIGTERM
as always, the visit saved. A wrong editor password is the report line here."""

import os
import signal
import sys
import unittest

from caller_lines import gap_casino
from harness import player_record, players, today_stamp
from socket_caller import SocketCaller, full_pipe

NAME = "SYSOP"  # the sysop name of the casino's MIRABET.CFG
MENU = b"S E L E C T I O N"
TIMES = []


class UnreadReport(unittest.TestCase):
    def run_visit(self, end):
        self.casino = gap_casino(NAME, player_record(1, NAME, "Sysop", today_stamp(), mode=3,
                                                     pause=0))
        r, w = full_pipe()
        caller = SocketCaller(self.casino, stderr=w)
        os.close(w)
        try:
            caller.until(MENU)
            caller.keys(b"\x05")
            caller.until(b"Entrer le mot de passe: ")
            caller.keys(b"faux\r")
            caller.until(b"****")
            caller.read_some(0.5)
            if end == "hang-up":
                caller.hang_up()
            else:
                os.kill(caller.proc.pid, end)
            code, took = caller.wait_exit(30)
            TIMES.append((end if end == "hang-up" else signal.Signals(end).name, took))
            self.assertEqual(code, 0)
            self.assertLess(took, 10)
            record = players(self.casino)[0]
            self.assertEqual((record["name"].rstrip(), record["lastPlayDate"]),
                             (NAME, today_stamp()))
            self.assertEqual(record["visitsToday"], 1)
            self.assertIn(b"-> Acces interdit a l'Editeur!\r\n", self.casino.read("MIRABET.ERR"))
        finally:
            caller.close()
            os.close(r)
            self.casino.remove()

    def test_the_door_ends_on_a_hang_up_or_a_signal(self):
        for end in ("hang-up", signal.SIGHUP, signal.SIGTERM):
            with self.subTest(end=end):
                self.run_visit(end)


def tearDownModule():
    for end, took in TIMES:
        print("stderr unread, %s: the door ended %.2f s after it" % (end, took), file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
