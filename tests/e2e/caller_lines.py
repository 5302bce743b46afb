"""Callers on the lines of today, each with the real program a caller uses:

- `TelnetCall`: Debian's `telnet` client in a pseudo-terminal connects to a loopback
  listener of the test; the accepted socket is handed to `mirabet` as an inherited
  descriptor (MIRABET_COM1=fd:<N>), the raw telnet stream a BBS such as Mystic hands over.
  `caller` is the client's terminal, as an ANSI-BBS terminal draws CP437.
- `TmuxCall`: `mirabet` on a stdio line that is a tmux pane, a UTF-8 terminal; the screen is
  read back with capture-pane.

Both run a GAP visit of node 1 (DOOR.SYS in the casino's BBS directory).
"""

import os
import shlex
import socket
import subprocess
import time

from harness import Casino, CFG, Session, _make_pty, _Side, faketime_env, info_record, lines

TELNET = "/usr/bin/telnet"
TMUX = "/usr/bin/tmux"


def door_sys(name):
    values = {1: "COM1:", 2: "38400", 10: name, 15: "10", 18: "7200", 19: "120", 20: "GR"}
    return lines(52, values)


def gap_casino(name, records=b""):
    """A casino with maintenance done today and a GAP BBS directory for `name`."""
    casino = Casino(init=False)
    casino.write("MIRABET.CFG", CFG)
    casino.write("CSINFO.DAT", info_record())
    casino.write("CSPLAYER.DAT", records)
    casino.write("BBS/NODES.BBS", "COM1\r\n")
    casino.write("BBS/DOOR.SYS", door_sys(name))
    return casino


def door_env(speed=None, env=None):
    e = dict(os.environ)
    e.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm"})
    for k in ("MIRABET_CONSOLE", "MIRABET_TELNET", "MIRABET_CHARSET", "MIRABET_COM1"):
        e.pop(k, None)
    if speed:
        e.update(faketime_env())
        e["FAKETIME"] = "+0 x%s" % speed
    e.update(env or {})
    return e


class TelnetCall(Session):
    """The door on the socket a loopback listener accepted from Debian's telnet client."""

    def __init__(self, casino, env=None, speed=None, client_args=("-8",), args=None,
                 settings=None, prepare=None):
        """`args`: the door's arguments (a GAP visit of node 1 by default); `settings`: the
        line's environment (MIRABET_COM1 on the socket and MIRABET_TELNET=on by default,
        each "{fd}" replaced by the socket's descriptor); `prepare(fd)` runs once the socket
        is accepted, before the door starts (to write a drop file that names it)."""
        from harness import MIRABET
        self.casino = casino
        self.remote = True
        self._sock = None
        self.screen_side = None
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        port = listener.getsockname()[1]
        master, slave = _make_pty()
        self.client = subprocess.Popen([TELNET] + list(client_args) + ["127.0.0.1", str(port)],
                                       stdin=slave, stdout=slave, stderr=slave,
                                       env=door_env(), start_new_session=True)
        os.close(slave)
        listener.settimeout(15)
        conn, _ = listener.accept()
        listener.close()
        self.conn = conn
        if settings is None:
            settings = {"MIRABET_COM1": "fd:{fd}", "MIRABET_TELNET": "on"}
        environment = door_env(speed, {k: v.replace("{fd}", str(conn.fileno()))
                                       for k, v in settings.items()})
        environment.update(env or {})
        if prepare:
            prepare(conn.fileno())
        if args is None:
            args = ["1", casino.file("BBS"), "GAP"]
        self.proc = subprocess.Popen([MIRABET] + list(args), cwd=casino.path,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, pass_fds=(conn.fileno(),),
                                     env=environment, start_new_session=True)
        conn.close()  # the door holds the connection now
        self.caller_side = _Side(master, cp437=True)
        self.line_fd = self.key_fd = master
        self.sides = [self.caller_side]

    def client_command(self, command):
        """The caller's client is given a command at its escape prompt (Ctrl-]), as a
        caller does for "send nop"; the session then goes on."""
        self.type(b"\x1d", pause=0.2)
        self.wait_raw(b"telnet>")
        self.type(command.encode() + b"\r", pause=0.02)
        self.pump(0.3)

    def close(self):
        super().close()
        if self.client.poll() is None:
            self.client.kill()
        self.client.wait()
        try:
            os.close(self.caller_side.fd)
        except OSError:
            pass


class TmuxCall:
    """`mirabet` in a tmux pane of 80 x 25, a UTF-8 terminal, as the caller's stdio line."""

    def __init__(self, casino, env=None, speed=None):
        from harness import MIRABET
        self.casino = casino
        self.socket = "mirabet-%d-%d" % (os.getpid(), int(time.time() * 1000) % 100000)
        # The door's settings (libfaketime included) go to the door alone, not to tmux.
        door = door_env(speed, env)
        exports = "".join("export %s=%s\n" % (k, shlex.quote(v)) for k, v in door.items()
                          if k.startswith(("MIRABET_", "FAKETIME", "LD_PRELOAD", "DONT_FAKE",
                                           "ASAN_", "UBSAN_")))
        self.exit_file = casino.file("exit.txt")
        script = casino.file("run.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n%s%s 1 '%s' GAP 2>'%s'\necho $? > '%s'\nsleep 30\n" % (
                exports, MIRABET, casino.file("BBS"), casino.file("stderr.txt"),
                self.exit_file))
        os.chmod(script, 0o755)
        subprocess.run(self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                                 "-c", casino.path, script), check=True, env=door_env())

    def tmux(self, *args):
        return [TMUX, "-u", "-L", self.socket] + list(args)

    def text(self):
        out = subprocess.run(self.tmux("capture-pane", "-p", "-N"), capture_output=True)
        if out.returncode != 0:
            raise AssertionError("tmux capture-pane failed (%s); the door said: %s" % (
                out.stderr.decode(errors="replace"), self.stderr()))
        return out.stdout.decode("utf-8", errors="replace")

    def stderr(self):
        try:
            return open(self.casino.file("stderr.txt"), errors="replace").read()
        except OSError:
            return ""

    def rows(self):
        return self.text().split("\n")

    def row(self, r):
        rows = self.rows()
        return rows[r] if r < len(rows) else ""

    def wait_for(self, text, timeout=20):
        end = time.time() + timeout
        while True:
            rows = self.rows()
            for r, line in enumerate(rows):
                c = line.find(text)
                if c >= 0:
                    return c, r
            if time.time() > end:
                raise AssertionError("%r not on screen after %ss:\n%s" % (text, timeout,
                                                                            "\n".join(rows)))
            time.sleep(0.1)

    def type(self, text):
        """Types `text` as the terminal sends it (UTF-8), a key at a time."""
        for ch in text:
            if ch == "\r":
                subprocess.run(self.tmux("send-keys", "Enter"), check=True)
            else:
                subprocess.run(self.tmux("send-keys", "-l", ch), check=True)
            time.sleep(0.05)

    def enter(self, text=""):
        self.type(text + "\r")

    def wait_exit(self, timeout=30):
        end = time.time() + timeout
        while not os.path.exists(self.exit_file) or not open(self.exit_file).read().strip():
            if time.time() > end:
                raise AssertionError("program still running after %ss:\n%s" % (timeout,
                                                                               self.text()))
            time.sleep(0.1)
        return int(open(self.exit_file).read())

    def close(self):
        subprocess.run(self.tmux("kill-server"), capture_output=True)
