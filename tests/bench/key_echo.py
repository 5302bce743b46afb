"""The time from a caller's key at the game menu to the first byte of its echo, and the page
faults the door takes for it.

    MIRA_BUILD=build /usr/bin/python3 tests/bench/key_echo.py [nodes] [keys]

Each node is the remote caller's node of node_memory.py (the line on a socket pair, no local
console), idle at the menu; the keys move the marker down and up again, 0.15 s apart. Times in
µs: the first key of each node, then the median and the 10th and 90th percentiles of the
others. Faults are minor faults of the door (/proc/PID/stat) from the key to 50 ms after it.
"""

import os
import select
import statistics
import sys
import time

from node_memory import node_at_menu


def minor_faults(pid):
    with open("/proc/%d/stat" % pid) as f:
        return int(f.read().rsplit(")", 1)[1].split()[7])


def main():
    nodes = int(sys.argv[1]) if len(sys.argv) > 1 else 6
    keys = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    first, others, faults = [], [], []
    for _ in range(nodes):
        casino, s = node_at_menu()
        try:
            for i in range(keys):
                s.pump(0.15)
                before = minor_faults(s.proc.pid)
                start = time.perf_counter()
                os.write(s.line_fd, b"2" if i % 2 == 0 else b"8")
                select.select([s.line_fd], [], [], 5)
                took = (time.perf_counter() - start) * 1e6
                s.pump(0.05)
                faults.append(minor_faults(s.proc.pid) - before)
                (first if i == 0 else others).append(took)
        finally:
            s.close()
            casino.remove()
    others.sort()
    print("first key of each node: %s µs" % " ".join("%.0f" % t for t in sorted(first)))
    print("other keys (%d): median %.0f µs, 10%% %.0f, 90%% %.0f"
          % (len(others), statistics.median(others), others[len(others) // 10],
             others[len(others) * 9 // 10]))
    print("page faults: %d on the first keys, %d on the others"
          % (sum(faults[n * keys] for n in range(nodes)), sum(faults) -
             sum(faults[n * keys] for n in range(nodes))))


if __name__ == "__main__":
    main()
