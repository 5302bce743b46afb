"""Two real nodes on one set of data files: a writer holding the update mode shuts out the
other writers after their three attempts, readers are never blocked, and the casino
information is read again under the lock."""

import fcntl
import os
import subprocess
import sys
import threading
import unittest

import harness

NODE = os.path.join(harness.TOOLS, "casino_node")


class Node:
    """A second casino node (tests/tools/casino_node) driven one command at a time."""

    def __init__(self, casino, fast_clock=True):
        env = dict(os.environ)
        if fast_clock:
            env.update(harness.faketime_env())
            env["FAKETIME"] = "+0 x60"  # a shown message stays 3 seconds
        self.proc = subprocess.Popen([NODE], cwd=casino.path, env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def do(self, command):
        self.proc.stdin.write(command.encode("latin-1") + b"\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().decode("latin-1").rstrip("\n")

    def end(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
        return self.proc.wait(10)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            stream.close()


class CasinoNodes:
    """A casino of two players, and nodes working on its files."""

    def setUp(self):
        self.casino = harness.Casino()
        self.addCleanup(self.casino.remove)
        self.casino.write("MIRABET.CFG", harness.crlf("BBS\nDOC\nBULL\nSYSOP\npw\n"))
        self.casino.write("CSPLAYER.DAT", harness.player_record(1, "JEAN TREMBLAY", money=700)
                          + harness.player_record(2, "MARIE ROY", money=800))

    def node(self, fast_clock=True):
        n = Node(self.casino, fast_clock)
        self.addCleanup(n.kill)
        return n

    def log(self):
        return self.casino.read("MIRABET.ERR") if self.casino.exists("MIRABET.ERR") else b""


class LockingTest(CasinoNodes, unittest.TestCase):
    def test_a_writer_shuts_out_other_writers_but_not_readers(self):
        writer, other = self.node(), self.node()
        self.assertEqual(writer.do("open CSPLAYER.DAT 0 1 0"), "0")
        self.assertEqual(writer.do("switch 1 1 0"), "0")
        self.assertEqual(other.do("open CSPLAYER.DAT 0 1 0"), "0")
        self.assertEqual(other.do("seek 138"), "ok")
        self.assertEqual(other.do("read 5"), "MARIE")
        self.assertEqual(other.do("switch 1 1 0"), "-5")
        self.assertEqual(other.do("open CSPLAYER.DAT 3 1 1"), "-5")
        self.assertEqual(len(self.casino.read("CSPLAYER.DAT")), 272)  # nothing cut
        self.assertEqual(writer.do("seek 2"), "ok")
        self.assertEqual(writer.do("write JEANNE"), "6")
        self.assertEqual(writer.do("restore"), "0")
        self.assertEqual(other.do("open CSPLAYER.DAT 0 1 0"), "0")
        self.assertEqual(other.do("switch 1 1 0"), "0")
        self.assertEqual(other.do("seek 2"), "ok")
        self.assertEqual(other.do("read 6"), "JEANNE")

    def test_lock_casino_info_refuses_a_second_node_and_reads_again(self):
        first, second, third = self.node(), self.node(), self.node()
        for n in (first, second, third):
            self.assertEqual(n.do("files"), "0")
            self.assertEqual(n.do("info"), "Jan 15 1989")
        self.assertEqual(first.do("lock_info"), "0")
        # The second node's maintenance cannot take the file: a fatal error.
        self.assertEqual(second.do("lock_info"), "fatal")
        self.assertEqual(second.end(), 3)
        self.assertEqual(self.log(), b"Dec 22 2026   CASINO\r\n"
                         b"Erreur (116) - Peut pas acceder a l'information general. [MNT02]\r\n")
        self.assertEqual(first.do("write_info Dec 22 2026"), "0")
        self.assertEqual(self.casino.read("CSINFO.DAT"), b"Dec 22 2026\0")
        # The third node opened before the write; under the lock it sees the new date.
        self.assertEqual(third.do("info"), "Jan 15 1989")
        self.assertEqual(third.do("lock_info"), "0")
        self.assertEqual(third.do("info"), "Dec 22 2026")
        self.assertEqual(third.do("write_info Dec 22 2026"), "0")

    def test_the_end_of_a_visit_while_another_node_writes_saves_nothing(self):
        writer, visitor = self.node(), self.node()
        self.assertEqual(visitor.do("files"), "0")
        self.assertEqual(writer.do("open CSPLAYER.DAT 1 1 0"), "0")
        before = self.casino.read("CSPLAYER.DAT")
        # Not fatal (the visit goes on), but it says that nothing was saved.
        self.assertEqual(visitor.do("save 2 5000"), "1")
        self.assertEqual(self.casino.read("CSPLAYER.DAT"), before)
        self.assertEqual(self.log(), b"Dec 22 2026   " + b"MARIE ROY".ljust(31) + b"\r\n"
                         b"Erreur (111) - Peut pas acceder au fichier des joueurs. [CAS01]\r\n")
        self.assertEqual(writer.do("close"), "0")
        self.assertEqual(visitor.do("files"), "0")
        self.assertEqual(visitor.do("save 2 5000"), "0")
        self.assertEqual(harness.players(self.casino)[1]["money"], 5000)
        self.assertEqual(visitor.end(), 0)


class PosixLockHolder:
    """Another process holding a classic POSIX lock (fcntl F_SETLK) on a whole file, as an NFS
    or SMB server holds the writes of a node on another machine. A process of its own: a
    POSIX lock goes as soon as its process closes any descriptor of the file."""

    SCRIPT = ("import fcntl, sys\n"
              "f = open(sys.argv[1], 'r+b')\n"
              "for line in sys.stdin:\n"
              "    fcntl.lockf(f, fcntl.LOCK_EX if line.strip() == 'lock' else fcntl.LOCK_UN)\n"
              "    print('done', flush=True)\n")

    def __init__(self, path):
        self.proc = subprocess.Popen([sys.executable, "-c", self.SCRIPT, path],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def do(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().strip()

    def end(self):
        self.proc.stdin.close()
        self.proc.wait(10)
        self.proc.stdout.close()


class PosixLockTest(CasinoNodes, unittest.TestCase):
    """A POSIX lock on CSPLAYER.DAT counts as another node's write, and the casino's write
    counts for the POSIX lock's holder."""

    def holder(self):
        h = PosixLockHolder(os.path.join(self.casino.path, "CSPLAYER.DAT"))
        self.addCleanup(h.end)
        return h

    def test_a_posix_lock_shuts_out_the_casinos_writers_but_not_its_readers(self):
        other = self.holder()
        self.assertEqual(other.do("lock"), "done")
        node = self.node()
        self.assertEqual(node.do("open CSPLAYER.DAT 0 1 0"), "0")
        self.assertEqual(node.do("seek 138"), "ok")
        self.assertEqual(node.do("read 5"), "MARIE")
        self.assertEqual(node.do("switch 1 1 0"), "-5")
        self.assertEqual(node.do("open CSPLAYER.DAT 3 1 1"), "-5")
        self.assertEqual(len(self.casino.read("CSPLAYER.DAT")), 272)  # nothing cut
        self.assertEqual(other.do("unlock"), "done")
        self.assertEqual(node.do("open CSPLAYER.DAT 1 1 0"), "0")

    def test_the_save_waits_out_a_posix_lock_as_it_waits_out_another_node(self):
        visitor = self.node(fast_clock=False)  # the save's retries in real time
        self.assertEqual(visitor.do("files"), "0")
        before = self.casino.read("CSPLAYER.DAT")
        other = self.holder()
        self.assertEqual(other.do("lock"), "done")
        self.assertEqual(visitor.do("save 2 5000"), "1")  # held past the save's patience
        self.assertEqual(self.casino.read("CSPLAYER.DAT"), before)
        self.assertIn(b"Erreur (111) - Peut pas acceder au fichier des joueurs. [CAS01]",
                      self.log())
        # Held for a moment only: the save tries again and gets through.
        self.assertEqual(visitor.do("files"), "0")
        release = threading.Timer(0.3, other.do, ("unlock",))
        release.start()
        self.addCleanup(release.join)
        self.assertEqual(visitor.do("save 2 5000"), "0")
        self.assertEqual(harness.players(self.casino)[1]["money"], 5000)

    def test_the_casinos_write_shuts_out_a_posix_lock(self):
        writer = self.node()
        self.assertEqual(writer.do("open CSPLAYER.DAT 1 1 0"), "0")
        path = os.path.join(self.casino.path, "CSPLAYER.DAT")
        with open(path, "r+b") as f:
            with self.assertRaises(OSError):
                fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
            self.assertEqual(writer.do("close"), "0")
            fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)  # free again
            fcntl.lockf(f, fcntl.LOCK_UN)

if __name__ == "__main__":
    unittest.main()
