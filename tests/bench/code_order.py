"""Writes casino/code_order.txt: the functions of mirabet a visit runs up to the caller idle at
the game menu, those of the menu first (its screen, its wait, the marker moved by a key), as
valgrind's callgrind counts them.

    MIRA_BUILD=build /usr/bin/python3 tests/bench/code_order.py

Needs valgrind (callgrind_annotate, callgrind_control). The node is the one node_memory.py
measures; the build's mirabet is then linked again with the new order.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import MIRABET, Session, crlf, returning_casino  # noqa: E402
from node_costs import door_sys  # noqa: E402

ORDER = os.path.join(os.path.dirname(__file__), "..", "..", "casino", "code_order.txt")
HEADER = """\
# The functions a visit runs from its start to the caller idle at the game menu, the menu's own
# first: mirabet's link places them together at the start of the code, so that a node keeps
# few pages of code mapped. mirabet_read_only_data_start goes first of the read-only data and
# mirabet_menu_code_end after the menu's functions: the menu keeps the parts they mark apart
# (casino/code_pages.cpp). A name that is gone is skipped; tests/bench/code_order.py writes
# the list again from a run under valgrind's callgrind.
"""


# Markers of casino/code_pages.cpp: the first of the read-only data, and the end of the menu's
# code, after which the rest of the visit's follows.
DATA_START = "mirabet_read_only_data_start"
MENU_CODE_END = "mirabet_menu_code_end"

# The line's wait for a caller who reads slower than the door writes: a run under valgrind is
# too slow to fill the line, so these never show in it.
LINE_WAIT = ["_ZNK8platform11UnreadWatch7ms_leftEl", "_ZN8platform17drain_hangup_wakeEv",
             "_ZN8platform14hangup_wake_fdEv"]


def functions_run(out_dir, options):
    """Names (mangled) of mirabet's functions that ran until the menu, under callgrind."""
    wrapper = os.path.join(out_dir, "callgrind.sh")
    with open(wrapper, "w") as f:
        f.write("#!/bin/sh\nexec valgrind --tool=callgrind --demangle=no %s "
                "--callgrind-out-file=%s/out.%%p %s \"$@\"\n" % (options, out_dir, MIRABET))
    os.chmod(wrapper, 0o755)
    casino = returning_casino(mode=3)
    os.makedirs(casino.file("bbs"))
    casino.write("bbs/NODES.BBS", crlf("COM1\n"))
    casino.write("bbs/DOOR.SYS", door_sys("JOUEUR"))
    s = Session(casino, args=["1", os.path.join(casino.path, "bbs"), "GAP"], remote=True,
                console=False, program=wrapper)
    try:
        s.wait_for("S E L E C T I O N", timeout=120)
        s.pump(3.0)
        s.type("28", pause=1.0)  # the marker down and up again: the keys' own path
        subprocess.run(["callgrind_control", "-d", "menu", str(s.proc.pid)], check=True,
                       stdout=subprocess.DEVNULL)
        time.sleep(2)
    finally:
        s.close()
        casino.remove()
    dump = [p for p in glob.glob(os.path.join(out_dir, "out.*")) if p.endswith(".1")][0]
    listing = subprocess.run(["callgrind_annotate", "--threshold=100", dump],
                             capture_output=True, text=True, check=True).stdout
    names = set()
    for line in listing.splitlines():
        if line.endswith("[%s]" % os.path.realpath(MIRABET)):
            name = line.rsplit(" [", 1)[0].rsplit(":", 1)[1]
            if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_.$]*", name):  # not "(below main)", "0x..."
                names.add(name)
    return names


def main():
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        menu = functions_run(a, "--collect-atstart=no --toggle-collect=_Z9game_menuR9DoorState")
        visit = functions_run(b, "")
    menu |= set(LINE_WAIT)
    menu.discard(MENU_CODE_END)
    visit.discard(MENU_CODE_END)
    with open(ORDER, "w") as f:
        f.write(HEADER)
        for name in [DATA_START] + sorted(menu) + [MENU_CODE_END] + sorted(visit - menu):
            f.write(name + "\n")
    print("%d functions, %d of the menu" % (len(menu | visit), len(menu)))


if __name__ == "__main__":
    main()
