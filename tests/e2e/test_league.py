"""The InterBBS league with real parts: a coordinator and two members on one machine, each a
casino whose players come from real visits, each with its own binkd on loopback; then every
fault a league meets, each with nothing lost and its reason logged."""

import json
import os
import pwd
import random
import shutil
import signal
import subprocess
import time
import unittest

from harness import player_record
from league_boards import (MIRALEAGUE, Board, BinkdNetwork, LeagueRoot, ThreeBoards, deliver,
                           miraleague, records, register_by_visit)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def accent(casino, nickname, index, byte):
    """Puts the CP437 byte `byte` at `index` of the nickname of the record that holds
    `nickname`: a caller's line is 7-bit, but an old casino's file may hold any byte."""
    raw = bytearray(casino.read("CSPLAYER.DAT"))
    for at in range(0, len(raw), 136):
        nick = raw[at + 34:at + 66].split(b"\0")[0]
        if nick == nickname.encode():
            raw[at + 34 + index] = byte
    casino.write("CSPLAYER.DAT", bytes(raw))


class OverBinkd(unittest.TestCase):
    def setUp(self):
        self.root = LeagueRoot()
        self.hub = Board(self.root.path, "HUB", "Le Hub BBS", hub=True)
        self.alpha = Board(self.root.path, "alpha", "Alpha BBS")
        self.beta = Board(self.root.path, "Beta-2", "Beta BBS")
        self.boards = [self.hub, self.alpha, self.beta]
        for member in (self.alpha, self.beta):
            self.hub.peer(member)
            member.peer(self.hub)
        self.net = None

    def tearDown(self):
        if self.net:
            self.net.close()
        for b in self.boards:
            b.remove()
        self.root.remove()

    def test_run_poll_run_poll_gives_every_board_all_players(self):
        visits = {self.hub: [("HUGO HUB", "Hugo")],
                  self.alpha: [("ANNE ALPHA", "Zoe <&> Cie"), ("ALAIN ALPHA", "Alain")],
                  self.beta: [("BRUNO BETA", "Bruno")]}
        for board, people in visits.items():
            for name, nickname in people:
                register_by_visit(board.casino, name, nickname)
        # "Zoe" as the caller's old DOS casino stored it: "Zo" and CP437 0x82, e acute.
        accent(self.alpha.casino, "Zoe <&> Cie", 2, 0x82)

        self.net = BinkdNetwork(self.root.path, self.hub, [self.alpha, self.beta])
        for _ in range(2):
            for board in self.boards:
                done = board.run()
                self.assertEqual(done.returncode, 0, done.stderr)
            for member in (self.alpha, self.beta):
                self.net.poll(member)

        everyone = {"Hugo": "Le Hub BBS", "Zo\u00e9 <&> Cie": "Alpha BBS",
                    "Alain": "Alpha BBS", "Bruno": "Beta BBS"}
        for board in self.boards:
            rows = board.league_lines()
            self.assertEqual({nick: bbs for nick, money, bbs in rows}, everyone,
                             "%s:\n%s" % (board.id, board.log()))
            self.assertTrue(all(money == 10000 for _, money, _ in rows))
            page = board.casino.read("LEAGUE.HTML").decode("utf-8")
            self.assertIn("<td class=\"nickname\">Zo\u00e9 &lt;&amp;&gt; Cie</td>", page)
            self.assertIn('<link rel="stylesheet" href="LEAGUE.CSS">', page)
            self.assertTrue(page.startswith("<!DOCTYPE html>") and page.endswith("</html>\n"))
            self.assertIn("Zo\u00e9 &lt;&amp;&gt; Cie",
                          board.casino.read("LEAGUE.INC.HTML").decode("utf-8"))
            ans = board.casino.read("LEAGUE.ANS")
            self.assertIn(b"Zo\x82 <&> Cie", ans)
            self.assertEqual(ans[-128:-121], b"SAUCE00")
            self.assertEqual(board.inbox_files(), [])
            self.assertEqual(board.check().returncode, 0, board.check().stdout.decode())
        # Ties of equal money go by board id, whatever the clocks: alpha, Beta-2, HUB.
        self.assertEqual([n for n, _, _ in self.hub.league_lines()],
                         ["Zo\u00e9 <&> Cie", "Alain", "Bruno", "Hugo"])

    def test_the_style_sheet_is_the_sysops(self):
        self.hub.casino.write("LEAGUE.CSS", "body { color: red; }\n")
        register_by_visit(self.hub.casino, "HUGO HUB", "Hugo")
        self.assertEqual(self.hub.run().returncode, 0)
        self.assertEqual(self.hub.casino.read("LEAGUE.CSS"), b"body { color: red; }\n")
        self.assertEqual(self.alpha.run().returncode, 0)
        self.assertIn(b"never again", self.alpha.casino.read("LEAGUE.CSS"))


class Faults(ThreeBoards, unittest.TestCase):
    """A coordinator with members alpha and beta; mail is moved by hand."""

    ALPHA_PLAYERS = (("ANN", "Ann", 5000), ("AL", "Al", 7000))

    def run_ok(self, board, faketime=None):
        done = board.run(faketime=faketime)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode()

    def exchange(self, *members):
        for m in members:
            self.run_ok(m)
            deliver(m, self.hub)
        self.run_ok(self.hub)

    def nicknames(self, board):
        return [n for n, _, _ in board.league_lines()]

    def only_reason(self, board):
        aside = board.set_aside()
        self.assertEqual(len(aside), 1, aside)
        return list(aside.values())[0]

    def test_a_duplicate_and_a_replayed_older_file_are_dropped(self):
        self.run_ok(self.alpha)
        first = deliver(self.alpha, self.hub, keep=True)[0]
        kept = read(first)
        self.run_ok(self.hub)
        # The same file again: dropped, nothing changes.
        write(first, kept)
        self.run_ok(self.hub)
        self.assertIn("dropped l7-alpha-1.mls: a duplicate of sequence 1", self.hub.log())
        # A newer one, then the old one replayed.
        self.alpha.set_players(records(("ANN", "Ann", 6000)))
        self.run_ok(self.alpha)
        deliver(self.alpha, self.hub)
        self.run_ok(self.hub)
        write(first, kept)
        self.run_ok(self.hub)
        self.assertIn("dropped l7-alpha-1.mls: older: sequence 1 of board alpha, which holds 2",
                      self.hub.log())
        self.assertIn(("Ann", 6000, "Alpha BBS"), self.hub.league_lines())
        self.assertNotIn("Al", self.nicknames(self.hub))
        self.assertEqual(self.hub.inbox_files(), [])
        self.assertEqual(self.hub.set_aside(), {})

    def test_a_truncated_file_waits_then_is_set_aside(self):
        self.exchange(self.alpha)
        self.alpha.set_players(records(("ANN", "Ann", 1)))
        self.run_ok(self.alpha)
        path = deliver(self.alpha, self.hub)[0]
        whole = read(path)
        write(path, whole[:len(whole) // 2])
        out = self.run_ok(self.hub)
        self.assertIn("left l7-alpha-2.mls in the inbox for now: incomplete", out)
        self.assertEqual(self.hub.inbox_files(), ["l7-alpha-2.mls"])
        self.assertIn(("Ann", 5000, "Alpha BBS"), self.hub.league_lines())
        # Still cut after an hour and more: set aside, the old data kept.
        self.run_ok(self.hub, faketime="+2h")
        original, reason = self.only_reason(self.hub)
        self.assertEqual(original, "l7-alpha-2.mls")
        self.assertIn("incomplete", reason)
        self.assertIn("still so after 60 minutes", reason)
        self.assertIn(("Ann", 5000, "Alpha BBS"), self.hub.league_lines())
        check = self.hub.check(faketime="+2h")
        self.assertEqual(check.returncode, 1)
        self.assertIn("(was l7-alpha-2.mls): incomplete", check.stdout.decode())

    def test_a_file_arriving_in_two_parts_is_taken_once_whole(self):
        self.run_ok(self.alpha)
        path = deliver(self.alpha, self.hub)[0]
        whole = read(path)
        write(path, whole[:40])
        self.run_ok(self.hub)
        write(path, whole)
        self.run_ok(self.hub)
        self.assertIn(("Ann", 5000, "Alpha BBS"), self.hub.league_lines())
        self.assertEqual(self.hub.set_aside(), {})

    def test_bad_signature_unknown_board_other_league_are_set_aside(self):
        self.exchange(self.alpha, self.beta)
        before = self.hub.league_lines()
        # A money figure changed on the way: the signature no longer holds.
        self.alpha.set_players(records(("ANN", "Ann", 5000)))
        self.run_ok(self.alpha)
        path = deliver(self.alpha, self.hub)[0]
        write(path, read(path).replace(b'"money":5000', b'"money":9999'))
        # A board nobody named, and a board of league 8.
        gamma = Board(self.root.path, "gamma", "Gamma BBS", records=records(("GUS", "Gus", 1)))
        delta = Board(self.root.path, "delta", "Delta BBS", league=8,
                      records=records(("DAN", "Dan", 2)))
        self.boards += [gamma, delta]
        for stranger in (gamma, delta):
            stranger.peer(self.hub)
            self.run_ok(stranger)
            deliver(stranger, self.hub)
        self.run_ok(self.hub)
        reasons = sorted(r for _, r in self.hub.set_aside().values())
        self.assertEqual(len(reasons), 3, reasons)
        self.assertIn("a bad signature: not signed with the key of board alpha", reasons)
        self.assertIn("a file of league 8, not of this league (7)", reasons)
        self.assertTrue(any(r.startswith("from board gamma, which is unknown here")
                            for r in reasons))
        log = self.hub.log()
        for r in reasons:
            self.assertIn(r, log)
        self.assertEqual(self.hub.league_lines(), before)
        self.assertEqual(self.hub.inbox_files(), [])
        # The files are kept whole in bad/ for the sysop.
        for name in self.hub.set_aside():
            self.assertTrue(os.path.getsize(self.hub.path("miraleague", "bad", name)) > 100)

    def test_a_new_season_sets_old_files_aside_and_members_follow(self):
        self.exchange(self.alpha)
        self.run_ok(self.alpha)  # a snapshot of season 1, still on its way
        on_the_way = deliver(self.alpha, self.hub)
        self.assertEqual(len(on_the_way), 1)
        done = miraleague("season", self.hub.casino.path)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(b"Season 2", done.stdout)
        self.assertNotEqual(miraleague("season", self.alpha.casino.path).returncode, 0)
        self.run_ok(self.hub)
        original, reason = self.only_reason(self.hub)
        self.assertEqual(reason, "of season 1, older than the season now (2)")
        self.assertEqual(self.nicknames(self.hub), ["Hal"])
        # The member takes the table of season 2 and sends its players in it.
        deliver(self.hub, self.alpha)
        out = self.run_ok(self.alpha)
        self.assertIn("the coordinator opened season 2", out)
        deliver(self.alpha, self.hub)
        self.run_ok(self.hub)
        self.assertEqual(self.nicknames(self.hub), ["Hal", "Al", "Ann"])
        self.assertIn("saison 2", self.hub.casino.read("LEAGUE").decode("cp437"))

    def test_a_board_gone_quiet_is_named_then_left_out(self):
        self.exchange(self.alpha, self.beta)
        self.assertEqual(self.hub.check().returncode, 0)
        # Fifteen days later beta has still sent nothing new, alpha has.
        self.run_ok(self.alpha, faketime="+15d")
        deliver(self.alpha, self.hub)
        self.run_ok(self.hub, faketime="+15d")
        check = self.hub.check(faketime="+15d")
        self.assertEqual(check.returncode, 1)
        self.assertIn("beta has gone quiet: nothing for 15 days", check.stdout.decode())
        self.assertIn("Bob", self.nicknames(self.hub))
        # After thirty days and more it is left out of the table, and its data kept.
        out = self.run_ok(self.hub, faketime="+31d")
        self.assertIn("board beta left out of the table: nothing from it for 31 days", out)
        self.assertIn("board beta left out of the table", self.hub.log())
        self.assertNotIn("Bob", self.nicknames(self.hub))
        check = self.hub.check(faketime="+31d").stdout.decode()
        self.assertIn("beta has sent nothing for 31 days and is left out of the table", check)
        # It comes back with its next snapshot.
        self.run_ok(self.beta, faketime="+31d")
        deliver(self.beta, self.hub)
        self.run_ok(self.hub, faketime="+31d")
        self.assertIn("Bob", self.nicknames(self.hub))

    def test_a_board_whose_clock_is_a_day_fast_wins_nothing_by_it(self):
        # Equal money on alpha and beta; beta's clock is a day ahead and its players' dates
        # are tomorrow's.
        self.alpha.set_players(records(("ANN", "Ann", 7000)))
        self.beta.set_players([player_record(2, "BOB", "Bob", "Dec 31 2099", money=7000)])
        self.run_ok(self.beta, faketime="+1d")
        deliver(self.beta, self.hub)
        self.run_ok(self.hub)
        self.run_ok(self.alpha)
        deliver(self.alpha, self.hub)
        self.run_ok(self.hub)
        self.assertEqual(self.nicknames(self.hub), ["Hal", "Ann", "Bob"])
        check = self.hub.check().stdout.decode()
        self.assertIn("last sequence 1, taken 0 minutes ago", check)
        # Beta's fast clock does not keep it fresh: it is quiet by the coordinator's clock.
        self.assertIn("beta has gone quiet", self.hub.check(faketime="+16d").stdout.decode())

    def test_an_upper_case_file_name_is_read(self):
        self.run_ok(self.alpha)
        deliver(self.alpha, self.hub, rename=str.upper)
        self.assertEqual(self.hub.inbox_files(), ["L7-ALPHA-1.MLS"])
        self.run_ok(self.hub)
        self.assertEqual(self.hub.inbox_files(), [])
        self.assertIn(("Ann", 5000, "Alpha BBS"), self.hub.league_lines())
        # And the names this program writes are lower case.
        self.assertEqual(self.hub.outbox_files(self.alpha), ["l7-hub-1.mlt"])

    def test_the_league_number_zero_and_bad_ids_are_refused(self):
        for league, board in (("0", "ok"), ("65536", "ok"), ("7", "a/b"), ("7", "x" * 17)):
            done = miraleague("init", self.hub.casino.path + "-none", "--league", league,
                              "--board", board, "--inbox", self.root.path + "/x")
            self.assertNotEqual(done.returncode, 0)
        done = miraleague("init", self.beta.casino.path, "--league", "0", "--board", "zero",
                          "--inbox", self.root.path + "/x")
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"0 would accept every league", done.stderr)

    def check(self, board, faketime=None):
        done = board.check(faketime=faketime)
        return done.returncode, done.stdout.decode()

    def test_before_the_first_exchange_check_names_what_is_still_missing(self):
        for board, missing in ((self.hub, ["no snapshot taken from alpha yet",
                                           "no snapshot taken from beta yet",
                                           "this board has written no table for alpha yet"]),
                               (self.alpha, ["no league table received yet from the coordinator",
                                             "this board has written no snapshot for hub yet"])):
            code, report = self.check(board)
            self.assertEqual(code, 1, report)
            self.assertNotIn("The league is in order", report)
            self.assertNotIn("Not in order", report)
            self.assertIn("Still missing (before the first exchange):", report)
            for m in missing:
                self.assertIn("  - " + m, report)
        # The first table counts the coordinator alone; its art's SAUCE title is whole.
        self.assertIn("wrote the league table, sequence 1, 1 board, for 2 members",
                      self.run_ok(self.hub))
        self.assertEqual(self.hub.casino.read("LEAGUE.ANS")[-121:-86],
                         b"La Ligue: les 10 Meilleurs Gamblers")
        # It shows the keys it holds, to compare with each peer's own.
        _, report = self.check(self.hub)
        self.assertIn("Public key of this board: " + self.hub.key, report)
        for member in (self.alpha, self.beta):
            self.assertIn("key " + member.key, report)

    def test_check_counts_ages_in_hours(self):
        self.exchange(self.alpha, self.beta)
        deliver(self.hub, self.alpha)
        self.run_ok(self.alpha)
        # The mail is left to flow as it should: every file is taken and answered.
        for when, age in (("+50m", "50 minutes"), ("+5h", "5 hours"), ("+3d", "3 days")):
            _, report = self.check(self.alpha, faketime=when)
            self.assertIn("League table: sequence 1, taken %s ago" % age, report)
        _, report = self.check(self.hub, faketime="+5h")
        self.assertIn("last sequence 1, taken 5 hours ago", report)

    def test_files_delivered_to_another_folder_are_named_within_the_hour(self):
        # The mailer takes alpha's snapshot, but the coordinator's table lands elsewhere.
        self.exchange(self.alpha)
        elsewhere = os.path.join(self.root.path, "elsewhere")
        os.makedirs(elsewhere)
        self.run_ok(self.alpha)
        deliver(self.alpha, self.hub)
        self.run_ok(self.hub)
        for name in self.hub.outbox_files(self.alpha):
            shutil.move(os.path.join(self.hub.outboxes["alpha"], name), elsewhere)
        self.run_ok(self.alpha)
        code, report = self.check(self.alpha)
        self.assertEqual(code, 1, report)  # no table yet: still missing
        self.assertIn("no league table received yet", report)
        code, report = self.check(self.alpha, faketime="+50m")
        self.assertEqual(code, 1, report)
        self.assertIn("this board's files for hub have left the outbox, and nothing has come "
                      "from hub since, for 50 minutes: its files do not reach the inbox " +
                      self.alpha.inbox, report)

    def test_a_member_whose_files_the_coordinator_sets_aside_is_not_in_order(self):
        # The coordinator holds beta's key for alpha: alpha's snapshots do not verify there.
        done = miraleague("peer", self.hub.casino.path, "alpha", self.beta.key, "--outbox",
                          self.hub.outboxes["alpha"])
        self.assertEqual(done.returncode, 0, done.stderr)
        for _ in range(3):
            self.run_ok(self.alpha)
            deliver(self.alpha, self.hub)
            self.run_ok(self.hub)
            deliver(self.hub, self.alpha)
        self.run_ok(self.alpha)
        code, report = self.check(self.alpha)
        self.assertEqual(code, 1, report)
        self.assertIn("the coordinator's last table does not count this board, though snapshot",
                      report)
        self.assertIn("compare the key it holds for alpha with this board's public key", report)
        code, report = self.check(self.hub)
        self.assertEqual(code, 1, report)
        self.assertIn("a bad signature: not signed with the key of board alpha", report)
        self.assertIn("key " + self.beta.key, report)

    def test_an_unreadable_secret_key_is_named_by_check_and_run(self):
        if os.geteuid() == 0:
            self.skipTest("root reads every file: test_league_service takes the BBS's user")
        key = self.alpha.path("miraleague", "secret.key")
        os.chmod(key, 0)
        code, report = self.check(self.alpha)
        self.assertEqual(code, 1, report)
        self.assertIn("cannot read this board's secret key %s: Permission denied" % key, report)
        done = self.alpha.run()
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"Permission denied; it must belong to", done.stderr)

    def test_a_second_run_says_whom_it_waits_for(self):
        import fcntl
        lock_path = self.alpha.path("miraleague", "run.lock")
        with open(lock_path, "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            lock.write("%d\n" % os.getpid())
            lock.flush()
            second = subprocess.Popen([os.path.join(os.environ.get("MIRA_BUILD", ""),
                                                    "miraleague"), "run",
                                       self.alpha.casino.path],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            line = second.stderr.readline().decode()
            self.assertIsNone(second.poll())
            self.assertEqual(line, "miraleague: another run holds %s (process %d of user %s); "
                             "waiting for it to end\n" % (lock_path, os.getpid(),
                                                           pwd.getpwuid(os.geteuid()).pw_name))
        self.assertEqual(second.wait(60), 0)
        second.stdout.close()
        second.stderr.close()

    def test_the_secret_key_is_private_and_never_printed(self):
        key_file = self.alpha.path("miraleague", "secret.key")
        self.assertEqual(os.stat(key_file).st_mode & 0o777, 0o600)
        with open(key_file) as f:
            secret = f.read().strip()
        outputs = self.alpha.check().stdout.decode() + self.run_ok(self.alpha) + self.alpha.log()
        self.assertNotIn(secret[:32], outputs)
        with open(self.alpha.path("miraleague", "settings.json")) as f:
            self.assertNotIn(secret[:32], json.dumps(json.load(f)))


def peak_rss_mib(args):
    """Runs a program to its end under GNU time; (exit status, its peak resident memory in
    MiB). A child of this test would count this process's own memory from before its exec."""
    done = subprocess.run(["/usr/bin/time", "-f", "peak %M"] + args, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=600)
    peak = [line for line in done.stderr.decode().splitlines() if line.startswith("peak ")]
    return done.returncode, int(peak[-1].split()[1]) / 1024.0


class Unsigned(unittest.TestCase):
    """Files nobody signed, as large as a league file may be: never parsed, and the memory of
    a run or a check stays small whatever the inbox holds."""

    BOMBS = 40
    BOUND_MIB = 64

    def setUp(self):
        # AddressSanitizer keeps freed memory aside a while and maps its own: a sanitized
        # build is held to a looser bound, still far under what reading them all would take.
        with open(MIRALEAGUE, "rb") as f:
            if b"__asan_init" in f.read():
                self.BOUND_MIB = 1024

    def bomb(self):
        document = b"[" * (16 << 20)
        return b"MIRALG01" + len(document).to_bytes(4, "little") + document + b"s" * 64

    def test_forty_unsigned_16_mib_files_are_set_aside_in_a_small_memory(self):
        root = LeagueRoot()
        hub = Board(root.path, "hub", "Hub BBS", hub=True, records=records(("HAL", "Hal", 9000)))
        alpha = Board(root.path, "alpha", "Alpha BBS", records=records(("ANN", "Ann", 5000)))
        try:
            hub.peer(alpha)
            alpha.peer(hub)
            self.assertEqual(alpha.run().returncode, 0)
            deliver(alpha, hub)
            bomb = self.bomb()

            def plant():
                # Named as alpha's (its key is known, so each is read and hashed whole) and
                # as boards nobody named (refused on their name alone).
                for n in range(self.BOMBS):
                    board = "alpha" if n % 2 == 0 else "x%d" % n
                    write(os.path.join(hub.inbox, "l7-%s-%d.mls" % (board, 100 + n)), bomb)

            plant()
            started = time.monotonic()
            code, rss = peak_rss_mib([MIRALEAGUE, "run", hub.casino.path])
            took = time.monotonic() - started
            print("\nrun over %d unsigned 16 MiB files: %.1f s, peak RSS %.1f MiB"
                  % (self.BOMBS, took, rss))
            self.assertEqual(code, 0)
            self.assertLess(rss, self.BOUND_MIB)
            self.assertIn(("Ann", 5000, "Alpha BBS"), hub.league_lines())
            reasons = [r for _, r in hub.set_aside().values()]
            self.assertEqual(len(reasons), self.BOMBS)
            self.assertEqual(sum(r == "a bad signature: not signed with the key of board alpha"
                                 for r in reasons), self.BOMBS // 2)
            self.assertEqual(sum("which is unknown here" in r for r in reasons), self.BOMBS // 2)
            self.assertEqual(hub.inbox_files(), [])

            plant()
            code, rss = peak_rss_mib([MIRALEAGUE, "check", hub.casino.path])
            print("check over %d unsigned 16 MiB files: peak RSS %.1f MiB" % (self.BOMBS, rss))
            self.assertEqual(code, 1)  # the files set aside are named
            self.assertLess(rss, self.BOUND_MIB)
        finally:
            hub.remove()
            alpha.remove()
            root.remove()


class Killed(unittest.TestCase):
    """A coordinator run killed at any moment (SIGKILL) and run again loses nothing."""

    MEMBERS = 24

    def test_a_run_killed_halfway_and_run_again(self):
        root = LeagueRoot()
        many = [("P%03d" % n, "Joueur %03d" % n, 1000 + n) for n in range(300)]
        hub = Board(root.path, "hub", "Hub BBS", hub=True, records=records(("HAL", "Hal", 1)))
        members = []
        try:
            for n in range(self.MEMBERS):
                m = Board(root.path, "m%02d" % n, "BBS %d" % n, records=records(
                    *[(a, b + " m%02d" % n, c + n) for a, b, c in many]))
                hub.peer(m)
                m.peer(hub)
                members.append(m)
                self.assertEqual(m.run().returncode, 0)
                deliver(m, hub)
            kills = 0
            for delay in (0.01, 0.03, 0.06, 0.1, 0.15, 0.2, 0.3):
                proc = subprocess.Popen([os.environ.get("MIRA_BUILD", "") + "/miraleague", "run",
                                         hub.casino.path], stdout=subprocess.DEVNULL)
                time.sleep(delay)
                if proc.poll() is None:
                    proc.send_signal(signal.SIGKILL)
                    kills += 1
                proc.wait()
            self.assertGreater(kills, 0)
            done = hub.run()
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(hub.inbox_files(), [])
            self.assertEqual(hub.set_aside(), {})
            # No temporary file of a killed run is left behind.
            for folder in [hub.casino.path, hub.path("miraleague"), hub.path("miraleague", "boards")] + [
                    os.path.join(box, ".miraleague") for box in hub.outboxes.values()]:
                if os.path.isdir(folder):
                    self.assertEqual([n for n in os.listdir(folder) if n.startswith(".")
                                      and os.path.isfile(os.path.join(folder, n))], [], folder)
            with open(hub.path("miraleague", "state.json")) as f:
                state = json.load(f)
            self.assertEqual(sorted(state["boards"]), ["m%02d" % n for n in range(self.MEMBERS)])
            self.assertTrue(all(b["sequence"] == 1 for b in state["boards"].values()))
            # The best ten are the last member's top players; every outbox holds one whole
            # table, which its member takes.
            top = [n for n, _, _ in hub.league_lines()]
            self.assertEqual(top[0], "Joueur 299 m%02d" % (self.MEMBERS - 1))
            for m in members[:3]:
                self.assertEqual(len(hub.outbox_files(m)), 1)
                deliver(hub, m)
                self.assertEqual(m.run().returncode, 0)
                self.assertEqual([n for n, _, _ in m.league_lines()], top)
                self.assertEqual(m.set_aside(), {})
        finally:
            for b in [hub] + members:
                b.remove()
            root.remove()


def envelope_document(data):
    """The JSON document of a whole league file, or None when the file is not whole."""
    if len(data) < 12 or data[:8] != b"MIRALG01":
        return None
    n = int.from_bytes(data[8:12], "little")
    if len(data) != 12 + n + 64:
        return None
    return json.loads(data[12:12 + n].decode("utf-8"))


class KilledAtRandom(unittest.TestCase):
    """A coordinator's merge of 50 boards killed (SIGKILL) at a dozen random moments of its
    run: after the next run, every board's data and every outbox is whole and the table is
    the one an uninterrupted run makes."""

    MEMBERS = 50
    PLAYERS = 400
    KILLS = 12

    def setUp(self):
        self.root = LeagueRoot()
        self.hub = Board(self.root.path, "hub", "Hub BBS", hub=True,
                         records=records(("HAL", "Hal", 1)))
        self.members = []
        self.sent = {}  # inbox name -> bytes, as the members sent them
        for n in range(self.MEMBERS):
            m = Board(self.root.path, "m%02d" % n, "BBS %d" % n, records=records(
                *[("P%03d" % k, "Joueur %03d m%02d" % (k, n), (k * 7919 + n * 104729) % 99991)
                  for k in range(self.PLAYERS)]))
            self.hub.peer(m)
            m.peer(self.hub)
            self.members.append(m)
            self.assertEqual(m.run().returncode, 0)
            for path in deliver(m, self.hub):
                self.sent[os.path.basename(path)] = read(path)
        self.league = self.hub.path("miraleague")
        self.fresh = os.path.join(self.root.path, "hub-league-before")
        shutil.copytree(self.league, self.fresh)

    def tearDown(self):
        for b in [self.hub] + self.members:
            b.remove()
        self.root.remove()

    def start_over(self):
        """The coordinator as it was before its first run, the 50 snapshots in its inbox."""
        shutil.rmtree(self.league)
        shutil.copytree(self.fresh, self.league)
        for box in self.hub.outboxes.values():
            shutil.rmtree(box, ignore_errors=True)
            os.makedirs(box)
        for name in os.listdir(self.hub.inbox):
            os.unlink(os.path.join(self.hub.inbox, name))
        for name, data in self.sent.items():
            write(os.path.join(self.hub.inbox, name), data)

    def outcome(self):
        """What a finished merge left: (LEAGUE's lines, the table's top, its members)."""
        box = self.hub.outboxes[self.members[0].id]
        tables = self.hub.outbox_files(self.members[0])
        self.assertEqual(len(tables), 1, tables)
        doc = envelope_document(read(os.path.join(box, tables[0])))
        members = sorted((b["board"], b["sequence"], b["players"]) for b in doc["boards"]
                         if b["board"] != "hub")
        return self.hub.league_lines(), doc["top"], members

    def assert_whole(self, expected):
        self.assertEqual(self.hub.inbox_files(), [])
        self.assertEqual(self.hub.set_aside(), {})
        # Every board's data as it sent it, and every outbox one whole table, the same one.
        for m in self.members:
            stored = read(self.hub.path("miraleague", "boards", m.id + ".mls"))
            self.assertEqual(stored, self.sent["l7-%s-1.mls" % m.id], m.id)
            tables = self.hub.outbox_files(m)
            self.assertEqual(len(tables), 1, (m.id, tables))
            doc = envelope_document(read(os.path.join(self.hub.outboxes[m.id], tables[0])))
            self.assertIsNotNone(doc, (m.id, tables[0]))
            self.assertEqual(doc["top"], expected[1], m.id)
        with open(os.path.join(self.league, "state.json")) as f:
            state = json.load(f)
        self.assertEqual({b: s["sequence"] for b, s in state["boards"].items()},
                         {m.id: 1 for m in self.members})
        self.assertEqual(self.outcome(), expected)
        # No temporary file of a killed run anywhere.
        for folder in [self.hub.casino.path, self.league, os.path.join(self.league, "boards")] + [
                os.path.join(box, ".miraleague") for box in self.hub.outboxes.values()]:
            if os.path.isdir(folder):
                self.assertEqual([n for n in os.listdir(folder) if n.startswith(".")
                                  and os.path.isfile(os.path.join(folder, n))], [], folder)

    def test_a_dozen_kills_at_random_moments_lose_nothing(self):
        self.start_over()
        started = time.monotonic()
        done = self.hub.run()
        whole_run = time.monotonic() - started
        self.assertEqual(done.returncode, 0, done.stderr)
        expected = self.outcome()
        self.assertEqual(len(expected[2]), self.MEMBERS)
        self.assert_whole(expected)

        # A dozen runs killed, each at a random moment of an uninterrupted run's length; a
        # run that ended before its moment (the machine was faster then) is checked all the
        # same, and the moments are drawn from a shorter span from then on.
        chance = random.Random(20261225)
        span = whole_run
        interrupted, finished = [], 0
        while len(interrupted) < self.KILLS and finished < 5 * self.KILLS:
            self.start_over()
            delay = chance.uniform(0, span)
            proc = subprocess.Popen([MIRALEAGUE, "run", self.hub.casino.path],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(delay)
            if proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
                interrupted.append(round(delay, 3))
            else:
                finished += 1
                span *= 0.8
            proc.wait()
            with self.subTest(killed_after=delay):
                done = self.hub.run()
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assert_whole(expected)
        print("\nan uninterrupted run: %.3f s; killed after %s s; %d runs ended before their "
              "moment" % (whole_run, interrupted, finished))
        self.assertEqual(len(interrupted), self.KILLS)


if __name__ == "__main__":
    unittest.main()
