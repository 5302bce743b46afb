"""Prints the test classes of whole-program test files, one "module.Class" a line, so that
each class is a test of its own and the suite runs them side by side.

A class is a test class when it derives from a *TestCase class (unittest's or a harness
base; its tests may be added after the class, in a loop), defines a test_ method, or
derives from a test class of the same file. The files are read, not imported: listing needs neither pyte nor a build.

    python3 list_test_classes.py test_menu.py test_sysop.py ...
"""
import ast
import os
import sys


def test_classes(path):
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    found = []
    testing = set()
    for node in tree.body:
        if not isinstance(node, ast.ClassDef):
            continue
        own = any(isinstance(item, (ast.FunctionDef, ast.AsyncFunctionDef)) and
                  item.name.startswith("test") for item in node.body)
        bases = [base.id if isinstance(base, ast.Name) else base.attr
                 for base in node.bases if isinstance(base, (ast.Name, ast.Attribute))]
        inherited = any(b.endswith("TestCase") or b in testing for b in bases)
        if own or inherited:
            testing.add(node.name)
            found.append(node.name)
    return found


def main(paths):
    for path in paths:
        module = os.path.splitext(os.path.basename(path))[0]
        for name in test_classes(path):
            print(f"{module}.{name}")


if __name__ == "__main__":
    main(sys.argv[1:])
