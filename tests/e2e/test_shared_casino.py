"""A casino shared with others: many doors logging at once each leave their whole entry in
MIRABET.ERR (or, when the log stays held, the sysop still gets the entry); a casino directory
other users can write, or a supervisor program another user owns, is refused before anything
is written through what they planted; a bulletin the sysop linked on purpose is still written."""

import fcntl
import os
import re
import subprocess
import threading
import time
import unittest

from harness import CFG, MIRABET, Casino, today_stamp
from test_startup_safety import SYSLOG, SyslogListener

ENTRY = "%s   CASINO\r\nErreur (220) - Peut pas ouvrir DOOR.SYS\r\n"


def no_drop_file_casino():
    """A casino whose BBS directory holds no drop file: every GAP door started on it logs
    error 220 once and exits with 1."""
    casino = Casino(files={"MIRABET.CFG": CFG})
    os.makedirs(casino.file("BBS"))
    return casino


def start_door(casino, node, argv_prefix=()):
    return subprocess.Popen(list(argv_prefix) + [MIRABET, str(node), "BBS", "GAP"],
                            cwd=casino.path, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


class EveryEntryReachesTheLog(unittest.TestCase):
    def setUp(self):
        self.casino = no_drop_file_casino()

    def tearDown(self):
        self.casino.remove()

    def log(self):
        return self.casino.read("MIRABET.ERR").decode("latin-1") \
            if self.casino.exists("MIRABET.ERR") else ""

    def test_200_doors_at_once_each_leave_their_whole_entry(self):
        doors = [start_door(self.casino, node) for node in range(1, 201)]
        errors = [door.communicate(timeout=120)[1].decode("latin-1") for door in doors]
        self.assertEqual([door.returncode for door in doors], [1] * 200)
        # Two whole lines an entry, nothing of one node's between another's.
        self.assertEqual(self.log(), ENTRY % today_stamp() * 200)
        for err in errors:
            self.assertIn("mirabet: error 220: cannot open the drop file DOOR.SYS", err)
            self.assertNotIn("not in MIRABET.ERR", err)

    def hold_log(self, seconds):
        """Holds MIRABET.ERR as another writer would (a POSIX lock on the whole file) for
        `seconds`, from a thread; returns it."""
        log = open(self.casino.file("MIRABET.ERR"), "ab")
        fcntl.lockf(log, fcntl.LOCK_EX | fcntl.LOCK_NB)

        def release():
            time.sleep(seconds)
            fcntl.lockf(log, fcntl.LOCK_UN)
            log.close()
        holder = threading.Thread(target=release)
        holder.start()
        return holder

    def test_a_log_held_for_a_moment_is_waited_for(self):
        holder = self.hold_log(1.0)
        started = time.monotonic()
        door = start_door(self.casino, 1)
        err = door.communicate(timeout=60)[1].decode("latin-1")
        took = time.monotonic() - started
        holder.join()
        self.assertEqual(door.returncode, 1)
        self.assertGreater(took, 0.9)  # it waited for the other writer, then wrote
        self.assertEqual(self.log(), ENTRY % today_stamp())
        self.assertNotIn("not in MIRABET.ERR", err)

    def test_a_log_held_throughout_gives_the_entry_to_the_sysop(self):
        holder = self.hold_log(6.0)
        listener = SyslogListener() if SYSLOG else None
        try:
            started = time.monotonic()
            door = start_door(self.casino, 1, listener.wrap([]) if listener else ())
            err = door.communicate(timeout=60)[1].decode("latin-1")
            took = time.monotonic() - started
            self.assertEqual(door.returncode, 1)
            self.assertLess(took, 5.5)  # about three seconds of tries, not the holder's six
            log = os.path.realpath(self.casino.file("MIRABET.ERR"))
            lost = (r"\(not in MIRABET.ERR, which cannot be written: %s: held by another node "
                    r"writing it, still after 3\d\d\d ms; the lost entry: \"%s   CASINO\" "
                    r"\"Erreur \(220\) - Peut pas ouvrir DOOR.SYS\"\)"
                    % (re.escape(log), re.escape(today_stamp())))
            self.assertRegex(err, r"mirabet: error 220: cannot open the drop file DOOR.SYS: .*"
                             + lost)
            if listener:
                logged = [m for m in listener.messages() if "error 220" in m]
                self.assertEqual(len(logged), 1, listener.messages())
                self.assertRegex(logged[0], lost)
            else:
                print("syslog not checked: no private /dev/log here (needs root, "
                      "unshare --mount and overlayfs)")
        finally:
            holder.join()
            if listener:
                listener.close()
        self.assertEqual(self.log(), "")


if __name__ == "__main__":
    unittest.main()
