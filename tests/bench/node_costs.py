"""What a node costs while its caller sits at the game menu: processor time per minute of
waiting, and write calls to the line for one full menu screen.

    MIRA_BUILD=build /usr/bin/python3 tests/bench/node_costs.py [seconds] [plain|telnet|utf-8]

Whole-process figures from /proc: time on a processor of the waiting process (schedstat), and the count of
write system calls (syscw) around a redraw of the whole menu ("*") by a remote caller whose
line is the program's standard input and output, with no local console. The line is spoken
plainly (CP437), as raw telnet (MIRABET_TELNET=on) or in UTF-8 (MIRABET_CHARSET=utf-8).
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Session, crlf, returning_casino  # noqa: E402


def cpu_seconds(pid):
    """Time the process has spent on a processor, in nanoseconds resolution."""
    return int(open("/proc/%d/schedstat" % pid).read().split()[0]) / 1e9


def write_calls(pid):
    for line in open("/proc/%d/io" % pid):
        if line.startswith("syscw:"):
            return int(line.split()[1])
    return 0


def door_sys(name):
    values = {1: "COM1:", 2: "38400", 10: name, 15: "10", 18: "7200", 19: "120", 20: "GR"}
    return "".join(values.get(n, "") + "\r\n" for n in range(1, 53))


LINES = {"plain": {}, "telnet": {"MIRABET_TELNET": "on"}, "utf-8": {"MIRABET_CHARSET": "utf-8"}}


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 60
    kind = sys.argv[2] if len(sys.argv) > 2 else "plain"
    casino = returning_casino(mode=3)
    os.makedirs(casino.file("bbs"))
    casino.write("bbs/NODES.BBS", crlf("COM1\n"))
    casino.write("bbs/DOOR.SYS", door_sys("JOUEUR"))
    s = Session(casino, args=["1", os.path.join(casino.path, "bbs"), "GAP"], remote=True,
                console=False, env=LINES[kind])
    if kind == "utf-8":
        s.caller_side.stream.feed(b"\x1b%G\x1b(B")  # the caller's terminal reads UTF-8
    try:
        s.wait_for("S E L E C T I O N", timeout=30)
        s.pump(1.0)
        pid = s.proc.pid
        before_writes = write_calls(pid)
        before_bytes = len(s.raw())
        s.type("*", pause=0)
        s.wait_for("S E L E C T I O N")
        s.pump(1.0)
        writes = write_calls(pid) - before_writes
        print("%s line:" % kind)
        print("full menu screen: %d bytes to the line in %d write calls"
              % (len(s.raw()) - before_bytes, writes))
        start_cpu = cpu_seconds(pid)
        time.sleep(seconds)
        used = cpu_seconds(pid) - start_cpu
        print("idle at the menu: %.1f ms of processor time in %.0f s = %.2f ms per minute"
              % (used * 1000, seconds, used * 1000 * 60 / seconds))
    finally:
        s.close()
        casino.remove()


if __name__ == "__main__":
    main()
