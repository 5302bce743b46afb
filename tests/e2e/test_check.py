"""`mirabet --check <node> <bbs-directory> <type>`: what it understood from a good drop file
of each family, and why a broken one would not start a visit, with the exit code; the
casino's own checks, those of a visit (a casino this user cannot write, the sample
configuration); where the report goes besides standard output (the report file, the system
log). It changes no casino file and logs nothing in MIRABET.ERR."""

import grp
import os
import pwd
import re
import shutil
import socket
import stat
import subprocess
import tempfile
import unittest

from harness import (AS_OTHER_USER, AS_ROOT, CFG, MIRABET, MIRAINIT, faketime_env, lines,
                     reachable_program)
from test_dropfiles import callinfo, chain_txt, door_sys, dorinfo, messages, pcboard, sfdoors, users
from test_startup_safety import SYSLOG, SyslogListener, snapshot

DEMO_CFG = os.path.join(os.path.dirname(__file__), "..", "..", "demo-files", "MIRABET.CFG")
REPORT = "MIRABET.CHK"


def door32(comm=0, handle=-1, bbs="Synchronet BBS for Linux Version 3.20", left="45",
           eol="\n"):
    return eol.join(["%s" % comm, "%s" % handle, "38400", bbs, "12", "Jean Tremblay",
                     "Jeannot", "50", left, "1", "1"]) + eol


# type, good files, what the check prints for them (regular expressions), broken files, the
# words of their failure
FAMILIES = [
    ("DOOR32", {"DOOR32.SYS": door32()},
     ["Caller: Jeannot", "Security level: 50", "Written by: Synchronet BBS for Linux Version",
      r"Comm type: 0 \(on Linux: standard input and output\), handle -1"],
     {"door32.sys": door32(comm=7)},
     ["No visit: Erreur (244) - Peut pas comprendre DOOR32.SYS", "line 1 must be 0, 1 or 2"]),
    ("door32", {"door32.sys": door32(bbs="WWIV 5.7", left="2700", eol="\r\n")},
     ["Caller: Jeannot", "Time left: (44|45) minutes", "Written by: WWIV 5.7"],
     {"DOOR32.SYS": "2\n-1\n"},
     ["No visit: Erreur (243) - Peut pas lire DOOR32.SYS", "DOOR32.SYS is too short"]),
    ("GAP", {"door.sys": door_sys()},
     ["Caller: Jean Tremblay", "Security level: 110", "Time left: (29|30) minutes",
      "Graphics: ANSI"],
     {"DOOR.SYS": lines(30, {})},
     ["No visit: Erreur (221) - Peut pas lire DOOR.SYS", "DOOR.SYS is too short"]),
    ("WWIV", {"CHAIN.TXT": chain_txt()},
     ["Caller: Bob Marx", "Security level: 255", "Time left: (59|60) minutes"],
     {"CHAIN.TXT": lines(20, {})},
     ["No visit: Erreur (223) - Peut pas lire CHAIN.TXT"]),
    ("QBBS", {"DORINFO1.DEF": dorinfo()},
     ["Caller: JEAN TREMBLAY", "Security level: 50", "Time left: (44|45) minutes"],
     {},
     ["No visit: Erreur (218) - Peut pas ouvrir DORINFOx.DEF", "DORINFO1.DEF does not exist"]),
    ("RBBS", {"MESSAGES": messages("X"), "DORINFO1.DEF": dorinfo()},
     ["Caller: JEAN TREMBLAY"],
     {"DORINFO1.DEF": dorinfo()},
     ["No visit: Erreur (210) - Peut pas ouvrir BBS MESSAGES.", "MESSAGES does not exist"]),
    ("RBBS15", {"MESSAGES": messages("LOUIS RIEL"), "USERS": users("LOUIS RIEL", 20),
                "PASSWRDS": "PW,20,60\r\n"},
     ["Caller: LOUIS RIEL", "Security level: 20"],
     {"MESSAGES": messages("LOUIS RIEL"), "USERS": users("LOUIS RIEL", 20),
      "PASSWRDS": "PW,30,60\r\n"},
     ["No visit: Erreur (209) - La securite ne coordonne pas dans BBS PASSWRDS.",
      "no line of", "has the caller's security level"]),
    ("PCBOARD14", {"PCBOARD.SYS": pcboard(14)},
     ["Caller: PIERRE ROY", "Security level: 100", "Time left: (59|60) minutes"],
     {"PCBOARD.SYS": b"-1" * 20},
     ["No visit: Erreur (215) - Peut pas lire PCBOARD.SYS", "PCBOARD.SYS is too short"]),
    ("WILDCAT", {"CALLINFO.BBS": callinfo()},
     ["Caller: MARIE CURIE", "Security level: 40"],
     {"CALLINFO.BBS": lines(27, {})},
     ["No visit: Erreur (217) - Peut pas lire CALLINFO.BBS"]),
    ("SPITFIREM", {"SFMESS.DAT": sfdoors()},
     ["Caller: Paul Martin", "Security level: 60"],
     {},
     ["No visit: Erreur (228) - Peut pas ouvrir SFMESS.DAT", "SFMESS.DAT does not exist"]),
]


class CheckFixture:
    """A casino made by mirainit with the test BBS's configuration, and its BBS directory."""

    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="mirabet-check-")
        os.chmod(self.cwd, 0o755)
        subprocess.run([MIRAINIT], cwd=self.cwd, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(self.cwd, "MIRABET.CFG"), "w", newline="") as f:
            f.write(CFG)
        self.bbs = os.path.join(self.cwd, "bbs")
        os.mkdir(self.bbs)

    def tearDown(self):
        shutil.rmtree(self.cwd, ignore_errors=True)

    def write(self, files):
        shutil.rmtree(self.bbs)
        os.mkdir(self.bbs)
        for name, content in files.items():
            if isinstance(content, str):
                content = content.encode("latin-1")
            with open(os.path.join(self.bbs, name), "wb") as f:
                f.write(content)

    def check(self, args, stdin=subprocess.PIPE, env=None, pass_fds=(), prefix=(),
              program=MIRABET):
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("MIRABET_") and k != "DOOR_SOCKET_FD"}
        environment.update(env or {})
        feed = {"input": b""} if stdin == subprocess.PIPE else {"stdin": stdin}
        before = self.casino_files()
        p = subprocess.run(list(prefix) + [program, "--check"] + args, cwd=self.cwd,
                           capture_output=True, env=environment, pass_fds=pass_fds, timeout=30,
                           **feed)
        # No casino file is changed or created but the report file, nothing is logged.
        self.assertEqual(self.casino_files(), before)
        self.assertEqual(p.stderr, b"")
        return p.returncode, p.stdout.decode("latin-1")

    def casino_files(self):
        files = snapshot(self.cwd)
        files.pop(REPORT, None)
        return files

    def report_file(self):
        with open(os.path.join(self.cwd, REPORT), "rb") as f:
            return f.read().decode("latin-1")


class Check(CheckFixture, unittest.TestCase):
    def test_each_family_good_and_broken(self):
        for bbs_type, good, words, broken, failure in FAMILIES:
            with self.subTest(type=bbs_type):
                self.write(good)
                code, out = self.check(["1", self.bbs, bbs_type])
                self.assertEqual(code, 0, out)
                for w in words + ["Node: 1", "Line: standard input and output",
                                  "standard input is a pipe", "Rights: this user can write",
                                  "A visit would start."]:
                    self.assertRegex(out, w)
                self.write(broken)
                code, out = self.check(["1", self.bbs, bbs_type])
                self.assertEqual(code, 1, out)
                for w in failure:
                    self.assertIn(w, out)
                self.assertNotIn("A visit would start.", out)

    def test_nodes_bbs_and_the_directory(self):
        self.write({"DOOR32.SYS": door32(), "NODES.BBS": "COM1\r\nCOM2\r\n"})
        code, out = self.check(["2", self.bbs, "DOOR32"])
        self.assertEqual(code, 0, out)
        self.assertIn("Port: COM2", out)
        code, out = self.check(["3", self.bbs, "DOOR32"])
        self.assertEqual(code, 1, out)
        self.assertIn("Erreur (202) - Numero de la node invalide.", out)
        self.assertIn("has no line 3 for node 3", out)
        code, out = self.check(["1", os.path.join(self.cwd, "nowhere"), "DOOR32"])
        self.assertEqual(code, 1, out)
        self.assertIn("Erreur (242) - Peut pas ouvrir DOOR32.SYS", out)
        self.assertIn("nowhere/ does not exist", out)
        code, out = self.check(["1", self.bbs, "PCB"])
        self.assertEqual(code, 1, out)
        self.assertIn("Erreur (234) - Sorte de BBS inconnue.", out)
        self.assertIn('"PCB" is not a BBS type', out)

    def test_the_line_it_would_use(self):
        ours, theirs = socket.socketpair()
        try:
            self.write({"DOOR32.SYS": door32(comm=2, handle=theirs.fileno(), bbs="WWIV 5")})
            code, out = self.check(["1", self.bbs, "DOOR32"], stdin=subprocess.DEVNULL,
                                   pass_fds=(theirs.fileno(),))
            self.assertEqual(code, 0, out)
            self.assertIn("Line: socket on descriptor %d (Unix)" % theirs.fileno(), out)
            self.assertIn("Telnet: off", out)
            # A handle no descriptor has: nothing else carries the caller.
            self.write({"DOOR32.SYS": door32(comm=2, handle=900, bbs="WWIV 5")})
            code, out = self.check(["1", self.bbs, "DOOR32"], stdin=subprocess.DEVNULL)
            self.assertEqual(code, 1, out)
            self.assertIn("Erreur (245) - Peut pas trouver la ligne de l'appelant.", out)
            self.assertIn("standard input is /dev/null", out)
            self.assertIn("which is not open", out)
            # The sysop's setting wins: the check connects, as the door would.
            listener = socket.socket()
            listener.bind(("127.0.0.1", 0))
            listener.listen(1)
            port = listener.getsockname()[1]
            try:
                code, out = self.check(["1", self.bbs, "DOOR32"], stdin=subprocess.DEVNULL,
                                       env={"MIRABET_COM1": "tcp:127.0.0.1:%d" % port})
                self.assertEqual(code, 0, out)
                self.assertIn("Line: TCP connection to 127.0.0.1 port %d" % port, out)
                self.assertIn("as the sysop set", out)
            finally:
                listener.close()
            # Nobody listens there now: no visit, and why.
            code, out = self.check(["1", self.bbs, "DOOR32"], stdin=subprocess.DEVNULL,
                                   env={"MIRABET_COM1": "tcp:127.0.0.1:%d" % port})
            self.assertEqual(code, 1, out)
            self.assertIn("Erreur (245) - Peut pas trouver la ligne de l'appelant.", out)
            self.assertIn("  but it cannot be opened: tcp:127.0.0.1:%d: Connection refused\n"
                          % port, out)
            self.assertNotIn("A visit would start.", out)
        finally:
            ours.close()
            theirs.close()

    def test_a_serial_device_the_doors_user_cannot_open(self):
        # A pseudo-terminal stands in for the port: root:dialout, mode 0660, as Debian gives
        # /dev/ttyS0, for a door run as "nobody"; not root, one of this user's own, mode 0.
        self.write({"DOOR.SYS": door_sys()})
        master, slave = os.openpty()
        device = os.ttyname(slave)
        try:
            if AS_ROOT:
                os.chown(device, 0, grp.getgrnam("dialout").gr_gid)
                os.chmod(device, 0o660)
                prefix, door = AS_OTHER_USER, reachable_program(MIRABET)
                os.chmod(self.cwd, 0o777 | stat.S_ISVTX)  # nobody may write the casino
                for name in os.listdir(self.cwd):
                    if os.path.isfile(os.path.join(self.cwd, name)):
                        os.chmod(os.path.join(self.cwd, name), 0o666)
            else:
                os.chmod(device, 0)
                prefix, door = [], MIRABET
            env = {"MIRABET_COM1": device}
            code, out = self.check(["1", self.bbs, "GAP"], stdin=subprocess.DEVNULL, env=env,
                                   prefix=prefix, program=door)
            self.assertEqual(code, 1, out)
            self.assertIn("No visit: Erreur (245) - Peut pas trouver la ligne de l'appelant.\n"
                          "Line: serial device %s\n" % device, out)
            self.assertIn("  but it cannot be opened: %s: Permission denied" % device, out)
            if AS_ROOT:
                self.assertIn("(group dialout): the door's user joins it: usermod -a -G "
                              "dialout nobody, then the BBS is started again\n", out)
            # The visit is refused with the same reason, never played as a caller gone.
            clock = ["%s=%s" % kv for kv in faketime_env().items()] + ["FAKETIME=+0 x20"]
            visit = subprocess.run(list(prefix) + ["env", "MIRABET_COM1=" + device] + clock +
                                   [door, "1", self.bbs, "GAP"], cwd=self.cwd,
                                   stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            self.assertEqual(visit.returncode, 1, visit.stderr)
            self.assertIn("error 245: no usable line to the caller: node 1, COM port 1: serial "
                          "device %s (MIRABET_COM1=%s: the serial device %s, as the sysop set) "
                          "cannot be opened: %s: Permission denied"
                          % (device, device, device, device), visit.stderr.decode("latin-1"))
            self.assertFalse(os.path.exists(os.path.join(self.cwd, "BULLET")))
        finally:
            os.close(master)
            os.close(slave)

    def test_bytes_of_the_file_reach_the_screen_as_text(self):
        self.write({"DOOR32.SYS": door32(bbs="\x1b[2J\x1b]0;x\x07BBS").replace(
            "Jeannot", "Je\x1b[31mannot")})
        code, out = self.check(["1", self.bbs, "DOOR32"])
        self.assertEqual(code, 0, out)
        self.assertNotIn("\x1b", out)
        self.assertNotIn("\x07", out)
        self.assertIn("Caller: Je?[31mannot", out)


def unwritable(casino):
    """The door's user may not write the casino: run as root, the door is "nobody" (the
    directory and files stay root's, mode 755 and 644); otherwise they are made read-only."""
    if AS_ROOT:
        return AS_OTHER_USER
    for root, dirs, names in os.walk(casino):
        for name in names:
            os.chmod(os.path.join(root, name), 0o444)
        os.chmod(root, 0o555)
    return []


def writable_again(casino):
    for root, dirs, names in os.walk(casino):
        os.chmod(root, 0o755)


class TheVisitsChecks(CheckFixture, unittest.TestCase):
    """The check runs the checks of a visit's start on the casino: what would refuse the visit
    refuses the check, in the same words."""

    def tearDown(self):
        writable_again(self.cwd)
        super().tearDown()

    def test_a_casino_the_doors_user_cannot_write(self):
        self.write({"DOOR.SYS": door_sys()})
        player_file = os.path.realpath(os.path.join(self.cwd, "CSPLAYER.DAT"))
        if AS_ROOT:
            # Root writes everything: the check says so, and its report file is root's.
            code, out = self.check(["1", self.bbs, "GAP"])
            self.assertEqual(code, 0, out)
            self.assertIn("  note: root can write every file: run the check as the BBS's user",
                          out)
        prefix = unwritable(self.cwd)
        door = reachable_program(MIRABET) if AS_ROOT else MIRABET
        code, out = self.check(["1", self.bbs, "GAP"], prefix=prefix, program=door)
        self.assertEqual(code, 1, out)
        # What mends it: the casino given to the door's user (run as root, the casino is
        # root's and the check runs as "nobody"), or this user's own file made writable.
        mend = ("; it belongs to root (mode 0644) and the door runs as nobody: chown -R nobody: "
                + os.path.realpath(self.cwd) if AS_ROOT else
                "; it is %s's own, mode 0444: chmod u+w %s" % (pwd.getpwuid(os.geteuid()).pw_name,
                                                              player_file))
        self.assertIn("No visit: Erreur (252) - Le casino ne peut pas sauvegarder la partie.\n"
                      "  because error 252: refused before play: the visit could not be saved: "
                      "%s: Permission denied%s\n" % (player_file, mend), out)
        self.assertNotIn("A visit would start.", out)
        if AS_ROOT:
            self.assertIn("as user nobody", out)
        # The report file cannot be written either: the check says so, and where else it is.
        self.assertRegex(out, r"This report is not in %s \(it cannot be written: Permission "
                              r"denied%s\)" % (re.escape(os.path.join(self.cwd, REPORT)),
                                               ", it belongs to root" if AS_ROOT else ""))
        # The visit itself is refused for the same reason. libfaketime is loaded by the door
        # alone: its shared clock would belong to root.
        clock = ["%s=%s" % kv for kv in faketime_env().items()] + ["FAKETIME=+0 x20"]
        visit = subprocess.run(list(prefix) + ["env"] + clock + [door, "1", self.bbs, "GAP"],
                               cwd=self.cwd, input=b"", capture_output=True, timeout=60)
        self.assertEqual(visit.returncode, 1)
        self.assertIn("error 252: refused before play: the visit could not be saved: %s: "
                      "Permission denied" % player_file, visit.stderr.decode("latin-1"))

    def test_a_casino_without_its_data_files(self):
        self.write({"DOOR.SYS": door_sys()})
        os.remove(os.path.join(self.cwd, "CSPLAYER.DAT"))
        code, out = self.check(["1", self.bbs, "GAP"])
        self.assertEqual(code, 1, out)
        self.assertIn("No visit: Erreur (110) - Peut pas ouvrir le fichier des joueurs. [MNT01]\n"
                      "  because error 110 [MNT01]: cannot open the player file CSPLAYER.DAT: "
                      "%s/CSPLAYER.DAT: No such file or directory\n"
                      % os.path.realpath(self.cwd), out)
        self.assertFalse(os.path.exists(os.path.join(self.cwd, "MIRABET.ERR")))

    def test_the_sample_configuration_is_told(self):
        self.write({"DOOR.SYS": door_sys()})
        with open(DEMO_CFG, "rb") as sample, \
                open(os.path.join(self.cwd, "MIRABET.CFG"), "wb") as cfg:
            cfg.write(sample.read())
        code, out = self.check(["1", self.bbs, "GAP"])
        self.assertEqual(code, 0, out)  # a warning: the visit would start
        path = os.path.join(os.path.realpath(self.cwd), "MIRABET.CFG")
        self.assertIn('Warning: %s is still the sample configuration (line 1, the BBS\'s name, '
                      '"Le BBS de Demonstration"; line 4, the sysop\'s name, "SYSOP"; line 5, '
                      "the player editor's password, the sample's): edit it" % path, out)
        self.assertNotIn("demo", out.replace("Demonstration", ""))  # the password is not shown
        # An edited configuration draws no warning, a missing one the defaults'.
        with open(os.path.join(self.cwd, "MIRABET.CFG"), "w", newline="") as cfg:
            cfg.write(CFG)
        code, out = self.check(["1", self.bbs, "GAP"])
        self.assertNotIn("Warning", out)
        self.assertIn("Configuration: %s" % path, out)
        os.remove(path)
        code, out = self.check(["1", self.bbs, "GAP"])
        self.assertEqual(code, 0, out)
        self.assertIn("Warning: error 100 [MNT01]: cannot open the configuration file "
                      "MIRABET.CFG: %s: No such file or directory; a visit goes on with the "
                      "default settings (the BBS named \"BBS\", the bulletin BULLET, no player "
                      "editor): put one there, a copy of examples/MIRABET.CFG of the package's "
                      "documentation, edited (five lines: your BBS's name, the documentation "
                      "file, the bulletin file, the sysop's name and the player editor's "
                      "password)\n" % path, out)
        self.assertNotIn("sample", out)
        # One that stops short is told to have every line.
        with open(path, "w", newline="") as cfg:
            cfg.write("Le Relais\r\nMIRABET.DOC\r\n")
        code, out = self.check(["1", self.bbs, "GAP"])
        self.assertEqual(code, 0, out)
        self.assertIn("Warning: error 105 [MNT01]: the configuration file MIRABET.CFG has no "
                      "line 3 (bulletin file): %s: it ends before line 3; a visit goes on with "
                      "the default settings for the lines missing: give it every line, each "
                      "ended (five lines: " % path, out)

    def test_another_door_on_the_node(self):
        self.write({"DOOR.SYS": door_sys()})
        # A door of node 1 holds its byte of the lock file (65536 + 32768 + 1).
        holder = subprocess.Popen(
            ["/usr/bin/python3", "-c",
             "import fcntl, os, struct, sys\n"
             "fd = os.open('CSPLAYER.LCK', os.O_RDWR | os.O_CREAT, 0o644)\n"
             "lock = struct.pack('hhqqi', fcntl.F_WRLCK, 0, 65536 + 32768 + 1, 1, 0)\n"
             "fcntl.fcntl(fd, 37, lock)\n"  # F_OFD_SETLK
             "print('held', flush=True)\n"
             "sys.stdin.read()\n"],
            cwd=self.cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            self.assertEqual(holder.stdout.readline(), b"held\n")
            code, out = self.check(["1", self.bbs, "GAP"])
            self.assertEqual(code, 1, out)
            self.assertIn("No visit: Erreur (251) - La node 1 est deja en usage.", out)
            self.assertIn("node 1 (lock in %s/CSPLAYER.LCK)" % os.path.realpath(self.cwd), out)
            code, out = self.check(["2", self.bbs, "GAP"])
            self.assertEqual(code, 0, out)
        finally:
            holder.stdin.close()
            holder.wait(timeout=10)


class WhatTheBbsHandsOver(CheckFixture, unittest.TestCase):
    """The hint of a wrong type, paths as a sysop writes them, what the door draws."""

    def test_a_wrong_type_names_the_type_of_the_drop_file_there(self):
        self.write({"DOOR.SYS": door_sys()})
        code, out = self.check(["1", self.bbs, "DOOR32"])
        self.assertEqual(code, 1, out)
        self.assertIn("No visit: Erreur (242) - Peut pas ouvrir DOOR32.SYS\n  because %s/"
                      "DOOR32.SYS does not exist (names are found in any case); the BBS "
                      "directory holds DOOR.SYS (type GAP): give that type on the command line"
                      % self.bbs, out)
        # Two of them: both named. The visit's report gives the same hint.
        self.write({"DOOR.SYS": door_sys(), "chain.txt": chain_txt()})
        environment = dict(os.environ, FAKETIME="+0 x20", **faketime_env())
        visit = subprocess.run([MIRABET, "1", self.bbs, "DOOR32"], cwd=self.cwd, input=b"",
                               capture_output=True, env=environment, timeout=60)
        self.assertEqual(visit.returncode, 1)
        self.assertIn("error 242: cannot open the drop file DOOR32.SYS: node 1, BBS directory %s/, "
                      "DOOR32.SYS: %s/DOOR32.SYS: No such file or directory; the BBS directory "
                      "holds DOOR.SYS (type GAP), CHAIN.TXT (type WWIV): give the type of the "
                      "file the BBS writes for the door" % (self.bbs, self.bbs),
                      visit.stderr.decode("latin-1"))
        # Its own file missing and nothing else there: no hint.
        self.write({})
        code, out = self.check(["1", self.bbs, "GAP"])
        self.assertNotIn("holds", out)

    def test_paths_are_shown_as_a_sysop_writes_them(self):
        # Synchronet hands over "/sbbs/node1/"; DOS-style names use backslashes.
        self.write({"DOOR32.SYS": door32()})
        for directory in [self.bbs + "/", self.bbs + "//", self.bbs]:
            code, out = self.check(["1", directory, "DOOR32"])
            self.assertEqual(code, 0, out)
            self.assertIn("Drop file: %s/DOOR32.SYS\n" % self.bbs, out)
            self.assertNotIn("//", out.replace("BBS directory \"%s\"" % directory, ""))
        self.write({})
        environment = dict(os.environ, FAKETIME="+0 x20", **faketime_env())
        visit = subprocess.run([MIRABET, "1", self.bbs + "/", "DOOR32"], cwd=self.cwd,
                               input=b"", capture_output=True, env=environment, timeout=60)
        err = visit.stderr.decode("latin-1")
        self.assertIn("BBS directory %s/, DOOR32.SYS: %s/DOOR32.SYS:" % (self.bbs, self.bbs), err)
        self.assertNotIn("\\", err)

    def test_what_the_door_draws_whatever_the_emulation(self):
        # WWIV 5 writes emulation 0 on line 10 for a caller it takes for ASCII.
        for emulation, why in [("0", "the drop file says none, which the casino does not "
                                     "follow"),
                               ("1", "as the drop file says")]:
            with self.subTest(emulation=emulation):
                text = door32().split("\n")
                text[9] = emulation
                self.write({"DOOR32.SYS": "\n".join(text)})
                code, out = self.check(["1", self.bbs, "DOOR32"])
                self.assertEqual(code, 0, out)
                self.assertIn("Graphics: ANSI (%s): the casino always sends ANSI cursor moves "
                              "and colours, and draws in the mode each player chose when he "
                              "registered" % why, out)


class WhereTheReportGoes(CheckFixture, unittest.TestCase):
    """Run by the BBS, the check's standard output may be /dev/null or the caller's screen:
    the report is also appended to MIRABET.CHK in the casino directory and sent to the
    system log."""

    def test_the_report_file_holds_each_check(self):
        self.write({"DOOR.SYS": door_sys()})
        code, out = self.check(["1", self.bbs, "GAP"])
        self.assertEqual(code, 0, out)
        path = os.path.join(os.path.realpath(self.cwd), REPORT)
        self.assertIn("This report: %s" % path, out)
        first = self.report_file()
        self.assertRegex(first, r"^== \d{4}-\d\d-\d\d \d\d:\d\d:\d\d mirabet\[\d+\]: mirabet "
                                r"--check 1 %s GAP\n" % re.escape(self.bbs))
        for line in out.splitlines():
            self.assertIn(line + "\n", first)
        # The next check is appended.
        code, out = self.check(["1", self.bbs, "DOOR32"])
        self.assertEqual(code, 1, out)
        second = self.report_file()
        self.assertTrue(second.startswith(first))
        self.assertIn("No visit: Erreur (242)", second[len(first):])

    def test_the_system_log_gets_it(self):
        if not SYSLOG:
            self.skipTest("no private /dev/log here (needs root, unshare --mount and overlayfs)")
        self.write({"DOOR.SYS": door_sys()})
        listener = SyslogListener()
        try:
            argv = listener.wrap([MIRABET, "--check", "1", self.bbs, "GAP"])
            p = subprocess.run(argv, cwd=self.cwd, input=b"", capture_output=True, timeout=30)
            self.assertEqual(p.returncode, 0, p.stdout)
            self.assertIn(b"and the system log (journalctl -t mirabet", p.stdout)
            logged = listener.messages()
            self.assertEqual(len(logged), 1, logged)
            self.assertRegex(logged[0], r"^<13>.*mirabet\[\d+\]: check: Node 1, BBS directory "
                                        r"\"%s\", type \"GAP\": a visit would start; the whole "
                                        r"report is in %s$"
                             % (re.escape(self.bbs), re.escape(os.path.join(self.cwd, REPORT))))
            # What would refuse a visit, with its reason, and the warnings.
            os.remove(os.path.join(self.cwd, "MIRABET.CFG"))
            os.remove(os.path.join(self.bbs, "DOOR.SYS"))
            p = subprocess.run(argv, cwd=self.cwd, input=b"", capture_output=True, timeout=30)
            self.assertEqual(p.returncode, 1, p.stdout)
            logged = listener.messages()
            self.assertEqual(len(logged), 3, logged)
            self.assertRegex(logged[0], r"^<12>.*check: No visit: Erreur \(220\) - Peut pas "
                                        r"ouvrir DOOR.SYS because .*/DOOR.SYS does not exist")
            self.assertRegex(logged[1], r"^<12>.*check: Warning: error 100 \[MNT01\]: cannot "
                                        r"open the configuration file MIRABET.CFG")
            self.assertRegex(logged[2], r"^<12>.*check: Node 1, .*: no visit; the whole report")
        finally:
            listener.close()


if __name__ == "__main__":
    unittest.main()
