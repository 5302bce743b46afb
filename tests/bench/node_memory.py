"""What a node costs in memory while its caller sits at the game menu.

    MIRA_BUILD=build /usr/bin/python3 tests/bench/node_memory.py [nodes] [--mappings]

Figures of /proc/PID/smaps_rollup in KiB: RSS, PSS and private memory (Private_Clean +
Private_Dirty), with its dirty part. A remote caller's node (the line on standard input and
output, no local console) is taken to the menu and left idle, measured first alone and then
beside `nodes` - 1 more nodes of the same program at their menus (4 in all unless told), each
in a casino of its own.

Alone, the program's own code and read-only data count as private, since no other process maps
them; beside others they are shared, and what stays private (written pages: the heap, the
stack, the relocated tables of the program and of its libraries) is what every further node
adds. --mappings lists that node's mappings holding private memory.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import Session, crlf, returning_casino  # noqa: E402
from node_costs import door_sys  # noqa: E402

FIELDS = ("Rss", "Pss", "Private_Clean", "Private_Dirty")


def node_at_menu():
    casino = returning_casino(mode=3)
    os.makedirs(casino.file("bbs"))
    casino.write("bbs/NODES.BBS", crlf("COM1\n"))
    casino.write("bbs/DOOR.SYS", door_sys("JOUEUR"))
    s = Session(casino, args=["1", os.path.join(casino.path, "bbs"), "GAP"], remote=True,
                console=False)
    s.wait_for("S E L E C T I O N", timeout=30)
    s.pump(1.0)
    return casino, s


def kib(lines):
    """The fields of FIELDS from smaps lines, in KiB."""
    values = dict.fromkeys(FIELDS, 0)
    for line in lines:
        name, _, rest = line.partition(":")
        if name in values:
            values[name] = int(rest.split()[0])
    return values


def rollup(pid):
    with open("/proc/%d/smaps_rollup" % pid) as f:
        return kib(f)


def mappings(pid):
    """(header line, figures) of every mapping of the process."""
    found = []
    with open("/proc/%d/smaps" % pid) as f:
        header, body = None, []
        for line in f:
            first = line.split(None, 1)[0]
            if not first.endswith(":"):
                if header:
                    found.append((header, kib(body)))
                header, body = line.strip(), []
            else:
                body.append(line)
        if header:
            found.append((header, kib(body)))
    return found


def show(title, v):
    private = v["Private_Clean"] + v["Private_Dirty"]
    print("%-32s RSS %5d KiB  PSS %5d KiB  private %5d KiB (dirty %d)"
          % (title, v["Rss"], v["Pss"], private, v["Private_Dirty"]))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    count = int(args[0]) if args else 4
    os.sync()  # a program's file freshly built counts as dirty until it is written back
    nodes = []
    try:
        nodes.append(node_at_menu())
        pid = nodes[0][1].proc.pid
        show("one node alone at the menu:", rollup(pid))
        while len(nodes) < count:
            nodes.append(node_at_menu())
        nodes[0][1].pump(0.5)
        show("the same node among %d:" % count, rollup(pid))
        if "--mappings" in sys.argv:
            print("its private memory by mapping (KiB: private, dirty, RSS):")
            for header, v in mappings(pid):
                private = v["Private_Clean"] + v["Private_Dirty"]
                if private:
                    fields = header.split()
                    where = fields[5] if len(fields) > 5 else "[anonymous]"
                    print("  %5d %5d %5d  %s %s" % (private, v["Private_Dirty"], v["Rss"],
                                                    fields[1], where))
    finally:
        for casino, s in nodes:
            s.close()
            casino.remove()


if __name__ == "__main__":
    main()
