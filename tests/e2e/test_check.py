"""`mirabet --check <node> <bbs-directory> <type>`: what it understood from a good drop file
of each family, and why a broken one would not start a visit, with the exit code; it opens
no casino file."""

import os
import shutil
import socket
import subprocess
import tempfile
import unittest

from harness import MIRABET, lines
from test_dropfiles import callinfo, chain_txt, door_sys, dorinfo, messages, pcboard, sfdoors, users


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


class Check(unittest.TestCase):
    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="mirabet-check-")  # the casino: empty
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

    def check(self, args, stdin=subprocess.PIPE, env=None, pass_fds=()):
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("MIRABET_") and k != "DOOR_SOCKET_FD"}
        environment.update(env or {})
        feed = {"input": b""} if stdin == subprocess.PIPE else {"stdin": stdin}
        p = subprocess.run([MIRABET, "--check"] + args, cwd=self.cwd, capture_output=True,
                           env=environment, pass_fds=pass_fds, timeout=30, **feed)
        # Nothing of the casino is opened or created.
        self.assertEqual(sorted(os.listdir(self.cwd)), ["bbs"])
        return p.returncode, p.stdout.decode("latin-1")

    def test_each_family_good_and_broken(self):
        for bbs_type, good, words, broken, failure in FAMILIES:
            with self.subTest(type=bbs_type):
                self.write(good)
                code, out = self.check(["1", self.bbs, bbs_type])
                self.assertEqual(code, 0, out)
                for w in words + ["Node: 1", "Line: standard input and output",
                                  "standard input is a pipe", "A visit would start."]:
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
            # The sysop's setting wins.
            code, out = self.check(["1", self.bbs, "DOOR32"], stdin=subprocess.DEVNULL,
                                   env={"MIRABET_COM1": "tcp:127.0.0.1:2323"})
            self.assertEqual(code, 0, out)
            self.assertIn("Line: TCP connection to 127.0.0.1 port 2323", out)
            self.assertIn("as the sysop set", out)
        finally:
            ours.close()
            theirs.close()

    def test_bytes_of_the_file_reach_the_screen_as_text(self):
        self.write({"DOOR32.SYS": door32(bbs="\x1b[2J\x1b]0;x\x07BBS").replace(
            "Jeannot", "Je\x1b[31mannot")})
        code, out = self.check(["1", self.bbs, "DOOR32"])
        self.assertEqual(code, 0, out)
        self.assertNotIn("\x1b", out)
        self.assertNotIn("\x07", out)
        self.assertIn("Caller: Je?[31mannot", out)


if __name__ == "__main__":
    unittest.main()
