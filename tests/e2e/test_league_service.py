"""The league as the guide (docs/league.md) sets it up on Debian, run under the service's
constraints: every board has its own throwaway users, the mailer's (`ftn`) and the BBS's
(`bbs`); binkd runs as the mailer's user in a mount namespace where only its spool and log
folders are writable (as Debian's unit does with ProtectSystem=strict and its
ReadWritePaths), and miraleague runs as the BBS's user, as the guide's cron lines say. The
root's setup, the binkd configurations and the cron lines are read from the guide itself;
the test puts its own folders, users, loopback address and port in place of the guide's.

Creating users needs root: the tests are skipped otherwise."""

import os
import pwd
import re
import shutil
import signal
import socket
import stat
import subprocess
import tempfile
import time
import unittest
import uuid

from harness import AS_ROOT, PRIVATE_SHM, crlf, faketime_env, player_record, reachable_program, today_stamp
from league_boards import BINKD, MIRALEAGUE, free_port

GUIDE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "league.md")

# Debian's binkd.service: ExecStart's arguments after the program.
SERVICE_ARGS = ["-q", "-C"]
# cron's PATH.
CRON_ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}

# In a new mount namespace: the folders given before "--" stay writable, every other mount
# becomes read-only (ProtectSystem=strict with ReadWritePaths), then the command runs.
STRICT = r"""
mps=$(awk '{print $5}' /proc/self/mountinfo | grep -v -E '^/(proc|sys|dev)(/|$)')
while [ "$1" != "--" ]; do mount --bind "$1" "$1"; shift; done; shift
for m in $mps; do mount -o remount,bind,ro "$m" 2>/dev/null || true; done
exec "$@"
"""


def guide_block(title):
    """The indented block that follows "<!-- tested: title -->" in the guide."""
    with open(GUIDE, encoding="utf-8") as f:
        lines = f.read().splitlines()
    at = lines.index("<!-- tested: %s -->" % title)
    block = []
    for line in lines[at + 1:]:
        if line.startswith("    "):
            block.append(line[4:])
        elif line.strip():
            if block:
                break
        elif block:
            block.append("")
    return "\n".join(block).strip("\n") + "\n"


def cron_lines(title):
    """The guide's /etc/cron.d lines: (user, command)."""
    found = []
    for line in guide_block(title).splitlines():
        fields = line.split(None, 6)
        if len(fields) == 7:
            found.append((fields[5], fields[6]))
    return found


def sandbox_works():
    done = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", STRICT,
                           "sh", "--", "true"], capture_output=True)
    return done.returncode == 0


def make_user(prefix):
    name = prefix + uuid.uuid4().hex[:6]
    subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                    "--shell", "/usr/sbin/nologin", name], check=True, capture_output=True)
    return name


def records(*people):
    return player_record(0, "CASINO 1.12") + b"".join(
        player_record(n + 2, name, nick, today_stamp(), money=money)
        for n, (name, nick, money) in enumerate(people))


class DebianBoard:
    """One machine: its users, its spool (the guide's /var/spool/ftn), binkd's log folder,
    the casino (the guide's /bbs/casino, the BBS user's) and binkd's configuration."""

    def __init__(self, root, board, bbs_name, address, password, people):
        self.id = board
        self.address = address
        self.password = password
        self.folder = os.path.join(root, board.lower())
        os.makedirs(self.folder)
        os.chmod(self.folder, 0o755)
        self.ftn = make_user("mlf")
        self.bbs = make_user("mlb")
        self.spool = os.path.join(self.folder, "spool")
        self.log = os.path.join(self.folder, "log")
        self.casino = os.path.join(self.folder, "casino")
        self.config = os.path.join(self.folder, "binkd.cfg")
        # As Debian's package leaves them: /var/spool/ftn and its outbound, the log folder.
        for path in (self.spool, os.path.join(self.spool, "outb"), self.log):
            os.makedirs(path)
            shutil.chown(path, self.ftn, self.ftn)
        os.chmod(self.log, 0o750)
        # The casino, made by the BBS's user.
        os.makedirs(self.casino)
        with open(os.path.join(self.casino, "MIRABET.CFG"), "wb") as f:
            f.write(crlf("%s\nMIRABET.DOC\nBULLET\nSYSOP\nsecret\n" % bbs_name).encode())
        with open(os.path.join(self.casino, "CSPLAYER.DAT"), "wb") as f:
            f.write(records(*people))
        for path in (self.casino, os.path.join(self.casino, "MIRABET.CFG"),
                     os.path.join(self.casino, "CSPLAYER.DAT")):
            shutil.chown(path, self.bbs, self.bbs)
        self.key = None

    def text(self, guide_text, port):
        """The guide's text with this machine's names in place of the guide's."""
        paths = [("/var/spool/ftn", self.spool), ("/var/log/binkd", self.log),
                 ("/usr/games/miraleague", reachable_program(MIRALEAGUE)),
                 ("/usr/sbin/binkd", BINKD), ("/etc/binkd/binkd.cfg", self.config),
                 ("/bbs/casino", self.casino)]
        tokens = {}
        for n, (old, new) in enumerate(paths):
            token = "\0%d\0" % n
            guide_text = guide_text.replace(old, token)
            tokens[token] = new
        guide_text = re.sub(r"\bbbs\b", self.bbs, guide_text)
        guide_text = re.sub(r"\bftn\b", self.ftn, guide_text)
        for old, new in (("hub.example.org", "127.0.0.1"), ("192.0.2.10", "127.0.0.1"),
                         ("24554", str(port))):
            guide_text = guide_text.replace(old, new)
        for token, new in tokens.items():
            guide_text = guide_text.replace(token, new)
        return guide_text

    def as_root(self, script, port=0):
        done = subprocess.run(["sh", "-e", "-c", self.text(script, port)], capture_output=True)
        assert done.returncode == 0, done.stderr.decode()

    def league(self, *args, faketime=None, user=None):
        """miraleague as `user` (the BBS's user unless told), as runuser starts it."""
        env = dict(CRON_ENV)
        if faketime:
            env.update(faketime_env())
            env["FAKETIME"] = faketime
        return subprocess.run(PRIVATE_SHM + ["/usr/sbin/runuser", "-u", user or self.bbs, "--",
                               reachable_program(MIRALEAGUE)] + [str(a) for a in args],
                              capture_output=True, env=env, timeout=120)

    def write_config(self, text):
        with open(self.config, "w") as f:
            f.write(text)
        os.chmod(self.config, 0o644)

    def strict(self, argv):
        """argv as the mailer's user, with only the spool and the log writable."""
        return (["unshare", "-m", "--propagation", "private", "sh", "-c", STRICT, "sh",
                 self.spool, self.log, "--",
                 "setpriv", "--reuid", self.ftn, "--regid", self.ftn, "--init-groups"] + argv)

    def cron(self, user, command, port):
        """One cron line's command, as cron runs it: sh -c, cron's PATH, the line's user;
        the mailer's in binkd's sandbox."""
        command = self.text(command, port)
        if user == "ftn":
            argv = self.strict(["sh", "-c", command])
        else:
            argv = ["setpriv", "--reuid", self.bbs, "--regid", self.bbs, "--init-groups",
                    "sh", "-c", command]
        return subprocess.run(argv, capture_output=True, env=CRON_ENV, timeout=120)

    def league_lines(self):
        with open(os.path.join(self.casino, "LEAGUE"), "rb") as f:
            text = f.read().decode("cp437")
        return sorted(line[2:38].rstrip() for line in text.split("\r\n")
                      if line.startswith("  ") and "$" in line)

    def binkd_log(self):
        try:
            with open(os.path.join(self.log, "binkd"), errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def remove_users(self):
        for user in (self.bbs, self.ftn):
            subprocess.run(["userdel", user], capture_output=True)
            subprocess.run(["groupdel", user], capture_output=True)


@unittest.skipUnless(AS_ROOT, "the service's users are made with useradd, which needs root")
class DebianService(unittest.TestCase):
    """A coordinator TOLVANE and the members ALPHA and BETA, set up word for word as the guide
    says."""

    def setUp(self):
        if not sandbox_works():
            self.skipTest("no mount namespace here (unshare -m) for binkd's read-only system")
        self.root = tempfile.mkdtemp(prefix="mira-service-")
        os.chmod(self.root, 0o755)
        self.port = free_port()
        self.hub = DebianBoard(self.root, "TOLVANE", "Casino de Tolvane", "2:999/1@fidonet",
                               None, [("HAL", "Hal", 9000)])
        self.alpha = DebianBoard(self.root, "ALPHA", "Alpha BBS", "2:999/2@fidonet", "AlphaPw",
                                 [("ANN", "Ann", 5000)])
        self.beta = DebianBoard(self.root, "BETA", "Beta BBS", "2:999/3@fidonet", "BetaPw",
                                [("BOB", "Bob", 20000)])
        self.boards = [self.hub, self.alpha, self.beta]
        self.members = [self.alpha, self.beta]
        self.daemon = None
        for board in self.boards:
            board.as_root(guide_block("setup as root"))

    def tearDown(self):
        self.stop_daemon()
        for board in self.boards:
            board.remove_users()
        shutil.rmtree(self.root, ignore_errors=True)

    # The guide's steps -----------------------------------------------------------------

    def init(self, board, hub=False):
        done = board.league("init", board.casino, "--league", 7, "--board", board.id,
                            "--inbox", os.path.join(board.spool, "league", "in"),
                            *(["--hub"] if hub else []))
        self.assertEqual(done.returncode, 0, done.stderr)
        board.key = done.stdout.decode().strip()

    def peer(self, board, other):
        done = board.league("peer", board.casino, other.id, other.key, "--outbox",
                            os.path.join(board.spool, "league", "box", other.id.lower()))
        self.assertEqual(done.returncode, 0, done.stderr)

    def set_up_league(self, peer_beta=True):
        self.init(self.hub, hub=True)
        for member in self.members:
            self.init(member)
            if member is not self.beta or peer_beta:
                self.peer(self.hub, member)
            self.peer(member, self.hub)
        self.hub.write_config(self.hub.text(guide_block("binkd.cfg of the coordinator"),
                                            self.port))
        alpha = guide_block("binkd.cfg of a member")
        self.alpha.write_config(self.alpha.text(alpha, self.port))
        beta = (alpha.replace("2:999/2@fidonet", "2:999/3@fidonet")
                .replace("AlphaPw", "BetaPw").replace("Alpha BBS", "Beta BBS"))
        self.beta.write_config(self.beta.text(beta, self.port))

    def start_daemon(self):
        """Debian's unit: binkd with the service's arguments, as the mailer's user, in its
        read-only system."""
        self.daemon = subprocess.Popen(
            self.hub.strict([BINKD, self.hub.config] + SERVICE_ARGS),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

    def wait_listening(self):
        end = time.time() + 20
        while time.time() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                self.assertIsNone(self.daemon.poll(), self.hub.binkd_log())
                time.sleep(0.1)
        self.fail("binkd does not listen on port %d" % self.port)

    def stop_daemon(self):
        if self.daemon and self.daemon.poll() is None:
            os.killpg(self.daemon.pid, signal.SIGTERM)
            try:
                self.daemon.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.daemon.pid, signal.SIGKILL)
                self.daemon.wait()

    def wait_hub_sessions(self, timeout=60):
        """The coordinator's binkd serves each call in a child of its own: let it end (its
        managers stay)."""
        end = time.time() + timeout
        while time.time() < end:
            listed = subprocess.run(["pgrep", "-a", "-s", str(self.daemon.pid)],
                                    capture_output=True).stdout.decode().splitlines()
            if all("manager" in line for line in listed):
                return
            time.sleep(0.05)

    def cron(self, board, which):
        """Runs the commands of the board's cron lines of the user `which`."""
        title = "/etc/cron.d/miraleague of %s" % ("the coordinator" if board is self.hub
                                                  else "a member")
        lines = [(u, c) for u, c in cron_lines(title) if u == which]
        self.assertTrue(lines, "no cron line of %s in the guide" % which)
        for user, command in lines:
            done = board.cron(user, command, self.port)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            if user == "ftn" and self.daemon:
                self.wait_hub_sessions()

    def check(self, board, faketime=None):
        done = board.league("check", board.casino, faketime=faketime)
        return done.returncode, done.stdout.decode() + done.stderr.decode()

    # The tests -------------------------------------------------------------------------

    def test_the_guides_league_runs_as_debian_runs_binkd(self):
        self.set_up_league()
        self.start_daemon()
        self.wait_listening()
        for _ in range(2):
            for member in self.members:
                self.cron(member, "bbs")   # a snapshot into the coordinator's box
                self.cron(member, "ftn")   # the poll: it goes, the last table comes
            self.cron(self.hub, "bbs")     # the merge: a table into every member's box
        for member in self.members:
            self.cron(member, "ftn")
            self.cron(member, "bbs")
        everyone = ["Ann", "Bob", "Hal"]
        for board in self.boards:
            self.assertEqual(board.league_lines(), everyone, board.id)
            code, report = self.check(board)
            self.assertEqual(code, 0, report)
            self.assertIn("The league is in order.", report)
            self.assertIn("Checked as user %s, the owner of the casino" % board.bbs, report)
        # Each check shows the keys, to compare with the peer's.
        _, hub_report = self.check(self.hub)
        _, alpha_report = self.check(self.alpha)
        self.assertIn("Public key of this board: " + self.alpha.key, alpha_report)
        self.assertIn("key " + self.alpha.key, hub_report)
        self.assertIn("key " + self.hub.key, alpha_report)
        self.assert_files_stay_where_the_guide_puts_them()
        # binkd's user writes its spool and log only, even where the modes would let it.
        for board in self.boards:
            for folder, writable in ((board.spool, True), (board.log, True),
                                     (self.root, False), ("/tmp", False)):
                probe = os.path.join(folder, "probe-" + board.ftn)
                done = subprocess.run(board.strict(["touch", probe]), capture_output=True)
                self.assertEqual(done.returncode == 0, writable, probe)
                if writable:
                    os.unlink(probe)

    def assert_files_stay_where_the_guide_puts_them(self):
        """What the mailer's user owns is in its spool and log; what the BBS's user owns is
        in its casino and the league's part of the spool; nothing of the league is root's;
        the shared folders are group ftn, 2770."""
        for board in self.boards:
            ftn = pwd.getpwnam(board.ftn).pw_uid
            bbs = pwd.getpwnam(board.bbs).pw_uid
            league = os.path.join(board.spool, "league")
            for top, dirs, files in os.walk(board.folder):
                for name in dirs + files:
                    path = os.path.join(top, name)
                    st = os.lstat(path)
                    if st.st_uid == ftn:
                        self.assertTrue(path in (board.spool, board.log) or path.startswith(
                            (board.spool + "/", board.log + "/")), path)
                    elif st.st_uid == bbs:
                        self.assertTrue(path == board.casino or path.startswith(
                            (board.casino + "/", league + "/")), path)
                    else:
                        self.assertFalse(path.startswith(board.casino + "/"), path)
            for folder in [os.path.join(league, "in")] + [
                    os.path.join(league, "box", n) for n in os.listdir(os.path.join(league, "box"))]:
                st = os.stat(folder)
                self.assertEqual(stat.S_IMODE(st.st_mode), 0o2770, folder)
                self.assertEqual(st.st_gid, pwd.getpwnam(board.ftn).pw_gid, folder)

    def test_a_wrong_password_shows_in_check_within_the_hour(self):
        self.set_up_league()
        with open(self.alpha.config) as f:
            text = f.read().replace("AlphaPw", "NotAlphaPw")
        self.alpha.write_config(text)
        self.start_daemon()
        self.wait_listening()
        self.cron(self.alpha, "bbs")
        self.cron(self.alpha, "ftn")  # binkd -p exits 0 all the same
        self.assertIn("password", self.hub.binkd_log().lower())
        code, report = self.check(self.alpha)
        self.assertEqual(code, 1, report)
        self.assertIn("Still missing", report)
        code, report = self.check(self.alpha, faketime="+50m")
        self.assertEqual(code, 1, report)
        self.assertRegex(report, re.escape(
            "the mailer has not taken this board's files for TOLVANE from "
            + os.path.join(self.alpha.spool, "league", "box", "tolvane")) + " for 5[0-2] minutes")
        self.assertIn("a wrong session password", report)
        # The coordinator's table waits for ALPHA as long.
        self.cron(self.hub, "bbs")
        code, report = self.check(self.hub, faketime="+50m")
        self.assertEqual(code, 1, report)
        self.assertIn("the mailer has not taken this board's files for ALPHA", report)

    def test_a_missing_outbox_stops_binkd_and_shows_in_check_within_the_hour(self):
        # The coordinator has not run peer for BETA: the box of its node line is missing.
        self.set_up_league(peer_beta=False)
        self.start_daemon()
        self.daemon.wait(30)
        self.assertIn("does not exist", self.hub.binkd_log())
        self.daemon = None
        self.cron(self.alpha, "bbs")
        self.cron(self.alpha, "ftn")
        code, report = self.check(self.alpha, faketime="+50m")
        self.assertEqual(code, 1, report)
        self.assertIn("the mailer has not taken this board's files for TOLVANE", report)

    def test_the_wrong_user_is_told_whom_to_run_as(self):
        self.set_up_league()
        key = os.path.join(self.alpha.casino, "miraleague", "secret.key")
        lock = os.path.join(self.alpha.casino, "miraleague", "run.lock")
        # The mailer's user (binkd's exec) and root are refused, with the user to run as.
        for user in (self.alpha.ftn, "root"):
            done = self.alpha.league("run", self.alpha.casino, user=user)
            self.assertEqual(done.returncode, 1)
            self.assertIn("belongs to user %s, and this is user %s" % (self.alpha.bbs, user),
                          done.stderr.decode())
            self.assertIn("/usr/sbin/runuser -u %s -- " % self.alpha.bbs, done.stderr.decode())
        # Files an old setup made as root: the reason and the owner they need.
        with open(lock, "w"):
            pass
        os.chmod(lock, 0o600)
        done = self.alpha.league("run", self.alpha.casino)
        self.assertEqual(done.returncode, 1)
        self.assertIn("cannot open %s: Permission denied; it must belong to %s, the owner of "
                      "the casino" % (lock, self.alpha.bbs), done.stderr.decode())
        self.assertIn("owner root, group root, mode 0600, and this is user %s"
                      % self.alpha.bbs, done.stderr.decode())
        os.unlink(lock)
        shutil.chown(key, "root", "root")
        done = self.alpha.league("run", self.alpha.casino)
        self.assertEqual(done.returncode, 1)
        self.assertIn("cannot read this board's secret key %s: Permission denied; it must "
                      "belong to %s" % (key, self.alpha.bbs), done.stderr.decode())
        # check says it, as the BBS's user and as root.
        code, report = self.check(self.alpha)
        self.assertEqual(code, 1, report)
        self.assertIn("cannot read this board's secret key %s: Permission denied" % key,
                      report)
        self.assertNotIn("The league is in order", report)
        done = self.alpha.league("check", self.alpha.casino, user="root")
        self.assertEqual(done.returncode, 1)
        self.assertIn("user %s cannot read %s (owner root" % (self.alpha.bbs, key),
                      done.stdout.decode())


if __name__ == "__main__":
    unittest.main()
