"""A caller handed over by each BBS family: NODES.BBS, the family's drop file, the caller's
line on stdio, registration, a move in High/Low and the return to the BBS."""

import math
import os
import struct
import time
import unittest

from harness import CFG, Casino, Session, info_record, lines, players, returning_casino


def door_sys(over=None):
    values = {1: "COM1:", 2: "38400", 3: "8", 4: "1", 5: "38400", 6: "Y", 7: "N", 8: "Y",
              9: "Y", 10: "Jean Tremblay", 15: "110", 18: "1800", 19: "30", 20: "GR"}
    values.update(over or {})
    return lines(52, values)


def chain_txt(over=None):
    values = {1: "27", 2: "EDITOR", 3: "Bob Marx", 11: "255", 14: "1", 15: "1",
              16: "    3600.00", 20: "38400", 21: "1"}
    values.update(over or {})
    return lines(31, values)


def dorinfo():
    return lines(13, {1: "LA BOITE BBS", 4: "COM1", 5: "38400 BAUD,N,8,1", 7: "JEAN",
                      8: "TREMBLAY", 10: "2", 11: "50", 12: "45", 13: "-1"})


def callinfo():
    return lines(28, {1: "MARIE CURIE", 4: "40", 5: "60", 6: "COLOR"}, "\n")


def sfdoors():
    return lines(21, {2: "Paul Martin", 7: "45", 10: "TRUE", 11: "60", 20: "38400"})


def mbf_single(value):
    """A whole number as BASIC's MKS$ writes it (Microsoft Binary Format)."""
    if value == 0:
        return b"\0\0\0\0"
    exponent = math.floor(math.log2(value)) + 1
    mantissa = int(value * 2 ** (24 - exponent))
    return bytes([mantissa & 0xFF, (mantissa >> 8) & 0xFF, (mantissa >> 16) & 0x7F,
                  exponent + 128])


def pcboard(version):
    data = bytearray(b" " * 128)
    data[0:2] = b"-1"
    data[4:6] = b"-1"
    if version == 12:
        data[14:14 + 10] = b"PIERRE ROY"
        data[56:58] = b"-1"
        # Logged on a minute ago with an hour allowed, the times as PCBoard 12 writes them.
        now = time.localtime()
        data[72:76] = mbf_single(max(0, now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec - 60))
        data[76:80] = mbf_single(3600)
    else:
        data[11:12] = b"Y"
        data[84:84 + 10] = b"PIERRE ROY"
        struct.pack_into("<h", data, 109, 60)
    return bytes(data)


def messages(name):
    record = bytearray(b" " * 128)
    record[0:len(name)] = name.encode()
    record[32:33] = b"1"
    record[34:35] = b"1"
    record[58:59] = b"1"
    return b" " * 128 + bytes(record)


def users(name, security):
    record = bytearray(b" " * 128)
    record[0:len(name)] = name.encode()
    struct.pack_into("<h", record, 46, security)
    record[53:54] = b"2"
    struct.pack_into("<h", record, 56, 0)
    struct.pack_into("<h", record, 126, 0)
    return bytes(record)


# type, files in the BBS directory, the caller's name as the drop file gives it
# type, files in the BBS directory, the caller's name and security level as the files give them
FAMILIES = [
    ("RBBS15", {"MESSAGES": messages("LOUIS RIEL"), "USERS": users("LOUIS RIEL", 20),
                "PASSWRDS": "PW,20,60\r\n"}, "LOUIS RIEL", 20),
    ("RBBS", {"MESSAGES": messages("IGNORED"), "DORINFO1.DEF": dorinfo()}, "JEAN TREMBLAY", 50),
    ("QBBS", {"dorinfo1.def": dorinfo()}, "JEAN TREMBLAY", 50),
    ("PCBOARD", {"PCBOARD.SYS": pcboard(12)}, "PIERRE ROY", 100),
    ("PCBOARD14", {"pcboard.sys": pcboard(14)}, "PIERRE ROY", 100),
    ("WILDCAT", {"CALLINFO.BBS": callinfo()}, "MARIE CURIE", 40),
    ("GAP", {"door.sys": door_sys()}, "Jean Tremblay", 110),
    ("WWIV", {"CHAIN.TXT": chain_txt()}, "Bob Marx", 255),
    ("SPITFIRE", {"SFDOORS.DAT": sfdoors()}, "Paul Martin", 60),
    ("SPITFIREK", {"SFMAIN.DAT": sfdoors()}, "Paul Martin", 60),
    ("SPITFIREM", {"sfmess.dat": sfdoors()}, "Paul Martin", 60),
    ("SPITFIREF", {"SFFILE.DAT": sfdoors()}, "Paul Martin", 60),
]


def time_table(lowest_level):
    """CASINO.TIM that lets callers from `lowest_level` up play an hour at any time."""
    table = bytearray(232)
    struct.pack_into("<8h", table, 8, lowest_level, *([32767] * 7))
    struct.pack_into("<8h", table, 76, *([60] * 8))
    return bytes(table)


def bbs_casino(files, nodes="COM1\r\nCOM2\r\n"):
    casino = Casino()
    casino.write("MIRABET.CFG", CFG)
    casino.write("CSINFO.DAT", info_record())
    casino.write(os.path.join("BBS", "NODES.BBS"), nodes or "")
    for name, content in files.items():
        casino.write(os.path.join("BBS", name), content)
    return casino


def register(s, until="S E L E C T I O N"):
    s.wait_for("pur commencer", timeout=30)
    s.enter()
    s.wait_for("Voulez vous jouer")
    s.enter()
    s.wait_for("Entrez votre Surnom")
    s.enter("Surnom")
    s.wait_for("Entrez votre selection (1-4)")
    s.enter("4")
    s.wait_for("Entrez votre selection (1-3)")
    s.enter("3")
    s.wait_for(until, timeout=30)


def visit(test, bbs_type, files, name, level):
    casino = bbs_casino(files)
    # The caller's security level is just enough to play.
    casino.write("CASINO.TIM", time_table(level))
    s = Session(casino, args=["1", "BBS", bbs_type], remote=True, speed=20)
    try:
        register(s)
        # The sysop's status bar carries the caller's name.
        s.pump(0.3)
        test.assertEqual(s.row(24, who="local")[:18], (name + " " * 18)[:18])
        # A move in High/Low: into the game and out by "Sortie".
        s.enter()
        s.wait_for("Mise Basse")
        s.type("1")
        s.enter()
        s.wait_for("S E L E C T I O N")
        # Back to the BBS: the new player is written under the drop file's name.
        s.type("1")
        s.enter()
        test.assertEqual(s.wait_exit(60), 0)
        found = [p for p in players(casino) if p["recordNumber"] > 0]
        test.assertEqual(len(found), 1)
        test.assertEqual(found[0]["name"], (name + " " * 31)[:31])
        test.assertEqual(found[0]["nickname"], "Surnom")
        test.assertEqual(found[0]["graphicsMode"], 3)
    finally:
        s.close()
        casino.remove()


class EachFamily(unittest.TestCase):
    """One visit per BBS type name (a test each, so that each has its own descriptors)."""


def refused(test, bbs_type, files, level):
    casino = bbs_casino(files)
    casino.write("CASINO.TIM", time_table(level + 1))
    s = Session(casino, args=["1", "BBS", bbs_type], remote=True, speed=20)
    try:
        register(s, until="Desolee, vous n'avez pas la securite requise pour jouer.")
        test.assertEqual(s.wait_exit(60), 0)
        test.assertFalse(any(p["recordNumber"] > 0 for p in players(casino)))
    finally:
        s.close()
        casino.remove()


class EachFamilyLevel(unittest.TestCase):
    """One level short of the drop file's security level, each caller is refused."""


for _type, _files, _name, _level in FAMILIES:
    setattr(EachFamily, "test_" + _type.lower(),
            lambda self, t=_type, f=_files, n=_name, lv=_level: visit(self, t, f, n, lv))
    setattr(EachFamilyLevel, "test_" + _type.lower(),
            lambda self, t=_type, f=_files, lv=_level: refused(self, t, f, lv))


class Failures(unittest.TestCase):
    CASES = [
        ("GAP", {}, "Erreur (220) - Peut pas ouvrir DOOR.SYS"),
        ("GAP", {"DOOR.SYS": lines(30, {})}, "Erreur (221) - Peut pas lire DOOR.SYS"),
        ("WWIV", {"CHAIN.TXT": lines(20, {})}, "Erreur (223) - Peut pas lire CHAIN.TXT"),
        ("QBBS", {}, "Erreur (218) - Peut pas ouvrir DORINFOx.DEF"),
        ("PCBOARD14", {"PCBOARD.SYS": b"-1" * 20}, "Erreur (215) - Peut pas lire PCBOARD.SYS"),
        ("SPITFIREM", {}, "Erreur (228) - Peut pas ouvrir SFMESS.DAT"),
        ("PCB", {}, "Erreur (234) - Sorte de BBS inconnue."),
    ]

    def failing_run(self, args, files, message, shown, nodes="COM1\r\nCOM2\r\n"):
        casino = bbs_casino(files, nodes=nodes)
        if nodes is None:
            # A NODES.BBS that is there but cannot be opened (a link to itself).
            path = casino.file(os.path.join("BBS", "NODES.BBS"))
            os.remove(path)
            os.symlink("NODES.BBS", path)
        s = Session(casino, args=args, remote=True, speed=20)
        try:
            self.assertEqual(s.wait_exit(30), 1)
            if shown:  # to the sysop and the caller
                self.assertIn(message.encode(), s.raw("local"))
                self.assertIn(message.encode(), s.raw("caller"))
            self.assertIn(message.encode(), casino.read("MIRABET.ERR"))
            self.assertFalse(casino.exists("BULLET"))
            self.assertFalse(any(p["recordNumber"] > 0 for p in players(casino)))
        finally:
            s.close()
            casino.remove()

    def test_each_failure_is_shown_logged_and_ends_with_1(self):
        for bbs_type, files, message in self.CASES:
            with self.subTest(bbs=bbs_type, message=message):
                self.failing_run(["1", "BBS", bbs_type], files, message, shown=True)

    def test_nodes_bbs_failures_are_logged_only(self):
        for nodes, node, message in [(None, "1", "Erreur (201) - Peut pas ouvrir la node."),
                                     ("COM1\r\n", "3", "Erreur (202) - Numero de la node invalide."),
                                     ("LOCAL\r\n", "1", "Erreur (203) - Nom de port invalide.")]:
            with self.subTest(message=message):
                self.failing_run([node, "BBS", "GAP"], {"DOOR.SYS": door_sys()}, message,
                                 shown=False, nodes=nodes)


class CallerTime(unittest.TestCase):
    def test_time_from_door_sys(self):
        # Four minutes left: the five-minute warning comes at the first wait.
        casino = bbs_casino({"DOOR.SYS": door_sys({18: "240"})})
        s = Session(casino, args=["1", "BBS", "GAP"], remote=True, speed=20)
        try:
            s.wait_for("ATTENTION - Il reste 5 minutes a la Partie!!!", timeout=30)
        finally:
            s.close()
            casino.remove()


class Supervisor(unittest.TestCase):
    """No BBS directory: the caller comes from the supervisor's files, and the supervisor
    takes over again at the end of the visit."""

    def test_visit_through_the_supervisor(self):
        casino = returning_casino(name="JOUEUR")
        casino.write("NODES.BBS", "COM1\r\n")
        casino.write("TIMEOFF1.DOR", "86000\r\n2\r\n0\r\n0\r\n0\r\n2\r\nMON\r\nx\r\n")
        casino.write(os.path.join("MON", "NAMES.DOR"),
                     b"SOMEBODY".ljust(64, b"\0") + b"JOUEUR".ljust(64, b"\0"))
        casino.write("MONITOR1.EXE", "#!/bin/sh\nprintf '%s|' \"$@\" > monitor-args.txt\n")
        os.chmod(casino.file("MONITOR1.EXE"), 0o755)
        s = Session(casino, args=["1", "", ""], remote=True, speed=20)
        try:
            s.wait_for("S E L E C T I O N", timeout=30)
            self.assertEqual(s.leave_casino(), 0)
            self.assertEqual(casino.read("monitor-args.txt"), b"1|")
            points = casino.read("points1.dor").split(b"\r\n")
            self.assertTrue(points[0].isdigit())
            self.assertEqual(points[1], b"0")
        finally:
            s.close()
            casino.remove()

    def test_missing_files(self):
        casino = returning_casino(name="JOUEUR")
        casino.write("NODES.BBS", "COM1\r\n")
        s = Session(casino, args=["1", "", ""], remote=True, speed=20)
        try:
            self.assertEqual(s.wait_exit(30), 1)
            self.assertIn(b"Erreur (232) - Peut pas ouvrir le Moniteur TIMEOFFx.DOR.",
                          s.raw("local"))
            self.assertIn(b"Erreur (232) - Peut pas ouvrir le Moniteur TIMEOFFx.DOR.",
                          casino.read("MIRABET.ERR"))
        finally:
            s.close()
            casino.remove()


class LocalCallerOfWwiv(unittest.TestCase):
    def test_kb_makes_the_visit_local(self):
        casino = bbs_casino({"CHAIN.TXT": chain_txt({20: "KB"})})
        s = Session(casino, args=["1", "BBS", "WWIV"], remote=False, speed=20)
        try:
            register(s)
            self.assertIn("Casino de Tolvane", s.row(24))
            self.assertEqual(s.leave_casino(), 0)
            # Played under the name CHAIN.TXT gives, not one typed at the console.
            self.assertEqual(players(casino)[0]["name"].rstrip(), "Bob Marx")
        finally:
            s.close()
            casino.remove()


if __name__ == "__main__":
    unittest.main()
