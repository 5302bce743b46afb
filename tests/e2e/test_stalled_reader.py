"""A caller whose connection stays open but who reads nothing any more (a dead client that
never acknowledges), in the middle of the horse race: once the door's output has gone
nowhere for 60 seconds the caller counts as gone, the visit is saved as for a hang-up and
the node is free again."""

import os
import socket
import subprocess
import time
import unittest

from caller_lines import door_env, gap_casino
from harness import MIRABET, SessionsTestCase, player_record, players, today_stamp

NAME = "MARIE CURIE"


class StalledReader(SessionsTestCase):
    def test_freed_after_a_minute_with_the_visit_saved(self):
        self.casino = gap_casino(NAME, player_record(1, NAME, "Marie", today_stamp(), mode=3,
                                                     pause=0))
        ours, theirs = socket.socketpair()
        small = 4096
        theirs.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, small)
        ours.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, small)
        env = door_env(None, {"MIRABET_COM1": "fd:%d" % theirs.fileno()})
        proc = subprocess.Popen([MIRABET, "1", self.casino.file("BBS"), "GAP"],
                                cwd=self.casino.path, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                pass_fds=(theirs.fileno(),), env=env, start_new_session=True)
        theirs.close()
        got = bytearray()

        def until(text, timeout=30):
            end = time.time() + timeout
            ours.settimeout(0.2)
            while text not in got:
                self.assertLess(time.time(), end, "%r not received: %r" % (text, bytes(got[-300:])))
                try:
                    chunk = ours.recv(65536)
                except socket.timeout:
                    continue
                self.assertTrue(chunk, "line closed before %r" % text)
                got.extend(chunk)

        def keys(text):
            for b in text:
                ours.sendall(bytes([b]))
                time.sleep(0.05)

        try:
            until(b"S E L E C T I O N")
            keys(b"22222\r")
            until(b"COURSE DE CHEVAUX")
            time.sleep(0.5)
            keys(b"\r")
            until(b"Combien d'argents voulez-vous miser")
            time.sleep(0.5)
            # The bet starts the race; from here on the caller reads nothing.
            keys(b"100\r")
            started = time.time()
            code = proc.wait(150)
            took = time.time() - started
            print("stalled caller: the door ended %.1f s after the last read" % took)
            self.assertEqual(code, 0, proc.stderr.read())
            self.assertGreater(took, 55)
            self.assertLess(took, 120)
            record = players(self.casino)[0]
            self.assertEqual(record["name"].rstrip(), NAME)
            self.assertIn(record["money"], (9900, 10100, 10200, 10300, 10400))
        finally:
            if proc.poll() is None:
                proc.kill()
            proc.wait()
            proc.stderr.close()
            ours.close()


if __name__ == "__main__":
    unittest.main()
