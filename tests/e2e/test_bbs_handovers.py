"""Each Linux BBS package's hand-over, as the setup guide (docs/bbs-setup.md) configures it:
the drop file as the package writes it, no NODES.BBS, the caller's line as the package gives
it, and its hang-up sequence. The caller registers, plays a hand of High/Low, and the visit
is saved when the BBS hangs up at the menu."""

import os
import signal
import subprocess
import time
import unittest

from handover import ENIGMA_HANGUP, SYNCHRONET_HANGUP, HandOver
from harness import CFG, MIRABET, Casino, info_record, players, today_stamp
from test_dropfiles import register

SYNCHRONET = "Synchronet BBS for Linux Version 3.20"


def door32(comm, handle, bbs, alias="Jeannot", security=50, left=45, emulation=1, node=1,
           eol="\n"):
    values = [comm, handle, 38400, bbs, 12, "Jean Tremblay", alias, security, left, emulation,
              node]
    return "".join("%s%s" % (v, eol) for v in values)


def door_sys():
    values = {1: "COM1:", 2: "38400", 3: "8", 4: "1", 5: "38400", 6: "Y", 7: "N", 8: "Y",
              9: "Y", 10: "Jean Tremblay", 15: "110", 18: "2700", 19: "45", 20: "GR"}
    return "".join(values.get(n, "") + "\r\n" for n in range(1, 53))


def new_casino():
    casino = Casino()
    casino.write("MIRABET.CFG", CFG)
    casino.write("CSINFO.DAT", info_record())
    return casino


class HandOverTest(unittest.TestCase):
    """One package's shape: subclasses set up `self.session` through `start`."""

    name = "Jeannot"

    def setUp(self):
        self.casino = new_casino()
        self.bbs = os.path.join(self.casino.path, "bbs")
        self.session = None

    def tearDown(self):
        if self.session:
            self.session.close()
        self.casino.remove()

    def drop(self, folder, name, text):
        """Writes a drop file into the BBS's folder (relative to the casino's temporary
        directory, beside which the BBS lives)."""
        self.casino.write(os.path.join("bbs", folder, name), text)
        return os.path.join(self.bbs, folder)

    def start(self, **kw):
        self.session = HandOver(self.casino, **kw)
        return self.session

    def register_and_play(self):
        s = self.session
        register(s)
        # High/Low: low, $100 on the first card.
        s.enter()
        s.wait_for("Mise Basse")
        s.type("7")
        s.enter()
        s.wait_for("Combien d'argent voulez-vous miser [")
        s.enter("100")
        s.enter()
        s.wait_for("Il vous reste : $", timeout=30)
        end = time.time() + 20
        while b"Felicitation" not in s.raw() and b"Desolee, Vous perder" not in s.raw():
            if time.time() > end:
                raise AssertionError("no result:\n" + s.text())
            s.pump(0.1)
        s.pump(1.5)
        s.type("1")
        s.enter()
        s.wait_for("S E L E C T I O N", timeout=30)
        s.pump(0.3)

    def assert_saved(self, exit_code=0):
        self.assertEqual(self.session.wait_exit(30), exit_code, self.session.stderr())
        found = [p for p in players(self.casino) if p["recordNumber"] > 0]
        self.assertEqual(len(found), 1)
        me = found[0]
        self.assertEqual(me["name"], self.name.ljust(31))
        self.assertEqual(me["nickname"], "Surnom")
        self.assertIn(me["money"], (9900, 10100))
        self.assertEqual(me["lastPlayDate"], today_stamp())
        self.assertIn(b"Surnom", self.casino.read("BULLET"))

    def assert_pty_restored(self):
        self.assertEqual(self.session.pty_mode(), (True, True))


class Synchronet(HandOverTest):
    def test_stdio_door_on_a_cooked_terminal(self):
        # XTRN_STDIO: a pty sized to the caller in cooked mode, DOOR32.SYS with LF, 0 / -1.
        folder = self.drop("node1", "DOOR32.SYS", door32(0, -1, SYNCHRONET, left=50))
        s = self.start(args=["1", folder, "DOOR32"], line="pty")  # made cooked, with echo
        self.register_and_play()
        self.assertEqual(s.pty_mode(), (False, False))  # raw while the caller plays
        self.assertEqual(s.signal_sequence(SYNCHRONET_HANGUP), 1)  # ends on the SIGHUP
        self.assert_saved()
        self.assert_pty_restored()

    def test_socket_door(self):
        # No XTRN_STDIO: a loopback TCP socket (telnet already decoded), stdin on /dev/null;
        # "Lowercase Filename" set.
        folder = self.drop("node2", "door32.sys", door32(2, 5, SYNCHRONET, node=2))
        self.start(args=["2", folder, "DOOR32"], line="socket", at_fd=5)
        self.register_and_play()
        self.session.drop_line()
        self.assertEqual(self.session.signal_sequence(SYNCHRONET_HANGUP), 1)
        self.assert_saved()


class Mystic(HandOverTest):
    def test_terminal_on_stdin_and_the_raw_socket_in_line_2(self):
        # The socket carries raw telnet (and would bypass SSH); the terminal is the caller.
        folder = self.drop("temp1", "door32.sys",
                           door32(2, 8, "Mystic BBS v1.12 A48", emulation=0, eol="\r\n"))
        s = self.start(args=["1", folder, "DOOR32"], line="socket", at_fd=8, pty_too=True)
        self.register_and_play()
        self.assertEqual(s.unused.raw, b"")  # nothing went to the socket
        s.drop_line()
        self.assert_saved()


class Enigma(HandOverTest):
    name = "jtremblay"

    def enigma_drop(self):
        folder = self.drop("drop/node1", "door32.sys",
                           door32(2, -1, "ENiGMA 1/2 v0.0.14-beta", alias="jtremblay",
                                  security=30, eol="\r\n"))
        self.drop("drop/node1", "DOOR.SYS", door_sys())
        return folder

    def test_io_stdio(self):
        # The menu's door block: cmd mirabet, args {node} {dropFileDir} DOOR32, cwd the
        # casino. A cooked pty with echo; ENiGMA turns LF into CR LF on its way out.
        folder = self.enigma_drop()
        self.start(args=["1", folder, "DOOR32"], line="pty", crlf_out=True)
        self.register_and_play()
        self.assertEqual(self.session.signal_sequence(ENIGMA_HANGUP), 1)
        self.assert_saved()
        self.assert_pty_restored()

    def test_io_socket(self):
        # io: socket: the door connects back to {srvPort}; the pty it also gets is thrown
        # away. The recipe sets the line with env(1) in the door block.
        folder = self.enigma_drop()
        argv = ["/usr/bin/env", "MIRABET_COM1=tcp:127.0.0.1:{port}", MIRABET, "1", folder,
                "DOOR32"]
        self.start(argv=argv, line="listen")
        self.register_and_play()
        self.assertEqual(self.session.signal_sequence(ENIGMA_HANGUP), 1)
        self.assert_saved()


class Wwiv(HandOverTest):
    def test_socket_in_line_2_with_comm_type_0_and_seconds(self):
        folder = self.drop("temp", "DOOR32.SYS",
                           door32(0, 6, "WWIV 5.7.2.3456", left=2700, eol="\r\n"))
        self.start(args=["1", folder, "DOOR32"], line="socket", at_fd=6)
        self.register_and_play()
        self.session.drop_line()
        self.assert_saved()


class Talisman(HandOverTest):
    def test_script_with_the_node_as_argument(self):
        # The door script gets the node; the drop files are in temp/<node>/; Stdio on.
        self.drop("temp/2", "DOOR32.SYS", door32(0, -1, "Talisman v0.51", node=2, eol="\r\n"))
        script = os.path.join(self.casino.path, "mirabet.sh")
        with open(script, "w") as f:
            f.write('#!/bin/sh\ncd "%s" && exec "%s" "$1" "%s/temp/$1" DOOR32\n' % (
                self.casino.path, MIRABET, self.bbs))
        os.chmod(script, 0o755)
        s = self.start(argv=[script, "2"], cwd="/", line="pty")
        self.register_and_play()
        s.drop_line()
        self.assert_saved()


class Vision3(HandOverTest):
    def test_socketpair_on_fd_3_with_door_socket_fd(self):
        folder = self.drop("node1", "DOOR32.SYS", door32(0, 0, "ViSiON/3 0.1.0"))
        self.start(args=["1", folder, "DOOR32"], line="socketpair", at_fd=3,
                   env={"DOOR_SOCKET_FD": "3"})
        self.register_and_play()
        self.session.drop_line()
        self.assert_saved()


class ClassicDropFile(HandOverTest):
    name = "Jean Tremblay"

    def test_door_sys_without_nodes_bbs(self):
        folder = self.drop("node1", "DOOR.SYS", door_sys())
        self.start(args=["1", folder, "GAP"], line="pty")
        self.register_and_play()
        self.assertEqual(self.session.signal_sequence([(signal.SIGHUP, 10)]), 1)
        self.assert_saved()
        self.assert_pty_restored()


class NoLine(HandOverTest):
    def test_a_socket_that_is_not_there_is_refused_with_the_reason(self):
        # A socket door set up with nothing behind descriptor 9 and /dev/null on stdin: the
        # door plays to nobody rather than guess, and says why.
        folder = self.drop("node1", "DOOR32.SYS", door32(2, 9, SYNCHRONET))
        before = self.casino.read("CSPLAYER.DAT")
        p = subprocess.run([MIRABET, "1", folder, "DOOR32"], cwd=self.casino.path,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, timeout=30,
                           env={k: v for k, v in os.environ.items()
                                if not k.startswith("MIRABET_")})
        self.assertEqual(p.returncode, 1)
        self.assertIn(b"Erreur (245) - Peut pas trouver la ligne de l'appelant.",
                      self.casino.read("MIRABET.ERR"))
        err = p.stderr.decode("latin-1")
        self.assertIn("standard input is /dev/null", err)
        self.assertIn("descriptor 9, which is not open", err)
        self.assertEqual(self.casino.read("CSPLAYER.DAT"), before)


if __name__ == "__main__":
    unittest.main()
