"""The league among hostile neighbours: links planted where `miraleague run` writes (an
outbox's hidden folder, bad/, the bulletins' names), and an inbox flooded with junk files.
Nothing outside the league's own files is touched, every refusal is said with its path and
reason, and a flood is worked off a bounded number of files per run."""

import json
import os
import shutil
import subprocess
import time
import unittest

from league_boards import MIRALEAGUE, ThreeBoards, deliver

NOBODY = 65534


def snapshot_of(folder):
    """{name: (is a link, link target or bytes, mode)} of every entry of `folder`."""
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.islink(path):
            found[name] = (True, os.readlink(path), None)
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                found[name] = (False, f.read(), os.stat(path).st_mode & 0o7777)
        else:
            found[name] = (False, None, os.lstat(path).st_mode)
    return found


class Boards(ThreeBoards):
    """Mixed into the test classes below: a coordinator with members alpha and beta."""

    def folder(self, name, files=None):
        path = os.path.join(self.root.path, name)
        os.makedirs(path, exist_ok=True)
        for n, data in (files or {}).items():
            with open(os.path.join(path, n), "wb") as f:
                f.write(data)
        return path

    def run_ok(self, board):
        done = board.run()
        self.assertEqual(done.returncode, 0, done.stderr)
        return done


class PlantedLinks(Boards, unittest.TestCase):
    def plant(self, board, other, target):
        link = os.path.join(board.outboxes[other.id], ".miraleague")
        os.makedirs(board.outboxes[other.id], exist_ok=True)
        if os.path.isdir(link):
            os.rmdir(link)  # the empty hidden folder a run before made
        os.symlink(target, link)
        return link

    def assert_refused(self, done, path, why):
        self.assertEqual(done.returncode, 1, done.stdout)
        err = done.stderr.decode()
        self.assertIn(path, err)
        self.assertIn(why, err)

    def test_a_staging_link_to_a_folder_leaves_the_folder_as_it_was(self):
        victim = self.folder("victim", {"a.txt": b"one\n", "b.mls": b"two\n", ".c": b"three\n"})
        before = snapshot_of(victim)
        link = self.plant(self.alpha, self.hub, victim)
        done = self.alpha.run()
        self.assertEqual(snapshot_of(victim), before)
        self.assert_refused(done, link, "is a symbolic link")
        self.assertEqual(self.alpha.outbox_files(self.hub), [])
        self.assertIn(link, self.alpha.log())
        # The bulletins are still written, and the next run sends once the link is gone.
        self.assertTrue(self.alpha.casino.exists("LEAGUE"))
        os.unlink(link)
        self.run_ok(self.alpha)
        self.assertEqual(self.alpha.outbox_files(self.hub), ["l7-alpha-2.mls"])

    def test_a_staging_link_to_the_casino_directory_takes_nothing_from_it(self):
        self.run_ok(self.alpha)
        casino = self.alpha.casino.path
        keep = {n: v for n, v in snapshot_of(casino).items() if not n.startswith("LEAGUE")}
        link = self.plant(self.alpha, self.hub, casino)
        done = self.alpha.run()
        after = snapshot_of(casino)
        for name, value in keep.items():
            self.assertEqual(after.get(name), value, name)
        self.assertFalse(any(n.endswith(".mls") for n in after), sorted(after))
        self.assert_refused(done, link, "is a symbolic link")

    def test_a_planted_file_link_in_a_staging_link_never_replaces_its_target(self):
        # The sysop's board and private file are the running user's; the planted folder is
        # another user's (or, without root, one the sysop cannot write), so its links stay.
        as_user = os.geteuid() == 0
        secret = os.path.join(self.folder("sysop"), "private.txt")
        with open(secret, "wb") as f:
            f.write(b"the sysop's own\n")
        os.chmod(secret, 0o600)
        evil = self.folder("evil")
        for seq in range(1, 4):
            os.symlink(secret, os.path.join(evil, "l7-alpha-%d.mls" % seq))
        os.chmod(evil, 0o755 if as_user else 0o555)
        before = snapshot_of(evil)
        link = self.plant(self.alpha, self.hub, evil)
        try:
            if as_user:
                program = self.give_to_nobody(self.alpha, [os.path.dirname(secret), secret])
                done = subprocess.run([program, "run", self.alpha.casino.path],
                                      capture_output=True, timeout=120, user=NOBODY,
                                      group=NOBODY)
            else:
                done = self.alpha.run()
        finally:
            os.chmod(evil, 0o755)
        with open(secret, "rb") as f:
            self.assertEqual(f.read(), b"the sysop's own\n")
        self.assertEqual(os.stat(secret).st_mode & 0o777, 0o600)
        self.assertEqual(snapshot_of(evil), before)
        self.assert_refused(done, link, "is a symbolic link")

    def give_to_nobody(self, board, paths):
        """Makes `board` and `paths` the files of user nobody, and returns a copy of
        miraleague that nobody can run (the build may lie in a folder only root enters)."""
        os.chmod(self.root.path, 0o755)
        for top in (board.root, board.casino.path):
            for folder, subs, files in os.walk(top):
                for name in [folder] + [os.path.join(folder, n) for n in subs + files]:
                    os.lchown(name, NOBODY, NOBODY)
        for path in paths:
            os.lchown(path, NOBODY, NOBODY)
        program = os.path.join(self.root.path, "miraleague")
        shutil.copy(MIRALEAGUE, program)
        os.chmod(program, 0o755)
        return program

    def test_a_staging_folder_of_another_user_is_refused(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to give a folder to another user")
        staging = os.path.join(self.alpha.outboxes[self.hub.id], ".miraleague")
        os.makedirs(staging)
        planted = os.path.join(staging, "l7-alpha-1.mls")
        with open(planted, "wb") as f:
            f.write(b"planted\n")
        os.chown(staging, NOBODY, NOBODY)
        done = self.alpha.run()
        self.assert_refused(done, staging, "not owned by")
        with open(planted, "rb") as f:
            self.assertEqual(f.read(), b"planted\n")
        self.assertEqual(self.alpha.outbox_files(self.hub), [])

    def test_links_in_the_outbox_are_neither_followed_nor_removed(self):
        secret = os.path.join(self.folder("sysop"), "private.txt")
        with open(secret, "wb") as f:
            f.write(b"the sysop's own\n")
        box = self.alpha.outboxes[self.hub.id]
        os.makedirs(box, exist_ok=True)
        # An older name of this board's files, and the name the run is about to write.
        os.symlink(secret, os.path.join(box, "l7-alpha-0.mls"))
        self.run_ok(self.alpha)
        self.assertTrue(os.path.islink(os.path.join(box, "l7-alpha-0.mls")))
        self.assertIn("l7-alpha-0.mls", self.alpha.log())
        os.symlink(secret, os.path.join(box, "l7-alpha-2.mls"))
        self.run_ok(self.alpha)
        self.assertFalse(os.path.islink(os.path.join(box, "l7-alpha-2.mls")))
        with open(secret, "rb") as f:
            self.assertEqual(f.read(), b"the sysop's own\n")

    def test_the_coordinator_still_serves_the_other_members(self):
        self.run_ok(self.beta)
        deliver(self.beta, self.hub)
        victim = self.folder("victim", {"keep.txt": b"keep\n"})
        link = self.plant(self.hub, self.alpha, victim)
        done = self.hub.run()
        self.assert_refused(done, link, "is a symbolic link")
        self.assertEqual(snapshot_of(victim), {"keep.txt": (False, b"keep\n", 0o644)})
        self.assertEqual(self.hub.outbox_files(self.beta), ["l7-hub-1.mlt"])
        self.assertIn(("Bob", 20000, "Beta BBS"), self.hub.league_lines())

    def test_a_bad_folder_that_is_a_link_takes_no_file(self):
        victim = self.folder("victim", {"keep.txt": b"keep\n"})
        before = snapshot_of(victim)
        bad = self.hub.path("miraleague", "bad")
        os.symlink(victim, bad)
        os.makedirs(self.hub.inbox, exist_ok=True)
        junk = os.path.join(self.hub.inbox, "junk.mls")
        with open(junk, "wb") as f:
            f.write(b"not a league file\n" * 10)
        done = self.hub.run()
        self.assert_refused(done, bad, "is a symbolic link")
        self.assertEqual(snapshot_of(victim), before)
        # Left in the inbox until bad/ is mended, never lost.
        self.assertEqual(self.hub.inbox_files(), ["junk.mls"])

    def test_a_bulletin_name_that_is_a_link_is_not_written_through(self):
        secret = os.path.join(self.folder("sysop"), "private.txt")
        with open(secret, "wb") as f:
            f.write(b"the sysop's own\n")
        os.symlink(secret, self.alpha.path("LEAGUE.HTML"))
        done = self.alpha.run()
        self.assert_refused(done, self.alpha.path("LEAGUE.HTML"), "is a symbolic link")
        with open(secret, "rb") as f:
            self.assertEqual(f.read(), b"the sysop's own\n")
        # The other bulletins and the snapshot are written all the same.
        self.assertTrue(self.alpha.casino.exists("LEAGUE"))
        self.assertEqual(self.alpha.outbox_files(self.hub), ["l7-alpha-1.mls"])


class Flood(Boards, unittest.TestCase):
    """Junk files in the coordinator's inbox beside a member's snapshot."""

    def set_bound(self, board, count):
        path = board.path("miraleague", "settings.json")
        with open(path) as f:
            settings = json.load(f)
        settings["filesPerRun"] = count
        with open(path, "w") as f:
            json.dump(settings, f)

    def flood(self, board, count):
        os.makedirs(board.inbox, exist_ok=True)
        for n in range(count):
            with open(os.path.join(board.inbox, "junk-%05d.mls" % n), "wb") as f:
                f.write(b"junk %d\n" % n)

    def test_a_flood_is_judged_a_bounded_number_per_run(self):
        self.run_ok(self.alpha)
        deliver(self.alpha, self.hub)
        self.flood(self.hub, 2500)
        runs = []
        while self.hub.inbox_files():
            self.assertLess(len(runs), 5, runs)
            before = len(self.hub.inbox_files())
            start = time.monotonic()
            done = self.run_ok(self.hub)
            runs.append(time.monotonic() - start)
            # The default bound of a run is 1,000 files; the rest is said and left.
            left = len(self.hub.inbox_files())
            self.assertEqual(left, max(before - 1000, 0))
            if left:
                self.assertIn("%d files left in the inbox for the next run" % left,
                              done.stdout.decode())
                self.assertIn("%d files wait in the inbox" % left, self.hub.check().stdout.decode())
        self.assertEqual(len(runs), 3)
        self.assertEqual(len(self.hub.set_aside()), 2500)
        self.assertIn(("Ann", 5000, "Alpha BBS"), self.hub.league_lines())
        # No single run comes near the hang bound.
        self.assertTrue(all(t < 60 for t in runs), runs)

    def test_twenty_thousand_junk_files_with_a_bound_of_five_thousand(self):
        self.set_bound(self.hub, 5000)
        self.flood(self.hub, 20000)
        for left in (15000, 10000, 5000, 0):
            start = time.monotonic()
            self.run_ok(self.hub)
            self.assertLess(time.monotonic() - start, 60)
            self.assertEqual(len(self.hub.inbox_files()), left)
        bad = os.listdir(self.hub.path("miraleague", "bad"))
        self.assertEqual(len(bad), 40000)
        self.assertEqual(len(set(n.lower() for n in bad)), 40000)


if __name__ == "__main__":
    unittest.main()
