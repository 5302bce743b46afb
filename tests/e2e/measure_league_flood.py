"""Measures `miraleague run` on a coordinator whose inbox holds N junk *.mls files, one run
judging them all (filesPerRun set to N), and the default bound's runs: wall and system time
of each run, and the number of runs the default bound takes to clear the inbox.

    MIRA_BUILD=build /usr/bin/python3 tests/e2e/measure_league_flood.py 5000 10000 20000
"""

import json
import os
import resource
import subprocess
import sys
import time

from harness import player_record, today_stamp
from league_boards import MIRALEAGUE, Board, LeagueRoot


def timed_run(board):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run([MIRALEAGUE, "run", board.casino.path], capture_output=True,
                          timeout=3600)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    assert done.returncode == 0, done.stderr
    return wall, after.ru_stime - before.ru_stime


def coordinator(root, count, bound):
    hub = Board(root.path, "hub", "Hub BBS", hub=True,
                records=[player_record(2, "HAL", "Hal", today_stamp(), money=9000)])
    path = hub.path("miraleague", "settings.json")
    with open(path) as f:
        settings = json.load(f)
    if bound:
        settings["filesPerRun"] = bound
    with open(path, "w") as f:
        json.dump(settings, f)
    os.makedirs(hub.inbox, exist_ok=True)
    for n in range(count):
        with open(os.path.join(hub.inbox, "junk-%05d.mls" % n), "wb") as f:
            f.write(b"junk %d\n" % n)
    return hub


def main():
    for count in [int(a) for a in sys.argv[1:]]:
        for bound in (count, None):
            root = LeagueRoot()
            hub = coordinator(root, count, bound)
            try:
                runs = []
                while hub.inbox_files():
                    runs.append(timed_run(hub))
                wall = sum(w for w, _ in runs)
                system = sum(s for _, s in runs)
                label = "one run" if bound else "default bound"
                print("%6d files, %-13s: %2d run(s), %6.2f s wall, %6.2f s system, longest run "
                      "%.2f s" % (count, label, len(runs), wall, system, max(w for w, _ in runs)))
                sys.stdout.flush()
            finally:
                hub.remove()
                root.remove()


if __name__ == "__main__":
    main()
