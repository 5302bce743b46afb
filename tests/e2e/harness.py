"""Runs the built programs as a caller and a sysop would, and reads their screens.

A Casino is a temporary casino directory. A Session starts `mirabet` (or any program) in it:

- local play: the program's terminal is a pseudo-terminal; `screen` is the sysop's screen.
- a remote caller (`remote=True`): the caller's line is the program's standard input and
  output (MIRABET_COM<n>=stdio, the default), drawn on `caller` as an ANSI-BBS terminal draws
  CP437; the sysop's console is a second pseudo-terminal named by MIRABET_CONSOLE, drawn on
  `screen` (`console=False` leaves it out).

`preexec` runs in the child before the program (a resource limit, ...).

Screens are pyte screens of 80 x 25; positions are (column, row) from 0. Long pauses are made
short with libfaketime (`speed=60`, optionally with `start="2026-12-22 23:59:00"`).
"""

import atexit
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
import unittest

import pyte

BUILD = os.environ.get("MIRA_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
MIRABET = os.path.join(BUILD, "mirabet")
MIRAINIT = os.path.join(BUILD, "mirainit")
TOOLS = os.path.join(BUILD, "tests")
COLS, ROWS = 80, 25


def crlf(text):
    """Text with DOS line ends, as the casino's text files are stored."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


# The configuration of the test BBS: its name, the documentation and bulletin files, the
# sysop and the editor's password.
CFG = crlf("Test BBS\nMIRABET.DOC\nBULLET\nSYSOP\nsecret\n")


def lines(count, values, eol="\r\n"):
    """A drop file of `count` lines: line n is values[n] or, when not given, "line n"."""
    return "".join(values.get(n, "line %d" % n) + eol for n in range(1, count + 1))


class Casino:
    """A temporary casino directory, with fresh data files from mirainit unless told not to."""

    def __init__(self, init=True, files=None):
        self.path = tempfile.mkdtemp(prefix="mirabet-test-")
        if init:
            subprocess.run([MIRAINIT], cwd=self.path, check=True, stdout=subprocess.DEVNULL,
                           env=dict(os.environ, FAKETIME="+0 x100", **faketime_env()))
        for name, content in (files or {}).items():
            self.write(name, content)

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, content):
        if isinstance(content, str):
            content = content.encode("latin-1")
        os.makedirs(os.path.dirname(self.file(name)) or self.path, exist_ok=True)
        with open(self.file(name), "wb") as f:
            f.write(content)

    def read(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.file(name))

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


# The door as a BBS's user who is not the owner of the casino (run as root, a test takes the
# rights of "nobody").
AS_ROOT = os.geteuid() == 0
# libfaketime names a semaphore and a shared-memory file in /dev/shm after the process number
# of the first program it is loaded into, and never removes them. A program of another user
# whose process number is that of a file left there by one of root's programs cannot open or
# replace it, and exits before it starts. Programs run as another user therefore get a
# /dev/shm of their own, empty, in a mount namespace of their own (root only, as is taking
# another user's rights).
PRIVATE_SHM = ["unshare", "-m", "--propagation", "private", "sh", "-e", "-c",
               'mount -t tmpfs -o mode=1777 mirabet-shm /dev/shm; exec "$@"', "sh"]
AS_OTHER_USER = PRIVATE_SHM + ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]

_reachable = {}


def reachable_program(path):
    """A copy of the built program `path` that any user can run: the clone may sit in a
    directory only its owner can enter (chmod 700, as root's home is), where "nobody" cannot
    reach the build. The copy lives in a temporary folder of mode 755, removed at exit."""
    if path not in _reachable:
        where = tempfile.mkdtemp(prefix="mirabet-bin-")
        os.chmod(where, 0o755)
        copy = os.path.join(where, os.path.basename(path))
        shutil.copy2(path, copy)
        os.chmod(copy, 0o755)
        atexit.register(shutil.rmtree, where, True)
        _reachable[path] = copy
    return _reachable[path]


def faketime_env():
    """Environment that loads libfaketime without the faketime wrapper (FAKETIME is set by the
    caller)."""
    for lib in ("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1"):
        if os.path.exists(lib):
            # Under AddressSanitizer the preloaded library comes before its runtime.
            asan = os.environ.get("ASAN_OPTIONS", "")
            asan = (asan + ":" if asan else "") + "verify_asan_link_order=0"
            return {"LD_PRELOAD": lib, "DONT_FAKE_MONOTONIC": "1", "ASAN_OPTIONS": asan}
    raise RuntimeError("libfaketime is not installed (Debian package faketime)")


class AnsiBbsScreen(pyte.Screen):
    """An ANSI-BBS terminal: erasing the display also homes the cursor."""

    def erase_in_display(self, how=0, *args, **kwargs):
        super().erase_in_display(how, *args, **kwargs)
        if how == 2:
            self.cursor_position()


def _make_pty():
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    return master, slave


class _Side:
    """One screen fed from one descriptor."""

    def __init__(self, fd, cp437):
        self.fd = fd
        self.screen = AnsiBbsScreen(COLS, ROWS) if cp437 else pyte.Screen(COLS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        if cp437:
            self.stream.feed(b"\x1b%@\x1b(U")  # UTF-8 off, CP437 glyphs
        self.raw = bytearray()
        self.closed = False

    def pump(self, timeout):
        if self.closed:
            return False
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return False
        self.raw += data
        self.stream.feed(data)
        return True

    def row(self, r):
        return "".join(self.screen.buffer[r][c].data for c in range(COLS))

    def text(self):
        return "\n".join(self.row(r) for r in range(ROWS))


class Session:
    def __init__(self, casino, args=(), remote=False, console=True, speed=None, start=None,
                 env=None, program=None, com=1, preexec=None):
        self.casino = casino
        self.remote = remote
        environment = dict(os.environ)
        environment.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm"})
        environment.pop("MIRABET_CONSOLE", None)
        if speed or start:
            spec = ("@" + start if start else "+0") + (" x%s" % speed if speed else "")
            environment.update(faketime_env())
            environment["FAKETIME"] = spec
        environment.update(env or {})
        argv = [program or MIRABET] + list(args)
        self.sides = []
        self.screen_side = None
        self.caller_side = None
        if not remote:
            master, slave = _make_pty()
            self.proc = subprocess.Popen(argv, cwd=casino.path, stdin=slave, stdout=slave,
                                         stderr=subprocess.PIPE, env=environment,
                                         start_new_session=True, preexec_fn=preexec)
            os.close(slave)
            self.screen_side = _Side(master, cp437=False)
            self.key_fd = master
            self.sides = [self.screen_side]
        else:
            environment.setdefault("MIRABET_COM%d" % com, "stdio")
            if console:
                cmaster, cslave = _make_pty()
                environment["MIRABET_CONSOLE"] = os.ttyname(cslave)
            # The caller's line: a socket pair gives one descriptor for both directions.
            import socket
            ours, theirs = socket.socketpair()
            self._sock = ours
            self.proc = subprocess.Popen(argv, cwd=casino.path, stdin=theirs.fileno(),
                                         stdout=theirs.fileno(), stderr=subprocess.PIPE,
                                         env=environment, start_new_session=True,
                                         preexec_fn=preexec)
            theirs.close()
            self.caller_side = _Side(ours.fileno(), cp437=True)
            self.line_fd = ours.fileno()
            self.sides = [self.caller_side]
            if console:
                self._console_slave = cslave
                self.screen_side = _Side(cmaster, cp437=False)
                self.key_fd = cmaster
                self.sides.append(self.screen_side)

    # Screens -----------------------------------------------------------------------------
    @property
    def screen(self):
        """The sysop's local screen (pyte)."""
        return self.screen_side.screen

    @property
    def caller(self):
        """The remote caller's screen (pyte)."""
        return self.caller_side.screen

    def _side(self, who):
        if who == "caller":
            return self.caller_side
        if who == "local":
            return self.screen_side
        return self.caller_side if self.remote else self.screen_side

    def row(self, r, who=None):
        return self._side(who).row(r)

    def text_at(self, col, row, length, who=None):
        return self.row(row, who)[col:col + length]

    def cell(self, col, row, who=None):
        return self._side(who).screen.buffer[row][col]

    def text(self, who=None):
        return self._side(who).text()

    def raw(self, who=None):
        return bytes(self._side(who).raw)

    def pump(self, seconds=0.1):
        end = time.time() + seconds
        while True:
            left = end - time.time()
            got = False
            for side in self.sides:
                got = side.pump(max(0, min(left, 0.02))) or got
            if left <= 0 and not got:
                return

    def wait_for(self, text, timeout=15, who=None):
        """Pumps output until `text` is on the screen; returns its (column, row)."""
        side = self._side(who)
        end = time.time() + timeout
        while True:
            for r in range(ROWS):
                c = side.row(r).find(text)
                if c >= 0:
                    return c, r
            if time.time() > end:
                raise AssertionError("%r not on screen after %ss:\n%s" % (text, timeout,
                                                                            side.text()))
            for s in self.sides:
                s.pump(0.02)
            if self.proc.poll() is not None and all(s.closed or not s.pump(0.05)
                                                   for s in self.sides):
                for r in range(ROWS):
                    if text in side.row(r):
                        return side.row(r).find(text), r
                raise AssertionError("program ended (%s) before %r showed:\n%s\nstderr: %s" % (
                    self.proc.returncode, text, side.text(), self.stderr()))

    def wait_raw(self, data, timeout=15, who=None):
        side = self._side(who)
        end = time.time() + timeout
        while data not in side.raw:
            if time.time() > end:
                raise AssertionError("%r not received; got tail %r" % (data, bytes(side.raw[-300:])))
            self.pump(0.05)

    # Keys --------------------------------------------------------------------------------
    def type(self, text, local=None, pause=0.05):
        """Types `text`: on the line for a remote session, at the console otherwise (or
        local=True for the sysop's keyboard in a remote session)."""
        data = text.encode("latin-1") if isinstance(text, str) else text
        fd = self.key_fd if (local or not self.remote) else self.line_fd
        for b in data:
            os.write(fd, bytes([b]))
            self.pump(pause)

    def enter(self, text="", **kw):
        self.type(text + "\r", **kw)

    def leave_casino(self, timeout=60):
        """At the game menu: "Retourner au BBS", then the program's exit code."""
        self.type("1")
        self.enter()
        return self.wait_exit(timeout)

    def hang_up(self):
        """The caller hangs up: the line closes."""
        import socket
        self._sock.shutdown(socket.SHUT_RDWR)

    # End ---------------------------------------------------------------------------------
    def wait_exit(self, timeout=30):
        end = time.time() + timeout
        while self.proc.poll() is None:
            if time.time() > end:
                self.kill()
                raise AssertionError("program still running after %ss:\n%s" % (timeout, self.text()))
            self.pump(0.05)
        self.pump(0.2)
        return self.proc.returncode

    def stderr(self):
        """Standard error of the ended program (read once, then kept); "" while it runs."""
        if self.proc.poll() is None:
            return ""
        if getattr(self, "_stderr", None) is None:
            try:
                self._stderr = self.proc.stderr.read().decode("latin-1", "replace")
            except Exception:
                self._stderr = ""
        return self._stderr

    def kill(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except OSError:
                pass
            self.proc.wait()

    def close(self):
        self.kill()
        for side in self.sides:
            if side is self.caller_side:
                continue  # the socket object owns its descriptor
            try:
                os.close(side.fd)
            except OSError:
                pass
        if getattr(self, "_sock", None) is not None:
            self._sock.close()
            self._sock = None
        if self.proc.stderr is not None:
            self.proc.stderr.close()
        if getattr(self, "_console_slave", None) is not None:
            try:
                os.close(self._console_slave)
            except OSError:
                pass
            self._console_slave = None
        self.sides = []


def register(s, nickname="", mode="4", doc="3"):
    """A new player's registration, from "pur commencer" to the documentation's choice."""
    s.wait_for("pur commencer")
    s.enter()
    s.wait_for("Voulez vous jouer ([O]/N)?")
    s.enter()
    s.wait_for("Entrez votre Surnom :")
    s.enter(nickname)
    s.wait_for("Entrez votre selection (1-4):")
    s.enter(mode)
    s.wait_for("Entrez votre selection (1-3):")
    s.enter(doc)


def player_record(number, name, nickname="", date="Jan 01 1900", seconds=0, visits=0, mode=3,
                  money=10000, broke=0, pause=1, spare_word=1, unused=b"\0\0\0\0"):
    """The 136 bytes of one player record."""
    def text(value, size):
        raw = value.encode("latin-1")[:size - 1]
        return raw + b"\0" * (size - len(raw))
    padded = name.encode("latin-1")[:31].ljust(31, b" ") + b"\0"
    record = (struct.pack("<h", number) + padded + text(nickname, 32) + text(date, 12) +
              unused + struct.pack("<ihhihhh", seconds, visits, mode, money, broke, pause,
                                   spare_word) + b"\0" * 36)
    assert len(record) == 136
    return record


def parse_player(raw):
    """A dict of the fields of one 136-byte record."""
    number, = struct.unpack_from("<h", raw, 0)
    seconds, visits, mode, money, broke, pause, spare = struct.unpack_from("<ihhihhh", raw, 82)
    return {
        "recordNumber": number,
        "name": raw[2:34].split(b"\0")[0].decode("latin-1"),
        "nickname": raw[34:66].split(b"\0")[0].decode("latin-1"),
        "lastPlayDate": raw[66:78].split(b"\0")[0].decode("latin-1"),
        "unused": raw[78:82],
        "secondsToday": seconds, "visitsToday": visits, "graphicsMode": mode, "money": money,
        "brokeFlag": broke, "pauseIndex": pause, "spareWord": spare,
    }


def players(casino):
    raw = casino.read("CSPLAYER.DAT")
    return [parse_player(raw[i:i + 136]) for i in range(0, len(raw) - 135, 136)]


def today_stamp():
    return time.strftime("%b %d %Y")


def info_record(date=None):
    """CSINFO.DAT: the date of the last daily maintenance (today unless given), NUL-ended."""
    return (date or today_stamp()).encode() + b"\0"


def returning_casino(name="JOUEUR", mode=3, money=10000, extra=()):
    """A casino with maintenance already done today and one returning player, no title
    screens: local play reaches the menu after the name."""
    casino = Casino(init=False)
    casino.write("CSINFO.DAT", info_record())
    records = player_record(1, name, nickname=name.title(), date=today_stamp(), mode=mode,
                            money=money)
    for i, rec in enumerate(extra):
        records += rec
    casino.write("CSPLAYER.DAT", records)
    casino.write("MIRABET.CFG", CFG)
    return casino


def reach_menu(mode, money=10000, speed=20):
    """A returning player (JOUEUR, pause factor 2) who has typed his name and stands at the
    game menu: the casino and the session."""
    casino = returning_casino(mode=mode, money=money)
    s = Session(casino, speed=speed)
    s.wait_for("Entrez votre nom")
    s.enter("joueur")
    s.wait_for("S E L E C T I O N")
    s.pump(0.3)
    return casino, s


class SessionsTestCase(unittest.TestCase):
    """A test that starts sessions on `self.casino`: they are closed and the casino removed
    at the end, whatever happened."""

    def setUp(self):
        self.sessions = []

    def tearDown(self):
        for s in self.sessions:
            s.close()
        self.casino.remove()
