#!/usr/bin/env python3
"""The door's state handed down, not fetched: the folders of HANDED_DOWN call none of the
accessors that fetch the installed state object back from its global.

Usage: check_state_accessors.py ROOT [ALLOWANCE]
Scans the product sources of those folders under ROOT for calls of ACCESSORS and prints
each as `file:line: accessor()`. ALLOWANCE (state_accessors_allowed.txt beside this script
unless named) lists, per file and accessor, how many calls are allowed; the tree's own
lists none, so that any call fails. The check fails when a file has more calls of an
accessor than its allowance, or any in a file or of an accessor not listed; it prints how
many calls remain. The machine-level globals the lower layers keep (MACHINE_GLOBALS) are
printed by name.
"""
import os
import re
import sys

# The folders whose functions take what they touch as parameters.
HANDED_DOWN = ["games", "ui", "casino"]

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

# Globals the lower layers keep for the whole machine, which no parameter can carry (a
# signal handler has no caller to be handed anything), listed by name; none is reached from
# the folders above but through the functions of its own layer.
MACHINE_GLOBALS = {
    "endingSignal": "platform/signals.cpp: the first ending signal, set by its handler",
    "terminalHangup": "platform/signals.cpp: the hang-up of the terminal, set by its handler",
    "consoleFds": "platform/signals.cpp: the consoles the fatal-signal handler resets",
    "wakePipe": "platform/signals.cpp: the pipe a handler wakes the waits with",
    "installedHost": "platform/host.cpp: the machine, the real one or a test's fake",
    "installed": "terminal/terminal_state.cpp: the door state behind the accessors above",
}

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


def product_files(root):
    found = []
    for folder in HANDED_DOWN:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    found.append(os.path.relpath(os.path.join(base, name), root)
                                 .replace(os.sep, "/"))
    return found


def calls(root):
    """(file, line, accessor) of every accessor call in the handed-down folders."""
    found = []
    for path in product_files(root):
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
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} state accessor fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
