"""Several nodes on one casino directory at once: the daily maintenance runs on one of them
only, and new players registering at the same moment all keep a slot of their own."""

import unittest

from harness import (CFG, Casino, Session, SessionsTestCase, info_record, player_record, players,
                     today_stamp)

NODES = 8


class Nodes(SessionsTestCase):
    def test_maintenance_started_on_several_nodes_runs_once(self):
        self.casino = Casino(init=False, files={"MIRABET.CFG": CFG})
        self.casino.write("CSINFO.DAT", b"Jan 15 1989\0")
        self.casino.write("CSPLAYER.DAT", player_record(1, "ANCIEN", "Vieux", "Jan 02 1990") +
                          player_record(2, "RECENT", "Neuf", today_stamp()))
        # Real time: the nodes wake from the banner's pause together.
        self.sessions = [Session(self.casino, args=["MAINTENANCE"]) for _ in range(NODES)]
        codes = [s.wait_exit(30) for s in self.sessions]
        self.assertEqual(codes, [0] * NODES)
        ran = [s for s in self.sessions
               if b"Compilation de vos informations, Un instant S.V.P...." in s.raw()]
        self.assertEqual(len(ran), 1)
        self.assertEqual(self.casino.read("CSINFO.DAT"), info_record())
        self.assertEqual([p["recordNumber"] for p in players(self.casino)], [0, 2])
        log = self.casino.read("MIRABET.ERR") if self.casino.exists("MIRABET.ERR") else b""
        self.assertNotIn(b"Erreur (11", log)

    def test_new_players_registering_at_once_all_keep_their_own_slot(self):
        # One free slot (mirainit's): every node picks it at the login.
        self.casino = Casino(files={"MIRABET.CFG": CFG})
        self.casino.write("CSINFO.DAT", info_record())
        names = ["JOUEUR %d" % n for n in range(NODES)]
        self.sessions = [Session(self.casino) for _ in names]

        def step(prompt, answer):
            for s in self.sessions:
                s.wait_for(prompt, timeout=30)
            for s, text in zip(self.sessions, answer):
                s.type(text + "\r", pause=0.005)

        step("Entrez votre nom:", names)
        step("pur commencer", [""] * NODES)
        step("Voulez vous jouer", [""] * NODES)
        step("Entrez votre Surnom", ["Surnom %d" % n for n in range(NODES)])
        step("Entrez votre selection (1-4)", ["1"] * NODES)
        step("Entrez votre selection (1-3)", ["3"] * NODES)
        for s in self.sessions:
            s.wait_for("S E L E C T I O N", timeout=30)
            s.type("1", pause=0.005)
        for s in self.sessions:  # all leave at the same moment
            s.wait_for("[x]  Retourner au BBS", timeout=30)
        for s in self.sessions:
            s.type("\r", pause=0)
        self.assertEqual([s.wait_exit(30) for s in self.sessions], [0] * NODES)

        saved = [p for p in players(self.casino) if p["recordNumber"] > 0]
        self.assertEqual(sorted(p["name"].strip() for p in saved), sorted(names))
        self.assertEqual(sorted(p["recordNumber"] for p in saved), list(range(1, NODES + 1)))
        for slot, p in enumerate(players(self.casino), start=1):
            self.assertEqual(p["recordNumber"], slot)
        log = self.casino.read("MIRABET.ERR") if self.casino.exists("MIRABET.ERR") else b""
        self.assertNotIn(b"Erreur (11", log)


if __name__ == "__main__":
    unittest.main()
