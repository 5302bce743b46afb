"""A casino shared with others: many doors logging at once each leave their whole entry in
MIRABET.ERR (or, when the log stays held, the sysop still gets the entry); a casino directory
other users can write, or a supervisor program another user owns, is refused before anything
is written through what they planted; a bulletin the sysop linked on purpose is still written."""

import fcntl
import grp
import os
import pwd
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from harness import (AS_OTHER_USER, AS_ROOT, CFG, MIRABET, Casino, Session, SessionsTestCase,
                     faketime_env, reachable_program, today_stamp)
from test_startup_safety import CLOSED, MENU, SYSLOG, SyslogListener, bbs_casino
from test_visit_remote import monitor_casino, seconds_of_day

ENTRY = "%s   CASINO\r\nErreur (220) - Peut pas ouvrir DOOR.SYS\r\n"


def no_drop_file_casino():
    """A casino whose BBS directory holds no drop file: every GAP door started on it logs
    error 220 once and exits with 1."""
    casino = Casino(files={"MIRABET.CFG": CFG})
    os.makedirs(casino.file("BBS"))
    return casino


def start_door(casino, node, argv_prefix=(), line=None):
    """The door of `node`; on the caller's line `line` (one end of a socket pair), where it
    shows the error for three seconds, or with no line at all."""
    where = line.fileno() if line else subprocess.DEVNULL
    return subprocess.Popen(list(argv_prefix) + [MIRABET, str(node), "BBS", "GAP"],
                            cwd=casino.path, stdin=where, stdout=where, stderr=subprocess.PIPE)


class EveryEntryReachesTheLog(unittest.TestCase):
    def setUp(self):
        self.casino = no_drop_file_casino()

    def tearDown(self):
        self.casino.remove()

    def log(self):
        return self.casino.read("MIRABET.ERR").decode("latin-1") \
            if self.casino.exists("MIRABET.ERR") else ""

    def test_200_doors_at_once_each_leave_their_whole_entry(self):
        for on_a_line in (False, True):
            with self.subTest(on_a_line=on_a_line):
                if self.casino.exists("MIRABET.ERR"):
                    os.remove(self.casino.file("MIRABET.ERR"))
                lines = [socket.socketpair() for _ in range(200)] if on_a_line else []
                try:
                    doors = [start_door(self.casino, n, line=lines[n - 1][1] if lines else None)
                             for n in range(1, 201)]
                    for ours, theirs in lines:
                        theirs.close()
                    errors = [door.communicate(timeout=120)[1].decode("latin-1")
                              for door in doors]
                    self.assertEqual([door.returncode for door in doors], [1] * 200)
                    # Two whole lines an entry, nothing of one node's between another's.
                    self.assertEqual(self.log(), ENTRY % today_stamp() * 200)
                    for err in errors:
                        self.assertIn("mirabet: error 220: cannot open the drop file DOOR.SYS",
                                      err)
                        self.assertNotIn("not in MIRABET.ERR", err)
                    for ours, _ in lines:  # shown to each caller all the same
                        ours.settimeout(5)
                        shown = b""
                        while True:  # to the end: the door has ended
                            chunk = ours.recv(65536)
                            if not chunk:
                                break
                            shown += chunk
                        self.assertIn(b"Erreur (220) - Peut pas ouvrir DOOR.SYS", shown)
                finally:
                    for ours, theirs in lines:
                        ours.close()
                        theirs.close()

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


NOT_ROOT = "needs root: the door runs as nobody while another user owns what was planted"


def unused_id():
    """A user and group number no account has: the stranger who plants files."""
    n = 23456
    while True:
        try:
            pwd.getpwuid(n)
        except KeyError:
            try:
                grp.getgrgid(n)
            except KeyError:
                return n
        n += 1


STRANGER = unused_id()
# The door's user and group: "nobody" run as root, else the test's own.
DOOR_UID = pwd.getpwnam("nobody").pw_uid if AS_ROOT else os.geteuid()
DOOR_GID = grp.getgrnam("nogroup").gr_gid if AS_ROOT else os.getegid()
DOOR_USER = pwd.getpwuid(DOOR_UID).pw_name


def door_argv(args):
    """The door with `args` as the BBS's user (nobody, when the test runs as root) and the
    libfaketime speed of the argv (None when the clock goes in the environment)."""
    if AS_ROOT:
        # libfaketime is loaded by the door alone: its shared clock would belong to root.
        clock = ["%s=%s" % kv for kv in faketime_env().items()] + ["FAKETIME=+0 x20"]
        return AS_OTHER_USER + ["env"] + clock + [reachable_program(MIRABET)] + args, None
    return [MIRABET] + args, 20


def give_to_the_door(path):
    """Everything under `path` belongs to the door's user, as a sysop sets a casino up."""
    if not AS_ROOT:
        return
    for root, dirs, names in os.walk(path):
        os.chown(root, DOOR_UID, DOOR_GID)
        for name in names:
            os.chown(os.path.join(root, name), DOOR_UID, DOOR_GID, follow_symlinks=False)


def plant(path, target):
    """What another user with the right to write the folder leaves under a name the door
    writes: a link to `target`, the link his."""
    if os.path.lexists(path):
        os.remove(path)
    os.symlink(target, path)
    os.lchown(path, STRANGER, STRANGER)


def check(casino, args):
    """`mirabet --check` in the casino as the door's user: exit code and output."""
    argv, _ = door_argv(["--check"] + args)
    result = subprocess.run(argv, cwd=casino.path, capture_output=True, text=True, timeout=60,
                            stdin=subprocess.PIPE)  # the caller's line, as a BBS hands one over
    return result.returncode, result.stdout


class PlaysOrEnds:
    """Runs the door until it ends or reaches the game menu; at the menu (the fault: nothing
    refused it) the caller leaves, so that what the visit writes is written."""

    def run_door(self, args):
        argv, speed = door_argv(args)
        s = Session(self.casino, program=argv[0], args=argv[1:], remote=True, console=False,
                    speed=speed)
        self.sessions.append(s)
        end = time.time() + 60
        while s.proc.poll() is None and time.time() < end:
            s.pump(0.2)
            if MENU in s.text("caller"):
                s.leave_casino()
                break
        s.wait_exit(30)
        s.pump(0.3)
        return s


class CasinoOthersCanWrite(PlaysOrEnds, SessionsTestCase):
    def open_casino(self, mode, group=None):
        self.casino = bbs_casino()
        give_to_the_door(self.casino.path)
        if group is not None:
            os.chown(self.casino.path, -1, group)
        os.chmod(self.casino.path, mode)
        return os.path.realpath(self.casino.path)

    def assert_refused(self, s, path, mode, group, closing):
        self.assertEqual(s.proc.returncode, 1, s.stderr())
        self.assertIn(CLOSED.encode(), s.raw("caller"))
        self.assertNotIn(MENU.encode(), s.raw("caller"))
        why = (r"%s \(mode %04o, owner %s, group %s\) can be written by .*, who could put links "
               r"there to files of the door's user %s: run chmod %s %s"
               % (re.escape(path), mode, re.escape(DOOR_USER), re.escape(group),
                  re.escape(DOOR_USER), closing, re.escape(path)))
        self.assertRegex(s.stderr(), r"mirabet: error 253: refused before play: the casino "
                                     r"directory can be written by other users, and the door "
                                     r"writes nothing there but its log: " + why)
        code, out = check(self.casino, ["1", "BBS", "GAP"])
        self.assertEqual(code, 1, out)
        self.assertIn("No visit: Erreur (253) - Le repertoire du casino est ouvert aux autres "
                      "usagers.\n", out)
        self.assertRegex(out, r"  because error 253: .*" + why)

    @unittest.skipUnless(AS_ROOT, NOT_ROOT)
    def test_planted_links_are_not_written_through(self):
        path = self.open_casino(0o777)
        # The door's user's own files elsewhere, each reached by a link the stranger planted.
        outside = tempfile.mkdtemp(prefix="mirabet-outside-")
        self.addCleanup(shutil.rmtree, outside, True)
        targets = {"CSPLAYER.DAT": self.casino.read("CSPLAYER.DAT"),
                   "BULLET": b"the sysop's notes\n", "BULLET.HTML": b"<p>his page</p>\n",
                   "MIRABET.ERR": b"his own log\n", "MIRABET.CHK": b"his own notes\n"}
        for name, content in targets.items():
            with open(os.path.join(outside, name), "wb") as f:
                f.write(content)
            os.chmod(os.path.join(outside, name), 0o600)
            plant(self.casino.file(name), os.path.join(outside, name))
        give_to_the_door(outside)
        s = self.run_door(["1", "BBS", "GAP"])

        def untouched(after):
            for name, content in targets.items():
                with self.subTest(name, after=after):
                    with open(os.path.join(outside, name), "rb") as f:
                        self.assertEqual(f.read(), content)
                    self.assertEqual(os.readlink(self.casino.file(name)),
                                     os.path.join(outside, name))
        untouched("the door")
        self.assert_refused(s, path, 0o777, "nogroup", "o-w")  # and --check says it
        untouched("the check")
        # Not even the refusal went through the planted log and report file (the check's
        # neither); the sysop is told why.
        self.assertIn("(not in MIRABET.ERR, which cannot be written: %s is a link or not the "
                      "door's user's own file, in a casino directory other users can write; "
                      "the lost entry: " % self.casino.file("MIRABET.ERR"), s.stderr())

    def test_which_modes_are_refused(self):
        door_group = grp.getgrgid(DOOR_GID).gr_name
        cases = [("anyone may write", 0o777, None, "o-w"),
                 ("anyone and the door's group may write", 0o757, None, "o-w"),
                 ("a group the door is not in may write", 0o770, STRANGER, "g-w"),
                 ("anyone and a group the door is not in", 0o777, STRANGER, "go-w"),
                 ("sticky, as /tmp", 0o1777, None, None),
                 ("the door's own group may write", 0o775, None, None),
                 ("only its owner may write", 0o755, None, None)]
        for label, mode, group, closing in cases:
            with self.subTest(label):
                if group is not None and not AS_ROOT:
                    continue  # only root gives a folder to a group he is not in
                path = self.open_casino(mode, group)
                try:
                    s = self.run_door(["1", "BBS", "GAP"])
                    if closing is None:
                        self.assertEqual(s.proc.returncode, 0, s.stderr())
                        self.assertNotIn("error 253", s.stderr())
                        code, out = check(self.casino, ["1", "BBS", "GAP"])
                        self.assertEqual(code, 0, out)
                        self.assertIn("A visit would start.", out)
                    else:
                        name = door_group if group is None else str(group)
                        self.assert_refused(s, path, mode, "gid " + name if group else name,
                                            closing)
                        # The refusal is in the door's own log, with its number.
                        self.assertEqual(
                            self.casino.read("MIRABET.ERR"),
                            ("%s   CASINO\r\nErreur (253) - Le repertoire du casino est "
                             "ouvert aux autres usagers.\r\n" % today_stamp()).encode())
                finally:
                    for session in self.sessions:
                        session.close()
                    self.sessions = []
                    os.chmod(self.casino.path, 0o755)
                    self.casino.remove()


class SupervisorProgramOfAnother(PlaysOrEnds, SessionsTestCase):
    def test_a_program_another_user_may_have_put_there_is_not_run(self):
        cases = [("owned by another user", STRANGER, 0o755,
                  r"belongs to neither the door's user %s nor root, so another user may have "
                  r"put it there: it is not run; if it is the one to run, run chown %s "
                  % (DOOR_USER, DOOR_USER)),
                 ("writable by its group", DOOR_UID, 0o775,
                  r"can be written by the members of its group .*: it is not run; run chmod "
                  r"go-w "),
                 ("writable by anyone", DOOR_UID, 0o757,
                  r"can be written by any user: it is not run; run chmod go-w ")]
        for label, owner, mode, why in cases:
            with self.subTest(label):
                if owner != DOOR_UID and not AS_ROOT:
                    continue  # only root gives a file to another user
                self.casino = monitor_casino(seconds_of_day(23, 59, 59), returning=True)
                try:
                    give_to_the_door(self.casino.path)
                    program = self.casino.file("MONITOR1.EXE")
                    os.chown(program, owner, -1)
                    os.chmod(program, mode)
                    s = self.run_door(["1", "", ""])
                    self.assertFalse(self.casino.exists("MONITOR.ARGS"))  # never ran
                    self.assertEqual(s.proc.returncode, 1, s.stderr())
                    self.assertIn(CLOSED.encode(), s.raw("caller"))
                    self.assertNotIn(MENU.encode(), s.raw("caller"))
                    said = (r"%s \(mode %04o, owner [^)]*\) " % (re.escape(program), mode)) + why
                    self.assertRegex(s.stderr(), r"mirabet: error 254: the supervisor's program "
                                                 r"MONITOR1.EXE is not run: " + said)
                    self.assertIn(b"Erreur (254) - Le moniteur MONITOR1.EXE n'est pas sur.\r\n",
                                  self.casino.read("MIRABET.ERR"))
                    code, out = check(self.casino, ["1", "", ""])
                    self.assertEqual(code, 1, out)
                    self.assertIn("No visit: Erreur (254) - Le moniteur MONITOR1.EXE n'est pas "
                                  "sur.\n", out)
                    self.assertRegex(out, "  because error 254: .*" + said)
                finally:
                    for session in self.sessions:
                        session.close()
                    self.sessions = []
                    self.casino.remove()


class BulletinLinkedOnPurpose(PlaysOrEnds, SessionsTestCase):
    def test_the_sysops_link_into_the_bbs_text_folder_is_written(self):
        self.casino = bbs_casino()
        text = tempfile.mkdtemp(prefix="mirabet-bbs-text-")
        self.addCleanup(shutil.rmtree, text, True)
        os.chmod(text, 0o755)
        for name in ("BULLET", "BULLET.HTML"):
            with open(os.path.join(text, name), "wb") as f:
                f.write(b"last week's\n")
            os.symlink(os.path.join(text, name), self.casino.file(name))
        give_to_the_door(self.casino.path)
        give_to_the_door(text)
        s = self.run_door(["1", "BBS", "GAP"])
        self.assertEqual(s.proc.returncode, 0, s.stderr())
        for name in ("BULLET", "BULLET.HTML"):
            self.assertTrue(os.path.islink(self.casino.file(name)))
            with open(os.path.join(text, name), "rb") as f:
                page = f.read()
            self.assertIn(b"Jean", page)


if __name__ == "__main__":
    unittest.main()
