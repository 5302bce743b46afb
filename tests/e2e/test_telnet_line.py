"""A caller on a raw telnet socket, as Mystic and WWIV hand it over: Debian's telnet client
registers, plays High/Low with keep-alives in between and leaves; a byte 255 typed by the
caller; a line lost in the middle of a telnet command."""

import socket
import subprocess
import sys
import time
import unittest

from caller_lines import TelnetCall, door_env, gap_casino
from harness import MIRABET, SessionsTestCase, players

IAC, DO, WILL, NOP = b"\xff", b"\xfd", b"\xfb", b"\xf1"
WIN = "Felicitation, Vous gagner!"
LOSS = "Desolee, Vous perder."


def register(call, nickname_keys):
    """From the banner to the game menu in graphics mode 3; `nickname_keys` is a list of
    bytes to type or ("client", command) for the telnet client's own commands."""
    call.wait_for("pur commencer", timeout=30)
    call.enter()
    call.wait_for("Voulez vous jouer")
    call.enter()
    call.wait_for("Entrez votre Surnom")
    for keys in nickname_keys:
        if isinstance(keys, tuple):
            call.client_command(keys[1])
        else:
            call.type(keys)
    call.enter()
    call.wait_for("Entrez votre selection (1-4)")
    call.enter("4")
    call.wait_for("Entrez votre selection (1-3)")
    call.enter("3")
    call.wait_for("S E L E C T I O N", timeout=30)
    call.pump(0.3)


class TelnetClient(SessionsTestCase):
    def test_registers_plays_with_keep_alives_and_leaves(self):
        self.casino = gap_casino("MARIE CURIE")
        call = TelnetCall(self.casino, speed=20)
        self.sessions.append(call)
        # Keep-alives (IAC NOP) and "are you there" (IAC AYT) from the client in the middle
        # of the line input.
        register(call, [b"Ma", ("client", "send nop"), ("client", "send ayt"), b"rie"])
        # The door's frames reach the client's terminal as CP437.
        self.assertEqual(call.row(0)[:3], "\u2554\u2550\u2550")
        self.assertIn("C A S I N O", call.row(1))
        # Character at a time: one key moves the mark, without Enter and without the
        # client's own echo.
        self.assertEqual(call.text_at(30, 8, 1), "\u2666")
        call.type("2")
        call.pump(0.5)
        self.assertEqual(call.text_at(30, 9, 1), "\u2666")
        call.type("8")
        call.enter()
        call.wait_for("Mise Basse")
        call.client_command("send nop")
        call.type("7")
        call.enter()
        call.wait_for("Combien d'argent voulez-vous miser [")
        call.type("1")
        call.client_command("send nop")
        call.type("00")
        call.enter()
        call.client_command("send nop")
        call.enter()
        end = time.time() + 30
        while WIN not in call.text() and LOSS not in call.text():
            self.assertLess(time.time(), end, call.text())
            call.pump(0.1)
        won = WIN in call.text()
        call.pump(2)
        call.type("1")
        call.enter()
        call.wait_for("S E L E C T I O N", timeout=30)
        self.assertEqual(call.leave_casino(), 0)
        record = players(self.casino)[0]
        self.assertEqual(record["nickname"], "Marie")
        self.assertEqual(record["name"].rstrip(), "MARIE CURIE")
        self.assertEqual(record["money"], 10100 if won else 9900)



class TelnetClientByte255(SessionsTestCase):
    def test_a_typed_255_is_a_key_not_a_command(self):
        # The client sends the byte 255 as IAC IAC. The door takes it as one key (bit 7
        # cleared: DEL, the Backspace of most terminals), so it erases the "i"; taken as a
        # command it would have eaten the "e", taken raw it would have erased twice.
        self.casino = gap_casino("MARIE CURIE")
        call = TelnetCall(self.casino, speed=20)
        self.sessions.append(call)
        register(call, [b"Mari", b"\xff", b"e"])
        self.assertEqual(call.leave_casino(), 0)
        self.assertEqual(players(self.casino)[0]["nickname"], "Mare")


class TelnetClientMysticAuto(SessionsTestCase):
    def test_the_bbs_name_turns_telnet_on(self):
        # No setting at all: DOOR32.SYS names Mystic and hands over the caller's TCP socket
        # (its peer on this machine, where a bare socket would count as a decoded stream).
        self.casino = gap_casino("MARIE CURIE")
        checked = {}

        def prepare(fd):
            self.casino.write("BBS/DOOR32.SYS", "".join("%s\r\n" % v for v in (
                2, fd, 38400, "Mystic BBS v1.12 A48", 12, "Marie Curie", "MARIE CURIE", 50,
                45, 1, 1)))
            out = subprocess.run([MIRABET, "--check", "1", self.casino.file("BBS"), "DOOR32"],
                                 cwd=self.casino.path, stdin=subprocess.DEVNULL,
                                 capture_output=True, pass_fds=(fd,), env=door_env())
            checked["out"] = out.stdout.decode("latin-1")

        call = TelnetCall(self.casino, speed=20, args=["1", self.casino.file("BBS"), "DOOR32"],
                          settings={}, prepare=prepare)
        self.sessions.append(call)
        self.assertIn("Telnet: on (Mystic BBS v1.12 A48 hands over its telnet connection)",
                      checked["out"])
        self.assertIn("Character set: CP437", checked["out"])
        register(call, [b"Marie"])
        # The client went to character mode on the door's offer: one key moves the mark.
        call.type("2")
        call.pump(0.5)
        self.assertEqual(call.text_at(30, 9, 1), "\u2666")
        call.type("8")
        self.assertEqual(call.leave_casino(), 0)
        self.assertEqual(players(self.casino)[0]["nickname"], "Marie")


class RawTelnetSocket(SessionsTestCase):
    """The test is the caller's client, byte for byte."""

    def start(self):
        self.casino = gap_casino("MARIE CURIE")
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        self.client = socket.create_connection(listener.getsockname())
        conn, _ = listener.accept()
        listener.close()
        env = door_env(20, {"MIRABET_COM1": "fd:%d" % conn.fileno(), "MIRABET_TELNET": "on"})
        self.proc = subprocess.Popen([MIRABET, "1", self.casino.file("BBS"), "GAP"],
                                     cwd=self.casino.path, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     pass_fds=(conn.fileno(),), env=env,
                                     start_new_session=True)
        conn.close()
        self.got = b""

    def tearDown(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.client.close()
        super().tearDown()

    def until(self, data, timeout=30):
        self.client.settimeout(0.2)
        end = time.time() + timeout
        while data not in self.got:
            self.assertLess(time.time(), end, "%r not received: %r" % (data, self.got[-300:]))
            try:
                chunk = self.client.recv(65536)
            except socket.timeout:
                continue
            if not chunk:
                self.fail("line closed before %r" % data)
            self.got += chunk

    def send(self, data):
        for b in data:
            self.client.sendall(bytes([b]))
            time.sleep(0.03)

    def test_negotiation_then_a_line_lost_inside_a_command(self):
        self.start()
        self.until(IAC + WILL + b"\x01" + IAC + WILL + b"\x03")
        # The client agrees, and asks for its terminal type and window size to be used: the
        # door refuses those, once.
        self.send(IAC + DO + b"\x01" + IAC + DO + b"\x03" + IAC + WILL + b"\x18" + IAC + WILL +
                  b"\x1f")
        self.until(b"pur commencer")
        self.until(IAC + b"\xfe\x18" + IAC + b"\xfe\x1f")
        self.send(b"\r\n")
        self.until(b"Voulez vous jouer")
        self.send(b"\r\x00")
        self.until(b"Entrez votre Surnom")
        self.send(b"Ma" + IAC + NOP + b"rie" + IAC + b"\xfa\x18\x00xterm" + IAC + b"\xf0\r\n")
        self.until(b"(1-4)")
        self.send(b"4\r\n")
        self.until(b"(1-3)")
        self.send(b"3\r\n")
        self.until(b"S E L E C T I O N")
        self.assertEqual(self.got.count(IAC + WILL), 2)  # offered once, never answered again
        # The line drops in the middle of IAC DO: the visit ends as for any lost line.
        self.send(IAC + DO)
        self.client.shutdown(socket.SHUT_RDWR)
        self.assertEqual(self.proc.wait(30), 0)
        record = players(self.casino)[0]
        self.assertEqual(record["nickname"], "Marie")


class LongSubnegotiation(unittest.TestCase):
    """A client that opens a subnegotiation and sends a megabyte without its end: none of it
    is a key (the menu's "2" would move the marker and draw), and the keys after its
    IAC SE are."""

    def test_a_megabyte_without_its_end_is_never_taken_for_keys(self):
        import threading
        from harness import player_record, today_stamp
        from socket_caller import SocketCaller
        casino = gap_casino("MARIE CURIE", player_record(1, "MARIE CURIE", "Marie",
                                                         today_stamp(), mode=3, pause=0))
        caller = SocketCaller(casino, env={"MIRABET_TELNET": "on"})
        try:
            caller.until(b"S E L E C T I O N")
            caller.read_some(0.5)
            before = len(caller.got)
            flood = threading.Thread(
                target=caller.ours.sendall, args=(IAC + b"\xfa\x18" + b"2" * (1 << 20),))
            flood.start()
            end = time.time() + 60
            while flood.is_alive() and time.time() < end:
                caller.read_some(0.2)
            flood.join(1)
            self.assertFalse(flood.is_alive(), "the door stopped reading")
            caller.read_some(1)
            back = len(caller.got) - before
            print("1 MiB inside a subnegotiation: %d bytes sent back" % back, file=sys.stderr)
            self.assertLess(back, 1024)
            caller.ours.sendall(IAC + b"\xf0" + b"*")
            caller.until(b"S E L E C T I O N")
            caller.hang_up()
            self.assertEqual(caller.wait_exit(30)[0], 0)
        finally:
            caller.close()
            casino.remove()


class LineSettingRefused(SessionsTestCase):
    def test_a_value_the_door_does_not_take_is_told_not_guessed(self):
        self.casino = gap_casino("MARIE CURIE")
        for name, value, told in (("MIRABET_TELNET", "yes", 'not "on", "off" or "auto"'),
                                  ("MIRABET_CHARSET", "latin1", 'not "cp437" or "utf-8"')):
            ours, theirs = socket.socketpair()
            try:
                p = subprocess.run([MIRABET, "1", self.casino.file("BBS"), "GAP"],
                                   cwd=self.casino.path, stdin=theirs.fileno(),
                                   stdout=theirs.fileno(), stderr=subprocess.PIPE, timeout=30,
                                   env=door_env(None, {name: value}))
            finally:
                ours.close()
                theirs.close()
            self.assertEqual(p.returncode, 1)
            self.assertIn("%s=%s: %s" % (name, value, told), p.stderr.decode())
            self.assertIn(b"Erreur (245) - Peut pas trouver la ligne de l'appelant.",
                          self.casino.read("MIRABET.ERR"))
            self.assertEqual(self.casino.read("CSPLAYER.DAT"), b"")


if __name__ == "__main__":
    unittest.main()
