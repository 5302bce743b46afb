#!/usr/bin/env python3
"""The door's state handed down, not fetched: the folders of HANDED_DOWN, every layer above
the terminal, call none of the accessors that fetch the installed state, or a part of it, back
from its global.

Usage: check_state_accessors.py ROOT [ALLOWANCE]
Scans the product sources of those folders under ROOT for calls of ACCESSORS and prints
each as `file:line: accessor()`. ALLOWANCE (state_accessors_allowed.txt beside this script
unless named) lists, per file and accessor, how many calls are allowed; the tree's own
lists none, so that any call fails. The check fails when a file has more calls of an
accessor than its allowance, or any in a file or of an accessor not listed; it prints how
many calls remain. The machine-level globals the lower layers keep (MACHINE_GLOBALS) are
printed by name, with the terminal's calls of TERMINAL_ACCESSOR in each of its files: the
installed terminal is the one part of the door state reached through a global, and from the
terminal's own functions alone.
"""
import os
import re
import sys

# The folders whose functions take what they touch as parameters: every layer above the
# terminal's (platform/ holds no door state).
HANDED_DOWN = ["data", "bbs", "ui", "games", "casino", "init", "league"]

# Every function that fetches the installed door state, or a part of it, from the global
# it was installed in.
ACCESSORS = [
    "installed_door_state",
    "terminal_state",
    "data_layer",
    "casino_files",
    "visit_records",
    "supervisor_state",
    "ui_state",
    "table_state",
    "door_state",
]

# Globals the lower layers keep for the whole machine, listed by name with the reason no
# parameter carries them (a signal handler has no caller to be handed anything; the terminal's
# functions are called from everywhere); none is reached from the folders above but through
# the functions of its own layer.
MACHINE_GLOBALS = {
    "endingSignal": "platform/signals.cpp: the first ending signal, set by its handler",
    "terminalHangup": "platform/signals.cpp: the hang-up of the terminal, set by its handler",
    "consoleFds": "platform/signals.cpp: the consoles the fatal-signal handler resets",
    "wakePipe": "platform/signals.cpp: the pipe a handler wakes the waits with",
    "installedHost": "platform/host.cpp: the machine, the real one or a test's fake",
    "installedTerminal": "terminal/terminal_state.cpp: the installed terminal, the caller's "
                         "line and the local screen every output goes to and every key comes "
                         "from, which put_string, get_key and the terminal's other functions, "
                         "called from every layer, reach without a parameter",
}

# The accessor of the installed terminal, called in its own folder only, and the files that
# declare and define it.
TERMINAL_FOLDER = "terminal"
TERMINAL_ACCESSOR = "terminal_state"
TERMINAL_STATE_FILES = ("terminal/terminal_state.h", "terminal/terminal_state.cpp")

CALL = re.compile(r"\b(" + "|".join(ACCESSORS) + r")\s*\(")
SOURCE_ENDINGS = (".h", ".cpp")
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_ALLOWANCE = os.path.join(HERE, "state_accessors_allowed.txt")


def without_comments(text):
    """TEXT with its // and /* */ comments and its string literals blanked, the lines
    kept where they were."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def product_files(root, folders=HANDED_DOWN):
    found = []
    for folder in folders:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    found.append(os.path.relpath(os.path.join(base, name), root)
                                 .replace(os.sep, "/"))
    return found


def calls(root, folders=HANDED_DOWN):
    """(file, line, accessor) of every accessor call in FOLDERS."""
    found = []
    for path in product_files(root, folders):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = without_comments(f.read())
        for number, line in enumerate(text.split("\n"), 1):
            for m in CALL.finditer(line):
                found.append((path, number, m.group(1)))
    return found


def read_allowance(path):
    """{(file, accessor): count} of the allowance file; faults for lines it cannot read."""
    allowed = {}
    faults = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 3 or not fields[2].isdigit() or fields[1] not in ACCESSORS:
                faults.append(f"{path}:{number}: write FILE ACCESSOR COUNT, the accessor one "
                              f"of {', '.join(ACCESSORS)}")
                continue
            allowed[(fields[0], fields[1])] = int(fields[2])
    return allowed, faults


def check(root, allowance_path):
    """(faults, notes, remaining calls) of the tree under ROOT."""
    allowed, faults = read_allowance(allowance_path)
    found = calls(root)
    counts = {}
    for path, _, accessor in found:
        counts[(path, accessor)] = counts.get((path, accessor), 0) + 1
    for path, number, accessor in found:
        limit = allowed.get((path, accessor), 0)
        if counts[(path, accessor)] > limit:
            faults.append(f"{path}:{number}: {accessor}() fetches the door state from its "
                          f"global ({counts[(path, accessor)]} calls in the file, {limit} "
                          f"allowed): take what the function touches as a parameter")
    notes = []
    for (path, accessor), limit in sorted(allowed.items()):
        have = counts.get((path, accessor), 0)
        if have < limit:
            notes.append(f"{path}: {accessor}() {have} calls, {limit} allowed: lower its "
                         f"line in {os.path.basename(allowance_path)}")
    return faults, notes, found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    allowance = argv[2] if len(argv) == 3 else DEFAULT_ALLOWANCE
    faults, notes, found = check(argv[1], allowance)
    for path, number, accessor in found:
        print(f"{path}:{number}: {accessor}()")
    for note in notes:
        print(note)
    per_accessor = {}
    for _, _, accessor in found:
        per_accessor[accessor] = per_accessor.get(accessor, 0) + 1
    summary = ", ".join(f"{a} {per_accessor[a]}" for a in ACCESSORS if a in per_accessor)
    files = len(set(path for path, _, _ in found))
    print(f"{len(found)} state accessor calls remain in {files} files of "
          f"{', '.join(f + '/' for f in HANDED_DOWN)}" + (f" ({summary})" if summary else ""))
    for name, where in sorted(MACHINE_GLOBALS.items()):
        print(f"machine-level global kept: {name} ({where})")
    terminal_calls = {}
    for path, _, accessor in calls(argv[1], [TERMINAL_FOLDER]):
        if accessor == TERMINAL_ACCESSOR and path not in TERMINAL_STATE_FILES:
            terminal_calls[path] = terminal_calls.get(path, 0) + 1
    print(f"{TERMINAL_FOLDER}/ reaches the installed terminal through {TERMINAL_ACCESSOR}() "
          f"in {sum(terminal_calls.values())} calls"
          + (": " + ", ".join(f"{path} {n}" for path, n in sorted(terminal_calls.items()))
             if terminal_calls else ""))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} state accessor fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
