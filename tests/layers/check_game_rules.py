#!/usr/bin/env python3
"""The games' rules stand apart from their screens: the rules units of games/ (the
`*_rules` units, the poker hand, the settlement, the deck's header and the source of draws)
include nothing but one another and the standard library, so that they work on plain values
and are tested without a screen, a line or the door's state.

Usage: check_game_rules.py ROOT
Prints one line per fault, `file:line: ...`; the exit status is 1 when there is any.
"""
import os
import re
import sys

# The rules files besides the `*_rules.h` / `*_rules.cpp` units. deck.cpp is not one: it
# also gives the shuffle the draws of the program's generator.
RULES_FILES = [
    "games/deck.h",
    "games/poker_hand.h",
    "games/poker_hand.cpp",
    "games/random_source.h",
    "games/settlement.h",
    "games/settlement.cpp",
]
RULES_UNIT = re.compile(r"^games/[a-z0-9_]+_rules\.(h|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def rules_files(root):
    found = []
    games = os.path.join(root, "games")
    for name in sorted(os.listdir(games)) if os.path.isdir(games) else []:
        path = "games/" + name
        if RULES_UNIT.match(path) or path in RULES_FILES:
            found.append(path)
    return found


def main(argv):
    if len(argv) != 2:
        print("usage: check_game_rules.py ROOT", file=sys.stderr)
        return 2
    root = argv[1]
    files = rules_files(root)
    headers = {path for path in files if path.endswith(".h")}
    faults = []
    for path in files:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m and m.group(1) not in headers:
                    faults.append(f'{path}:{number}: the rules may not include "{m.group(1)}": '
                                  "pass what they work on as parameters")
    for fault in faults:
        print(fault)
    if not files:
        print(f"no rules units under {os.path.join(root, 'games')}")
        return 1
    if faults:
        return 1
    print(f"the games' rules stand apart: {len(files)} files include only one another")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
