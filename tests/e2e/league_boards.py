"""Boards of a league on one machine: each a casino directory with its league settings, an
inbox and outboxes, run with the built `miraleague`; mail is moved by hand (`deliver`) or by
Debian's binkd on loopback (`BinkdNetwork`)."""

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from harness import (BUILD, Casino, Session, crlf, faketime_env, player_record, register,
                     today_stamp)

MIRALEAGUE = os.path.join(BUILD, "miraleague")
BINKD = shutil.which("binkd") or "/usr/sbin/binkd"


def miraleague(*args, faketime=None, timeout=120):
    env = dict(os.environ, LANG="C.UTF-8")
    if faketime:
        env.update(faketime_env())
        env["FAKETIME"] = faketime
    return subprocess.run([MIRALEAGUE] + [str(a) for a in args], capture_output=True,
                          timeout=timeout, env=env)


class Board:
    """One board: a casino (mirainit's files unless `players` are given as 136-byte records)
    whose MIRABET.CFG names `bbs`, with `miraleague init` done."""

    def __init__(self, root, board, bbs, league=7, hub=False, records=None):
        self.root = os.path.join(root, board)
        self.id = board
        self.hub = hub
        self.casino = Casino(init=records is None)
        self.casino.write("MIRABET.CFG", crlf("%s\nMIRABET.DOC\nBULLET\nSYSOP\nsecret\n" % bbs))
        if records is not None:
            self.set_players(records)
        self.inbox = os.path.join(self.root, "inbound")
        args = ["init", self.casino.path, "--league", league, "--board", board, "--inbox",
                self.inbox] + (["--hub"] if hub else [])
        done = miraleague(*args)
        assert done.returncode == 0, done.stderr
        self.key = done.stdout.decode().strip()
        self.outboxes = {}

    def set_players(self, records):
        self.casino.write("CSPLAYER.DAT", player_record(0, "CASINO 1.12") + b"".join(records))

    def peer(self, other):
        outbox = os.path.join(self.root, "out-" + other.id.lower())
        done = miraleague("peer", self.casino.path, other.id, other.key, "--outbox", outbox)
        assert done.returncode == 0, done.stderr
        self.outboxes[other.id] = outbox

    def run(self, faketime=None):
        return miraleague("run", self.casino.path, faketime=faketime)

    def check(self, faketime=None):
        return miraleague("check", self.casino.path, faketime=faketime)

    def path(self, *names):
        return os.path.join(self.casino.path, *names)

    def log(self):
        try:
            with open(self.path("miraleague", "league.log"), encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def set_aside(self):
        """{name in bad/: (original name, reason)}"""
        bad = self.path("miraleague", "bad")
        found = {}
        if not os.path.isdir(bad):
            return found
        for name in os.listdir(bad):
            if name.endswith(".why"):
                with open(os.path.join(bad, name)) as f:
                    fields = dict(line.split(": ", 1) for line in f.read().splitlines())
                found[name[:-4]] = (fields["file"], fields["reason"])
        return found

    def league_lines(self):
        """The player lines of LEAGUE, as (nickname, money, bbs)."""
        text = self.casino.read("LEAGUE").decode("cp437")
        rows = []
        for line in text.split("\r\n"):
            if line.startswith("  ") and "$" in line:
                rows.append((line[2:38].rstrip(), int(line[39:48]), line[50:].rstrip()))
        return rows

    def inbox_files(self):
        return sorted(os.listdir(self.inbox)) if os.path.isdir(self.inbox) else []

    def outbox_files(self, other):
        box = self.outboxes[other.id]
        return sorted(n for n in os.listdir(box) if not n.startswith("."))

    def remove(self):
        self.casino.remove()


def deliver(sender, receiver, keep=False, rename=None):
    """Moves (or copies) what `sender` has for `receiver` into the receiver's inbox; returns
    the inbox paths."""
    box = sender.outboxes[receiver.id]
    os.makedirs(receiver.inbox, exist_ok=True)
    moved = []
    for name in sorted(os.listdir(box)):
        source = os.path.join(box, name)
        if name.startswith(".") or not os.path.isfile(source):
            continue
        target = os.path.join(receiver.inbox, rename(name) if rename else name)
        (shutil.copy if keep else shutil.move)(source, target)
        moved.append(target)
    return moved


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class BinkdNetwork:
    """A coordinator and members, each with its own binkd on loopback: the coordinator's
    listens, the members poll it. A received league file starts `miraleague run` through the
    mailer's exec event, as a sysop sets it up."""

    def __init__(self, root, hub, members):
        self.root = root
        self.hub = hub
        self.members = members
        self.port = free_port()
        self.addresses = {hub.id: "2:999/1@fidonet"}
        for n, m in enumerate(members):
            self.addresses[m.id] = "2:999/%d@fidonet" % (n + 2)
        self.configs = {}
        for board in [hub] + members:
            self.configs[board.id] = self._config(board)
        self.server = subprocess.Popen([BINKD, "-s", self.configs[hub.id]],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
        self._wait_listening()

    def _config(self, board):
        folder = os.path.join(self.root, "binkd-" + board.id)
        for sub in ("outbound", "insecure", "partial"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        masks = "*.mls *.MLS" if board.hub else "*.mlt *.MLT"
        lines = [
            "domain fidonet %s 2" % os.path.join(folder, "outbound"),
            "address %s" % self.addresses[board.id],
            'sysname "%s"' % board.id, 'sysop "Sysop"', 'location "Loopback"',
            "nodeinfo 115200,TCP,BINKP",
            "iport %d" % self.port if board.hub else "",
            "bindaddr 127.0.0.1" if board.hub else "",
            "pid-file %s" % os.path.join(folder, "binkd.pid"),
            "log %s" % os.path.join(folder, "binkd.log"),
            "loglevel 4", "conlog 0",
            "inbound %s" % board.inbox,
            "inbound-nonsecure %s" % os.path.join(folder, "insecure"),
            "temp-inbound %s" % os.path.join(folder, "partial"),
            'exec "%s run %s" %s' % (MIRALEAGUE, board.casino.path, masks),
        ]
        for other in ([m for m in self.members] if board.hub else [self.hub]):
            member = other if board.hub else board
            password = "pw-" + member.id
            host = "-" if board.hub else "127.0.0.1:%d" % self.port
            lines.append("node %s %s %s - %s" % (self.addresses[other.id], host, password,
                                                 board.outboxes[other.id]))
        path = os.path.join(folder, "binkd.cfg")
        os.makedirs(board.inbox, exist_ok=True)
        with open(path, "w") as f:
            f.write("\n".join(l for l in lines if l) + "\n")
        return path

    def _wait_listening(self):
        end = time.time() + 20
        while time.time() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise AssertionError("binkd does not listen on port %d" % self.port)

    def poll(self, member):
        """The member's binkd calls the coordinator's, sends and takes, runs its events and
        ends."""
        done = subprocess.run([BINKD, "-p", "-P", self.addresses[self.hub.id],
                               self.configs[member.id]], capture_output=True, timeout=120)
        assert done.returncode == 0, done.stderr
        # The coordinator's event runs in the server's session process: let it finish.
        self.wait_hub_idle()

    def wait_hub_idle(self, timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            children = subprocess.run(["pgrep", "-P", str(self.server.pid)],
                                      capture_output=True).stdout.split()
            if not children:
                return
            time.sleep(0.1)

    def close(self):
        if self.server.poll() is None:
            os.killpg(self.server.pid, signal.SIGTERM)
            try:
                self.server.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.server.pid, signal.SIGKILL)
                self.server.wait()


def register_by_visit(casino, name, nickname):
    """A new player made by a real local visit of mirabet: registration, then back to the
    BBS, so the end of the visit saves him with $10000."""
    s = Session(casino, speed=20)
    try:
        s.wait_for("Entrez votre nom:")
        s.enter(name)
        register(s, nickname)
        s.wait_for("S E L E C T I O N")
        s.pump(0.3)
        code = s.leave_casino()
        assert code == 0, s.text()
    finally:
        s.close()


class LeagueRoot:
    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="mira-league-")

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def records(*people):
    """Player records: (name, nickname, money), slots 2, 3, ..."""
    return [player_record(n + 2, name, nick, today_stamp(), money=money)
            for n, (name, nick, money) in enumerate(people)]


class ThreeBoards:
    """Mixed into a test class: a coordinator with members alpha and beta, each peered with
    the coordinator; mail is moved by hand. ALPHA_PLAYERS are alpha's (name, nickname,
    money)."""

    ALPHA_PLAYERS = (("ANN", "Ann", 5000),)

    def setUp(self):
        self.root = LeagueRoot()
        self.hub = Board(self.root.path, "hub", "Hub BBS", hub=True,
                         records=records(("HAL", "Hal", 9000)))
        self.alpha = Board(self.root.path, "alpha", "Alpha BBS",
                           records=records(*self.ALPHA_PLAYERS))
        self.beta = Board(self.root.path, "beta", "Beta BBS",
                          records=records(("BOB", "Bob", 20000)))
        self.boards = [self.hub, self.alpha, self.beta]
        for member in (self.alpha, self.beta):
            self.hub.peer(member)
            member.peer(self.hub)

    def tearDown(self):
        for b in self.boards:
            b.remove()
        self.root.remove()
