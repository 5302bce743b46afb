#!/usr/bin/env python3
"""The layering of the tree: each folder is a layer that includes only itself and the
layers below it, and no two units include each other, directly or round a longer cycle.

Usage: check_includes.py ROOT
Scans every `#include "..."` of the product sources under ROOT (the folders of LAYERS) and
prints one line per fault, `file:line: ...`; the exit status is 1 when there is any.

A unit is a header and the source of the same name (x.h with x.cpp); a unit depends on the
units whose headers its header or its source includes. Cycles are looked for between files
(a header including itself through others) and between units.
"""
import os
import re
import sys

# The folders each product folder may include, itself included.
BELOW = {
    "platform": [],
    "terminal": ["platform"],
    "data": ["terminal", "platform"],
    "bbs": ["data", "terminal", "platform"],
    "ui": ["bbs", "data", "terminal", "platform"],
    "games": ["ui", "bbs", "data", "terminal", "platform"],
    "casino": ["games", "ui", "bbs", "data", "terminal", "platform"],
    "init": ["data", "terminal", "platform"],
    "league": ["data", "terminal", "platform"],
}
LAYERS = {folder: set([folder] + below) for folder, below in BELOW.items()}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".cpp")


def product_files(root):
    """Every product source under ROOT, as paths relative to it, in a stable order."""
    found = []
    for folder in sorted(LAYERS):
        top = os.path.join(root, folder)
        for base, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    found.append(os.path.relpath(os.path.join(base, name), root))
    return found


def includes(root, path):
    """(line number, included path) of each quoted include of PATH."""
    result = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                result.append((number, m.group(1)))
    return result


def folder_of(path):
    return path.replace(os.sep, "/").split("/")[0]


def unit_of(path):
    return os.path.splitext(path.replace(os.sep, "/"))[0]


def find_cycles(graph):
    """The cycles of a directed graph {node: {successor: where}}, each once, as the list
    of its nodes from its smallest node."""
    cycles = []
    seen = set()
    index = {}
    low = {}
    stack = []
    on_stack = set()
    counter = [0]
    components = []

    def connect(node):
        # Tarjan's strongly connected components, written with an explicit stack so that
        # a deep tree does not reach Python's recursion limit.
        work = [(node, iter(sorted(graph.get(node, {}))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, successors = work[-1]
            advanced = False
            for succ in successors:
                if succ not in graph:
                    continue
                if succ not in index:
                    index[succ] = low[succ] = counter[0]
                    counter[0] += 1
                    stack.append(succ)
                    on_stack.add(succ)
                    work.append((succ, iter(sorted(graph.get(succ, {})))))
                    advanced = True
                    break
                if succ in on_stack:
                    low[current] = min(low[current], index[succ])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                components.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            connect(node)
    for component in components:
        members = set(component)
        if len(component) == 1 and component[0] not in graph[component[0]]:
            continue
        # One cycle through the component's smallest node, found by a search within it.
        start = component[0]
        path = [start]
        visited = {start}

        def walk(node):
            for succ in sorted(graph[node]):
                if succ == start:
                    return True
                if succ in members and succ not in visited:
                    visited.add(succ)
                    path.append(succ)
                    if walk(succ):
                        return True
                    path.pop()
            return False

        walk(start)
        key = tuple(path)
        if key not in seen:
            seen.add(key)
            cycles.append(path)
    return cycles


def check(root):
    """The faults of the tree under ROOT, one text each."""
    faults = []
    files = product_files(root)
    known = set(p.replace(os.sep, "/") for p in files)
    file_graph = {p.replace(os.sep, "/"): {} for p in files}
    unit_graph = {}
    for path in files:
        name = path.replace(os.sep, "/")
        folder = folder_of(name)
        unit = unit_of(name)
        unit_graph.setdefault(unit, {})
        for number, included in includes(root, path):
            target_folder = included.split("/")[0]
            if target_folder not in LAYERS[folder]:
                allowed = ", ".join(sorted(LAYERS[folder]))
                faults.append(f"{name}:{number}: {folder}/ may not include \"{included}\" "
                              f"(it may include {allowed})")
            if included in known:
                file_graph[name].setdefault(included, f"{name}:{number}")
                target_unit = unit_of(included)
                if target_unit != unit:
                    unit_graph[unit].setdefault(target_unit, f"{name}:{number}")
    for unit in list(unit_graph):
        for target in unit_graph[unit]:
            unit_graph.setdefault(target, {})
    for kind, graph in (("file", file_graph), ("unit", unit_graph)):
        for cycle in find_cycles(graph):
            steps = []
            for i, node in enumerate(cycle):
                succ = cycle[(i + 1) % len(cycle)]
                steps.append(graph[node][succ])
            first = steps[0]
            ring = " -> ".join(cycle + [cycle[0]])
            faults.append(f"{first}: {kind} include cycle {ring} (at {', '.join(steps)})")
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    faults = check(argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s)", file=sys.stderr)
        return 1
    print(f"layering holds: {len(product_files(argv[1]))} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
