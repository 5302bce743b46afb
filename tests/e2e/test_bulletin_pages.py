"""The door's top ten beside its text bulletin at the end of every visit: BULLET.ANS (ANSI art
with a SAUCE record) and BULLET.HTML (a page linking the sysop's BULLET.CSS), the bulletin
file's extension replaced; the text bulletin itself as it always was, byte for byte."""

import os
import re
import unittest

from harness import Casino, crlf
from league_boards import register_by_visit


def config(bulletin):
    return crlf("Test BBS\nMIRABET.DOC\n%s\nSYSOP\nsecret\n" % bulletin)


class DoorPages(unittest.TestCase):
    def setUp(self):
        self.casino = Casino(files={"MIRABET.CFG": config("BULLET")})

    def tearDown(self):
        self.casino.remove()

    def test_a_visit_writes_the_text_the_art_and_the_page(self):
        register_by_visit(self.casino, "ZOE ROY", "Zoe <&> Cie")
        text = self.casino.read("BULLET")
        date = re.search(rb"Derniere date: (.{24})\r\n", text).group(1)
        self.assertEqual(text, (
            b"\r\n\r\n          C A S I N O   d e   T O L V A N E\r\n"
            b"              Les 10 Meilleurs Gamblers\r\n\r\n      Derniere date: " + date +
            b"\r\n\r\n       Surnom du joueur                  Effort\r\n"
            b" " + b"-" * 48 + b"\r\n"
            b"  Zoe <&> Cie" + b" " * 25 + b"$    10000\r\n\r\n\r\n"))

        ans = self.casino.read("BULLET.ANS")
        self.assertTrue(ans.startswith(b"\x1b[0m\x1b[2J"))
        self.assertIn(b"Zoe <&> Cie", ans)
        self.assertIn(b"\xc9" + b"\xcd" * 76 + b"\xbb", ans)  # the frame's top, CP437
        self.assertEqual(ans[-129:-121], b"\x1aSAUCE00")
        self.assertEqual(int.from_bytes(ans[-38:-34], "little"), len(ans) - 129)

        page = self.casino.read("BULLET.HTML").decode("utf-8")
        self.assertIn('<link rel="stylesheet" href="BULLET.CSS">', page)
        self.assertIn('<td class="nickname">Zoe &lt;&amp;&gt; Cie</td>', page)
        self.assertIn('<td class="money">$10000</td>', page)
        self.assertIn(date.decode(), page)
        # The web server reads the style sheet: readable by everyone, and whole.
        self.assertEqual(os.stat(self.casino.file("BULLET.CSS")).st_mode & 0o444, 0o444)
        self.assertTrue(self.casino.read("BULLET.CSS").endswith(b"}\n"))

    def test_the_extension_is_replaced_and_the_style_sheet_stays_the_sysops(self):
        self.casino.write("MIRABET.CFG", config("BULLET.TXT"))
        self.casino.write("BULLET.CSS", "td { color: red }\n")
        register_by_visit(self.casino, "ANNE", "Anne")
        register_by_visit(self.casino, "BOB", "Bob")
        for name in ("BULLET.TXT", "BULLET.ANS", "BULLET.HTML"):
            self.assertTrue(self.casino.exists(name), name)
        self.assertFalse(self.casino.exists("BULLET.TXT.ANS"))
        page = self.casino.read("BULLET.HTML").decode("utf-8")
        self.assertIn("Anne", page)
        self.assertIn("Bob", page)
        self.assertEqual(self.casino.read("BULLET.CSS"), b"td { color: red }\n")


if __name__ == "__main__":
    unittest.main()
