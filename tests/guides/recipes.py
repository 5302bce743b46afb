"""Reading the recipes out of the guides: the commands of the README's and docs/*.md's code
blocks and table cells, of the manual pages' literal blocks, and of Synchronet's installer
file; each with the file and line it comes from."""

import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PROGRAMS = ("mirabet", "mirainit", "miraleague")
FULL_PATH = "/usr/games/"

# A program's name as a word of its own: not the tail of a path (/usr/games/mirabet,
# /usr/share/doc/mirabet/), not part of a longer name (mirabet-wwiv.sh, MIRABET.CFG is
# another case anyway).
BARE_NAME = re.compile(r"(?<![\w./-])(%s)(?![\w.-])" % "|".join(PROGRAMS))

# Words after which a program's name is not a command: a syslog tag (journalctl -t
# mirabet), a manual page (man 6 mirabet), a Debian package (apt install mirabet).
NOT_A_COMMAND = re.compile(r"(?:-t|--identifier=|man(?: 6)?|apt(?:-get)? (?:install|remove|purge)"
                           r"|dpkg -[sL])\s*$")


def guide_files():
    """Every guide a sysop follows: the README, docs/*.md, the manual pages, the ini."""
    files = [ROOT / "README.md"]
    files += sorted((ROOT / "docs").glob("*.md"))
    files += sorted((ROOT / "docs").glob("*.6"))
    files += sorted((ROOT / "docs").glob("*/*.ini"))
    return files


def markdown_code(text):
    """(line number, text) of each line of a fenced or indented code block, and of each
    inline code span of a table row."""
    out = []
    fenced = False
    in_block = False
    previous_blank = True
    for number, line in enumerate(text.split("\n"), 1):
        stripped = line.strip()
        if stripped.startswith("```"):
            fenced = not fenced
            previous_blank = False
            continue
        if fenced:
            out.append((number, line))
            continue
        indent = len(line) - len(line.lstrip(" "))
        if stripped and indent >= 4 and (previous_blank or in_block):
            in_block = True
            out.append((number, line))
        elif stripped:
            in_block = False
            if stripped.startswith("|"):
                # A span that is a program's name alone names it ("`mirainit`"); one
                # with arguments is a command ("`mirabet %# %n DOOR32`").
                out += [(number, span) for span in re.findall(r"`([^`]+)`", stripped)
                        if span.strip() not in PROGRAMS]
        previous_blank = not stripped
    return out


def man_code(text):
    """(line number, text) of each line between .nf and .fi (or .EX and .EE), requests
    left out and roff's escaped hyphens read as hyphens."""
    out = []
    literal = False
    for number, line in enumerate(text.split("\n"), 1):
        request = line.split()[0] if line.startswith(".") and line.split() else ""
        if request in (".nf", ".EX"):
            literal = True
        elif request in (".fi", ".EE"):
            literal = False
        elif literal and not line.startswith("."):
            out.append((number, line.replace("\\-", "-").replace("\\e", "\\")))
    return out


def ini_code(text):
    """(line number, value) of each cmd and clean_cmd key of an installer file."""
    out = []
    for number, line in enumerate(text.split("\n"), 1):
        m = re.match(r"\s*(cmd|clean_cmd)\s*[=:]\s*(.*?)\s*$", line)
        if m:
            out.append((number, m.group(2)))
    return out


def recipe_lines(path):
    text = path.read_text(encoding="utf-8")
    if path.suffix == ".md":
        return markdown_code(text)
    if path.suffix == ".6":
        return man_code(text)
    return ini_code(text)


def bare_programs(line):
    """The programs a recipe line runs by their bare name (not by /usr/games/...)."""
    found = []
    for m in BARE_NAME.finditer(line):
        if NOT_A_COMMAND.search(line[:m.start()]):
            continue
        found.append(m.group(1))
    return found
