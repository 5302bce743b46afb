"""Nothing lost, nothing silent: a casino the door's user cannot write is refused before any
play, a disk that fills during the visit never leaves half a record, one player and one node
number are in one visit at a time (and a killed node frees both at once), and what the sysop
must mend is said in English with its path, on standard error and in the system log."""

import os
import pwd
import re
import resource
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import unittest

from harness import (AS_OTHER_USER, AS_ROOT, CFG, MIRABET, MIRAINIT, Casino, Session,
                     SessionsTestCase, crlf, faketime_env, info_record, player_record, players,
                     reachable_program, today_stamp)
from test_dropfiles import door_sys

MENU = "S E L E C T I O N"
CLOSED = "Desolee, le casino est ferme pour le moment. Avertissez le sysop S.V.P."
PLAYER_BUSY = "Desolee, vous etes deja dans le casino sur une autre node."
NODE_BUSY = "Desolee, cette node est deja dans le casino."
NOT_SAVED = "Votre partie n'a pas pu etre sauvegarder. Avertissez le sysop S.V.P."
KNOWN = "Jean Tremblay"

# Run under `unshare --mount`: the door's /dev/log is the test's own datagram socket
# ($1/log). Where the machine has no /dev/log, a private overlay of /dev makes room for one
# (its pseudo-terminals moved over), so nothing outside the test sees a change.
SYSLOG_SCRIPT = r"""
set -e
t=$1; shift
mount --make-rprivate /
if [ ! -e /dev/log ]; then
    mkdir -p "$t/upper" "$t/work" "$t/pts"
    mount --rbind /dev/pts "$t/pts"
    mount -t overlay overlay -o "lowerdir=/dev,upperdir=$t/upper,workdir=$t/work" /dev
    mount --move "$t/pts" /dev/pts
    : > /dev/log
fi
mount --bind "$t/log" /dev/log
exec "$@"
"""


class SyslogListener:
    """A datagram socket standing in for the system log of one door run."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="mirabet-syslog-")
        os.chmod(self.dir, 0o755)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.sock.bind(os.path.join(self.dir, "log"))
        os.chmod(os.path.join(self.dir, "log"), 0o666)
        self.sock.setblocking(False)

    def wrap(self, argv):
        return ["unshare", "--mount", "sh", "-c", SYSLOG_SCRIPT, "sh", self.dir] + argv

    def messages(self):
        got = []
        while True:
            try:
                got.append(self.sock.recv(65536).decode("latin-1"))
            except BlockingIOError:
                return got

    def close(self):
        self.sock.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def syslog_usable():
    """Whether a private /dev/log can be had here (root, mount namespaces, overlayfs)."""
    if not AS_ROOT or not shutil.which("unshare"):
        return False
    listener = SyslogListener()
    try:
        probe = listener.wrap(["logger", "-t", "mirabet-probe", "probe"])
        if subprocess.run(probe, capture_output=True, timeout=20).returncode != 0:
            return False
        return any("probe" in m for m in listener.messages())
    except (OSError, subprocess.SubprocessError):
        return False
    finally:
        listener.close()


SYSLOG = syslog_usable()


def snapshot(path):
    """Every file under `path` with its bytes."""
    files = {}
    for root, _, names in os.walk(path):
        for name in names:
            full = os.path.join(root, name)
            with open(full, "rb") as f:
                files[os.path.relpath(full, path)] = f.read()
    return files


def bbs_casino(name=KNOWN, known=True, day=None, nodes=2):
    """A GAP BBS (BBS/ holds NODES.BBS with a line per node and the DOOR.SYS of `name`), with
    `name` a returning player when `known`."""
    casino = Casino(init=False, files={"MIRABET.CFG": CFG})
    casino.write("CSINFO.DAT", info_record(day))
    records = player_record(1, "AUTRE JOUEUR", "Autre", today_stamp(), money=500)
    if known:
        records += player_record(2, name, "Jean", today_stamp(), money=7000)
    casino.write("CSPLAYER.DAT", records)
    casino.write(os.path.join("BBS", "NODES.BBS"), "COM1\r\n" * nodes)
    casino.write(os.path.join("BBS", "DOOR.SYS"), door_sys({10: name}))
    return casino


def record_of(casino, name):
    return next(p for p in players(casino) if p["name"].strip().upper() == name.upper())


class UnwritableCasino(SessionsTestCase):
    """The casino directory belongs to another user than the door's: run as root, the test
    takes the rights of "nobody" (AS_OTHER_USER) and runs a copy of the door that user can
    reach; otherwise it makes the files read-only."""

    CASES = [("a new caller", dict(name="Nouveau Venu", known=False)),
             ("a known caller", dict()),
             ("CSINFO.DAT of another day", dict(day="Jan 15 1989"))]

    def test_refused_before_any_play_reported_and_nothing_changed(self):
        for label, kw in self.CASES:
            with self.subTest(label):
                self.casino = bbs_casino(**kw)
                try:
                    self.refused(label)
                finally:
                    for s in self.sessions:
                        s.close()
                    self.sessions = []
                    self.casino.remove()

    def refused(self, label):
        os.chmod(self.casino.path, 0o755)
        if not AS_ROOT:
            for root, dirs, names in os.walk(self.casino.path):
                for name in names:
                    os.chmod(os.path.join(root, name), 0o444)
                os.chmod(root, 0o555)
        before = snapshot(self.casino.path)
        argv = [MIRABET, "1", "BBS", "GAP"]
        speed = 20
        if AS_ROOT:
            # libfaketime is loaded by the door alone: its shared clock would belong to root.
            clock = ["%s=%s" % kv for kv in faketime_env().items()] + ["FAKETIME=+0 x20"]
            argv = AS_OTHER_USER + ["env"] + clock + [reachable_program(MIRABET)] + argv[1:]
            speed = None
        listener = SyslogListener() if SYSLOG else None
        if listener:
            argv = listener.wrap(argv)
        try:
            s = Session(self.casino, program=argv[0], args=argv[1:], remote=True, console=False,
                        speed=speed)
            self.sessions.append(s)
            self.assertEqual(s.wait_exit(30), 1)
            caller = s.raw("caller")
            self.assertIn(CLOSED.encode(), caller)
            for play in (b"Entrez votre Surnom", MENU.encode(), b"Compilation de vos"):
                self.assertNotIn(play, caller)
            err = s.stderr()
            player_file = os.path.realpath(self.casino.file("CSPLAYER.DAT"))
            # The reason says what mends it: the casino given to the door's user (run as
            # root, the casino is root's and the door "nobody"), or its own file made writable.
            casino = os.path.realpath(self.casino.path)
            mend = ("; it belongs to root (mode 0644) and the door runs as nobody: "
                    "chown -R nobody: " + casino if AS_ROOT else
                    "; it is %s's own, mode 0444: chmod u+w %s" % (pwd.getpwuid(os.geteuid())
                                                                  .pw_name, player_file))
            self.assertIn("mirabet: error 252: refused before play: the visit could not be "
                          "saved: " + player_file + ": Permission denied" + mend +
                          " (not in MIRABET.ERR, which cannot be written: ", err)
            if listener:
                logged = [m for m in listener.messages() if "error 252" in m]
                self.assertEqual(len(logged), 1, listener.messages())
                self.assertRegex(logged[0], r"^<11>.*mirabet\[\d+\]: error 252: .*" +
                                 re.escape(player_file) + ": Permission denied")
            elif label == self.CASES[0][0]:
                print("syslog not checked: no private /dev/log here (needs root, "
                      "unshare --mount and overlayfs)")
        finally:
            if listener:
                listener.close()
            if not AS_ROOT:
                for root, dirs, names in os.walk(self.casino.path):
                    os.chmod(root, 0o755)
        self.assertEqual(snapshot(self.casino.path), before)


def limit_file_size(size):
    def apply():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
    return apply


class DiskFills(SessionsTestCase):
    def test_a_save_that_cannot_be_written_is_reported_and_leaves_the_old_record(self):
        # A new player goes past the end of the file (record 1 is taken); the file system
        # takes no file beyond 200 bytes, so the record's write stops in its middle.
        self.casino = Casino(init=False, files={"MIRABET.CFG": CFG,
                                                "MIRABET.NEW": crlf("Bienvenue!\n")})
        self.casino.write("CSINFO.DAT", info_record())
        old = player_record(1, "AUTRE JOUEUR", "Autre", today_stamp(), money=500)
        self.casino.write("CSPLAYER.DAT", old)
        s = Session(self.casino, speed=20, preexec=limit_file_size(200))
        self.sessions.append(s)
        for prompt, answer in [("Entrez votre nom:", "nouveau"), ("pur commencer", ""),
                               ("Voulez vous jouer", ""), ("Entrez votre Surnom", "Neuf"),
                               ("Entrez votre selection (1-4)", "1"),
                               ("Entrez votre selection (1-3)", "3")]:
            s.wait_for(prompt, timeout=30)
            s.enter(answer)
        s.wait_for(MENU, timeout=30)
        self.assertEqual(s.leave_casino(), 1)
        self.assertIn(NOT_SAVED.encode(), s.raw())
        self.assertEqual(self.casino.read("CSPLAYER.DAT"), old)  # whole: the old file
        err = s.stderr()
        path = os.path.realpath(self.casino.file("CSPLAYER.DAT"))
        self.assertIn("mirabet: error 113 [CAS01]: cannot write the player's record to "
                      "CSPLAYER.DAT: the visit is not saved: record 2 of %s: File too large"
                      % path, err)
        self.assertIn(b"Erreur (113) - Peut pas ecrire dans le fichier joueur. [CAS01]",
                      self.casino.read("MIRABET.ERR"))
        self.assertIn("cannot write the bulletin file", err)


def gap_session(casino, node, bbs="BBS", **kw):
    return Session(casino, args=[str(node), bbs, "GAP"], remote=True, console=False, speed=20,
                   **kw)


class OneVisitAtATime(SessionsTestCase):
    def start(self, node, bbs="BBS"):
        s = gap_session(self.casino, node, bbs)
        self.sessions.append(s)
        return s

    def assert_refused(self, s, line, number, context):
        self.assertEqual(s.wait_exit(30), 1)
        self.assertIn(line.encode(), s.raw("caller"))
        self.assertNotIn(MENU.encode(), s.raw("caller"))
        self.assertRegex(s.stderr(), r"mirabet: error %d: refused: .*%s" % (number, context))
        self.assertIn(("Erreur (%d) - " % number).encode(), self.casino.read("MIRABET.ERR"))

    def test_the_same_player_on_two_nodes(self):
        self.casino = bbs_casino()
        first = self.start(1)
        first.wait_for(MENU, timeout=30)
        second = self.start(2)
        self.assert_refused(second, PLAYER_BUSY, 250, r"record 2 of .*CSPLAYER\.DAT")
        self.assertEqual(record_of(self.casino, KNOWN)["money"], 7000)
        # The first visit goes on and saves as ever.
        self.assertEqual(first.leave_casino(), 0)
        saved = record_of(self.casino, KNOWN)
        self.assertEqual(saved["visitsToday"], 1)
        self.assertEqual(saved["recordNumber"], 2)
        self.assertTrue(self.casino.exists("BULLET"))

    def test_the_same_node_number_twice(self):
        self.casino = bbs_casino()
        self.casino.write(os.path.join("OTHER", "NODES.BBS"), "COM1\r\n")
        self.casino.write(os.path.join("OTHER", "DOOR.SYS"), door_sys({10: "Autre Joueur"}))
        first = self.start(1)
        first.wait_for(MENU, timeout=30)
        second = self.start(1, "OTHER")
        self.assert_refused(second, NODE_BUSY, 251, r"node 1 \(lock in .*CSPLAYER\.LCK\)")
        self.assertEqual(first.leave_casino(), 0)

    def test_a_killed_node_frees_its_player_and_its_node_at_once(self):
        self.casino = bbs_casino()
        first = self.start(1)
        first.wait_for(MENU, timeout=30)
        first.kill()  # SIGKILL: nothing of the door runs after it
        self.assertEqual(first.proc.returncode, -signal.SIGKILL)
        second = self.start(2)
        second.wait_for(MENU, timeout=30)
        third = self.start(1, "BBS")  # node 1 is free again (for another caller's name too)
        self.assert_refused(third, PLAYER_BUSY, 250, "record 2")
        self.assertEqual(second.leave_casino(), 0)
        self.assertEqual(record_of(self.casino, KNOWN)["visitsToday"], 1)

    def test_a_local_player_takes_the_players_lock(self):
        self.casino = bbs_casino()
        local = Session(self.casino, speed=20)
        self.sessions.append(local)
        local.wait_for("Entrez votre nom", timeout=30)
        local.enter(KNOWN.lower())
        local.wait_for(MENU, timeout=30)
        self.assert_refused(self.start(1), PLAYER_BUSY, 250, "record 2")
        self.assertEqual(local.leave_casino(), 0)


class WhatTheSysopMustMend(SessionsTestCase):
    def run_door(self, args):
        s = Session(self.casino, args=args, remote=True, console=False, speed=20)
        self.sessions.append(s)
        self.assertEqual(s.wait_exit(30), 1)
        return s.stderr()

    def test_a_wrong_directory_names_the_path_it_looked_in(self):
        # Without NODES.BBS the caller is on COM1: the drop file is what is missing.
        self.casino = bbs_casino()
        missing = os.path.join(self.casino.path, "NOPE")
        err = self.run_door(["1", missing, "GAP"])
        self.assertIn("mirabet: error 220: cannot open the drop file DOOR.SYS: node 1, "
                      "BBS directory %s (no such directory), DOOR.SYS: %s/DOOR.SYS: No such "
                      "file or directory\n" % (missing + "/", missing), err)
        self.assertIn(b"Erreur (220) - Peut pas ouvrir DOOR.SYS", self.casino.read("MIRABET.ERR"))

    def test_a_node_with_no_line_names_the_node_and_the_file(self):
        self.casino = bbs_casino(nodes=2)
        err = self.run_door(["5", "BBS", "GAP"])
        self.assertRegex(err, r"mirabet: error 202: NODES.BBS has no line for this node: node 5, "
                              r"BBS directory BBS/: .*/BBS/NODES.BBS has 2 lines, the node "
                              r"needs line 5\n")

    def test_a_missing_drop_file_names_the_bbs_directory_and_the_file(self):
        self.casino = bbs_casino()
        os.remove(self.casino.file(os.path.join("BBS", "DOOR.SYS")))
        err = self.run_door(["1", "BBS", "GAP"])
        self.assertRegex(err, r"mirabet: error 220: cannot open the drop file DOOR.SYS: node 1, "
                              r"BBS directory BBS/, DOOR.SYS: .*/BBS/DOOR.SYS: No such file")

    def test_a_missing_player_file_ends_with_1_and_names_it(self):
        self.casino = bbs_casino()
        os.remove(self.casino.file("CSPLAYER.DAT"))
        err = self.run_door(["1", "BBS", "GAP"])
        self.assertIn("mirabet: error 110 [MNT01]: cannot open the player file CSPLAYER.DAT: "
                      "%s: No such file or directory\n"
                      % os.path.realpath(self.casino.file("CSPLAYER.DAT")), err)

    def test_a_refusal_of_the_play_time_table_is_told_to_the_sysop(self):
        # Classes from level 200 up: the caller's 110 may not play (the run ends as ever).
        table = struct.pack("<ii8h8h8h8h4x", 0, 0, 200, *[32767] * 7, *[60] * 8, *[2] * 8,
                            *[15] * 8)
        table += struct.pack("<8hi", *[30] * 8, 0) + bytes(20 * 6) + bytes(16)
        self.casino = bbs_casino()
        self.casino.write("CASINO.TIM", table)
        s = Session(self.casino, args=["1", "BBS", "GAP"], remote=True, console=False, speed=20)
        self.sessions.append(s)
        self.assertEqual(s.wait_exit(30), 0)
        self.assertIn("mirabet: refused by the play-time table CASINO.TIM: the caller's security "
                      "level is below the first class: Jean Tremblay\n", s.stderr())

    def test_standard_error_on_the_callers_line_gets_nothing(self):
        self.casino = bbs_casino()
        os.remove(self.casino.file(os.path.join("BBS", "DOOR.SYS")))
        ours, theirs = socket.socketpair()
        with ours, theirs:
            proc = subprocess.run([MIRABET, "1", "BBS", "GAP"], cwd=self.casino.path,
                                  stdin=theirs, stdout=theirs, stderr=theirs, timeout=60,
                                  env=dict(os.environ, FAKETIME="+0 x20"))
            theirs.close()
            received = received_until_closed(ours)
        self.assertEqual(proc.returncode, 1)
        self.assertIn(b"Erreur (220) - Peut pas ouvrir DOOR.SYS", received)
        self.assertNotIn(b"mirabet: error", received)
        # Nor is there a system log to rely on: the English reason is in the report file.
        self.assertIn(b"mirabet[", self.casino.read("MIRABET.CHK"))
        self.assertIn(b"error 220: cannot open the drop file DOOR.SYS: node 1, BBS directory "
                      b"BBS/, DOOR.SYS: ", self.casino.read("MIRABET.CHK"))


def received_until_closed(sock):
    """What the door sent on `sock` until it closed its end (at most a few seconds more)."""
    sock.settimeout(5)
    received = b""
    while True:
        try:
            chunk = sock.recv(65536)
        except socket.timeout:
            break
        if not chunk:
            break
        received += chunk
    return received


class StandardErrorOfTheCaller(unittest.TestCase):
    """However the BBS hands the caller over, a standard error that is the caller's line
    gets no report line, and the sysop still finds it in the report file MIRABET.CHK."""

    def setUp(self):
        self.casino = bbs_casino()

    def tearDown(self):
        self.casino.remove()

    def report_file(self):
        return self.casino.read("MIRABET.CHK").decode("latin-1")

    def run_door(self, args, env=None, **fds):
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("MIRABET_") and k != "DOOR_SOCKET_FD"}
        environment.update(FAKETIME="+0 x20", **faketime_env())
        environment.update(env or {})
        return subprocess.run([MIRABET] + args, cwd=self.casino.path, timeout=60,
                              env=environment, **fds)

    def test_visions_stdio_mode_one_pipe_for_output_and_errors(self):
        # ViSiON-3's STDIO doors: standard input a pipe from the caller, standard output and
        # error one pipe to him (Go's exec gives one pipe to one writer).
        os.remove(self.casino.file(os.path.join("BBS", "DOOR.SYS")))
        to_caller_r, to_caller_w = os.pipe()
        try:
            proc = self.run_door(["1", "BBS", "GAP"], input=b"", stdout=to_caller_w,
                                 stderr=to_caller_w)
            os.close(to_caller_w)
            to_caller_w = None
            received = b""
            while chunk := os.read(to_caller_r, 65536):
                received += chunk
        finally:
            os.close(to_caller_r)
            if to_caller_w is not None:
                os.close(to_caller_w)
        self.assertEqual(proc.returncode, 1)
        self.assertNotIn(b"mirabet:", received)
        self.assertIn(b"Erreur (220) - Peut pas ouvrir DOOR.SYS", self.casino.read("MIRABET.ERR"))
        self.assertRegex(self.report_file(), r"\d\d:\d\d:\d\d mirabet\[\d+\]: error 220: cannot "
                                             r"open the drop file DOOR.SYS: node 1, BBS directory "
                                             r"BBS/, DOOR.SYS: .*/BBS/DOOR.SYS: No such file")

    def test_a_socket_line_that_is_also_standard_error(self):
        # DOOR32.SYS hands over the socket (comm type 2), which is standard error as well;
        # standard input and output are /dev/null. The player file is missing: error 110,
        # once the line is open.
        os.remove(self.casino.file("CSPLAYER.DAT"))
        ours, theirs = socket.socketpair()
        with ours, theirs:
            self.casino.write(os.path.join("BBS", "DOOR32.SYS"), "\n".join(
                ["2", str(theirs.fileno()), "38400", "WWIV 5.9.0", "2", "Jean Tremblay",
                 "Jeannot", "10", "480", "1", "1"]) + "\n")
            proc = self.run_door(["1", "BBS", "DOOR32"], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=theirs,
                                 pass_fds=(theirs.fileno(),))
            theirs.close()
            received = received_until_closed(ours)
        self.assertEqual(proc.returncode, 1)
        self.assertIn(b"Le Casino de Tolvane", received)  # the caller's line it was
        self.assertNotIn(b"mirabet:", received)
        self.assertIn("error 110 [MNT01]: cannot open the player file CSPLAYER.DAT",
                      self.report_file())

    def test_door_socket_fd_before_the_line_is_open(self):
        # ViSiON-3's SOCKET doors name the socket in DOOR_SOCKET_FD; here it is standard error
        # too, and the drop file is missing (error 242, before any line is opened).
        ours, theirs = socket.socketpair()
        with ours, theirs:
            proc = self.run_door(["1", "BBS", "DOOR32"],
                                 env={"DOOR_SOCKET_FD": str(theirs.fileno())},
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=theirs, pass_fds=(theirs.fileno(),))
            theirs.close()
            received = received_until_closed(ours)
        self.assertEqual(proc.returncode, 1)
        self.assertNotIn(b"mirabet:", received)
        self.assertIn("error 242: cannot open the drop file DOOR32.SYS", self.report_file())
        # A standard error of its own (a BBS's log of the door) has the line, as ever.
        proc = self.run_door(["1", "BBS", "DOOR32"], env={"DOOR_SOCKET_FD": "0"},
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
        self.assertIn(b"mirabet: error 242: cannot open the drop file DOOR32.SYS", proc.stderr)


class HelpAndVersion(unittest.TestCase):
    def run_in_empty_directory(self, argv):
        where = tempfile.mkdtemp(prefix="mirabet-help-")
        try:
            result = subprocess.run(argv, cwd=where, capture_output=True, text=True, timeout=30)
            self.assertEqual(os.listdir(where), [])  # nothing created
            return result
        finally:
            shutil.rmtree(where)

    def test_help_of_both_programs(self):
        door = self.run_in_empty_directory([MIRABET, "--help"])
        self.assertEqual(door.returncode, 0)
        for text in ["Usage: mirabet NODE BBS-DIRECTORY [BBS-TYPE]", "mirabet MAINTENANCE",
                     "RBBS15", "QBBS", "PCBOARD14", "WILDCAT", "GAP", "WWIV", "SPITFIREF",
                     "MIRABET_COM<n>", "MIRABET_CONSOLE", "Exit codes:"]:
            self.assertIn(text, door.stdout)
        init = self.run_in_empty_directory([MIRAINIT, "--help"])
        self.assertEqual(init.returncode, 0)
        self.assertIn("Usage: mirainit [DIRECTORY]", init.stdout)
        self.assertIn("Exit codes:", init.stdout)

    def test_version_of_both_programs(self):
        for program, name in [(MIRABET, "mirabet"), (MIRAINIT, "mirainit")]:
            result = self.run_in_empty_directory([program, "--version"])
            self.assertEqual(result.returncode, 0)
            self.assertRegex(result.stdout, r"^%s \d+\.\d+\.\d+ " % name)

    def test_an_unknown_option_is_no_node_and_no_directory(self):
        for program, name in [(MIRABET, "mirabet"), (MIRAINIT, "mirainit")]:
            result = self.run_in_empty_directory([program, "--nodes"])
            self.assertEqual(result.returncode, 2)
            self.assertIn("%s: unknown option --nodes" % name, result.stderr)


if __name__ == "__main__":
    unittest.main()
