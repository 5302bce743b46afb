"""The guides' recipes read as the BBS packages read them: Synchronet's installer file with
the bit names of Synchronet's own sbbsdefs.js, ViSiON-3's doors.json entry as its loader
takes it, and every command of every recipe naming its program by full path."""

import configparser
import json
import re
import shutil
import subprocess
import textwrap
import unittest

import recipes
from recipes import ROOT

SETUP_GUIDE = ROOT / "docs" / "bbs-setup.md"
INSTALLER = ROOT / "docs" / "synchronet" / "install-xtrn.ini"

# Synchronet's names for the bits of an external program's settings and for its drop-file
# types, with their values, as defined in Synchronet's exec/load/sbbsdefs.js (repository
# SynchronetBBS/sbbs: "Bits in xtrn[x] and xedit[x].settings", "Xtrn Drop file
# representations" and "Bits in the mode of bbs.exec()"). install-xtrn.js load()s that
# file and eval()s the ini's `settings` and `type` with it: a name missing here is a
# ReferenceError there, and the program is not installed.
SBBSDEFS_XTRN_SETTINGS = {
    "XTRN_MULTIUSER": 1 << 0, "XTRN_ANSI": 1 << 1, "XTRN_IO_INTS": 1 << 2,
    "XTRN_MODUSERDAT": 1 << 3, "XTRN_WWIVCOLOR": 1 << 4, "XTRN_EVENTONLY": 1 << 5,
    "XTRN_STARTUPDIR": 1 << 6, "XTRN_REALNAME": 1 << 7, "XTRN_SWAP": 1 << 8,
    "XTRN_FREETIME": 1 << 9, "XTRN_QUICKBBS": 1 << 10, "XTRN_EXPANDLF": 1 << 11,
    "XTRN_QUOTEALL": 1 << 12, "XTRN_QUOTENONE": 1 << 13, "XTRN_NATIVE": 1 << 14,
    "XTRN_STRIPKLUDGE": 1 << 15, "XTRN_CHKTIME": 1 << 16, "XTRN_LWRCASE": 1 << 17,
    "XTRN_SH": 1 << 18, "XTRN_PAUSE": 1 << 19, "XTRN_NOECHO": 1 << 20,
    "XTRN_QUOTEWRAP": 1 << 21, "XTRN_SAVECOLUMNS": 1 << 22, "XTRN_UTF8": 1 << 23,
    "XTRN_TEMP_DIR": 1 << 24,
}
SBBSDEFS_XTRN_DROP_FILES = {
    "XTRN_NONE": 0, "XTRN_SBBS": 1, "XTRN_WWIV": 2, "XTRN_GAP": 3, "XTRN_RBBS": 4,
    "XTRN_WILDCAT": 5, "XTRN_PCBOARD": 6, "XTRN_SPITFIRE": 7, "XTRN_UTI": 8, "XTRN_SR": 9,
    "XTRN_RBBS1": 10, "XTRN_TRIBBS": 11, "XTRN_DOOR32": 12,
}
SBBSDEFS_EXEC_MODE = {
    "EX_NONE": 0, "EX_SH": 1 << 0, "EX_OUTR": 1 << 1, "EX_OUTL": 1 << 2, "EX_INR": 1 << 3,
    "EX_WWIV": 1 << 4, "EX_SWAP": 1 << 5, "EX_POPEN": 1 << 7, "EX_OFFLINE": 1 << 8,
    "EX_BG": 1 << 10, "EX_BIN": 1 << 11, "EX_NATIVE": 1 << 14, "EX_CHKTIME": 1 << 16,
}
SBBSDEFS = {**SBBSDEFS_XTRN_SETTINGS, **SBBSDEFS_XTRN_DROP_FILES, **SBBSDEFS_EXEC_MODE}

# What a real Synchronet 3.22a installed from the ini: settings 0x4005 (multi-user, native,
# I/O intercepted: the "Standard" I/O method), drop-file type 12 (DOOR32.SYS).
INSTALLED_SETTINGS = 0x4005
INSTALLED_TYPE = 12

# install-xtrn.js's limits on a [prog:] section: code 8, name 40, cmd 63, ars 40.
INSTALLER_LIMITS = {"name": 40, "cmd": 63, "ars": 40, "execution_ars": 40}

# ViSiON-3's door entry: the json tags of DoorConfig and the Go type each is read into,
# from its loader internal/config/config_doors.go (repository ViSiON-3/vision-3-bbs).
# LoadDoors unmarshals the file into []DoorConfig, then upper-cases and trims each code
# and checks it against doorCodeRE; a duplicate code is refused.
VISION3_DOOR_FIELDS = {
    "code": str, "name": str, "working_directory": str, "commands": list,
    "dropfile_type": str, "dropfile_location": str, "dropfile_case": str, "io_mode": str,
    "requires_raw_terminal": bool, "use_shell": bool, "single_instance": bool,
    "min_access_level": int, "cleanup_command": str, "cleanup_args": list,
    "environment_variables": dict, "type": str, "script": str, "library_paths": list,
    "args": list, "exec_dir": str, "is_dos": bool, "drive_c_path": str,
    "dos_emulator": str, "fossil_driver": str, "dosemu_config": str,
}
HJSON_CLI = shutil.which("hjson-cli") or "/usr/bin/hjson-cli"

VISION3_CODE = re.compile(r"^[A-Z0-9_-]{1,16}$")
VISION3_IO_MODES = ("STDIO", "SOCKET")


def sbbs_eval(expression):
    """An ini value as install-xtrn.js evaluates it with sbbsdefs.js loaded: names and
    numbers joined by |. A name sbbsdefs.js does not define is the installer's
    ReferenceError, raised here as a KeyError naming it."""
    value = 0
    for term in expression.split("|"):
        term = term.strip()
        if re.fullmatch(r"\d+|0x[0-9a-fA-F]+", term):
            value |= int(term, 0)
        elif term in SBBSDEFS:
            value |= SBBSDEFS[term]
        else:
            raise KeyError("%s is not defined" % term)
    return value


def read_installer(text):
    """The installer file as an ini: the root section (the lines before the first
    [section], as Synchronet's ini reader takes them), then its sections."""
    ini = configparser.ConfigParser(delimiters=("=", ":"), comment_prefixes=(";",),
                                    inline_comment_prefixes=None, interpolation=None,
                                    strict=True)
    ini.read_string("[root]\n" + text)
    return ini


def markdown_section(text, heading):
    """The text under `## heading`, up to the next heading of that level."""
    m = re.search(r"^## %s\n(.*?)(?=^## |\Z)" % re.escape(heading), text, re.M | re.S)
    if not m:
        raise AssertionError("no section '## %s' in the guide" % heading)
    return m.group(1)


def markdown_table(section, first_header):
    """{first cell: second cell} of the table whose header starts with `first_header`,
    code quotes taken off, in the table's order."""
    rows = {}
    inside = False
    for line in section.split("\n"):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.strip().startswith("| " + first_header):
            inside = True
            continue
        if inside:
            if not line.strip().startswith("|"):
                break
            if set(cells[0]) <= set("-:"):
                continue
            rows[cells[0]] = cells[1].replace("`", "")
    return rows


def vision3_load_doors(text):
    """ViSiON-3's LoadDoors on the file's text: the codes and their entries, or ValueError
    with the loader's reason."""
    data = json.loads(text)
    if not isinstance(data, list):
        raise ValueError("json: cannot unmarshal %s into Go value of type []DoorConfig"
                         % type(data).__name__.replace("dict", "object"))
    doors = {}
    for door in data:
        if not isinstance(door, dict):
            raise ValueError("json: cannot unmarshal %r into Go value of type DoorConfig"
                             % (door,))
        for key, value in door.items():
            wanted = VISION3_DOOR_FIELDS.get(key)
            # Go's decoder skips a key DoorConfig lacks; here it is a mistake to show.
            if wanted is None:
                raise ValueError("door field %r is not one of DoorConfig's" % key)
            if not isinstance(value, wanted) or (wanted is int and isinstance(value, bool)):
                raise ValueError("json: cannot unmarshal %r into field %s" % (value, key))
            if wanted is list and not all(isinstance(v, str) for v in value):
                raise ValueError("json: %s holds a value that is not a string" % key)
        code = door.get("code", "").strip().upper()
        if not VISION3_CODE.match(code):
            raise ValueError("door %r: door code must be 1-16 chars: A-Z, 0-9, _ or -"
                             % door.get("name", ""))
        if code in doors:
            raise ValueError("duplicate door code found: %s" % code)
        doors[code] = door
    return doors


def hjson_to_json(text):
    """Hjson read by hjson-go (the same grammar as the hjson library ENiGMA½ reads its
    menus with): the value, or ValueError with the parser's message."""
    run = subprocess.run([HJSON_CLI, "-c"], input=text, capture_output=True, text=True,
                         timeout=30)
    if run.returncode != 0:
        raise ValueError(run.stderr.strip().split("\n")[0])
    return json.loads(run.stdout)


def indented_blocks(section):
    """The indented code blocks of a guide's section, each dedented."""
    blocks, block = [], []
    previous_blank = True
    for line in section.split("\n") + [""]:
        if line.strip() and line.startswith("    ") and (previous_blank or block):
            block.append(line)
        elif line.strip() or not block:
            if block:
                blocks.append(textwrap.dedent("\n".join(block)))
                block = []
        else:
            block.append("")
        previous_blank = not line.strip()
    if block:
        blocks.append(textwrap.dedent("\n".join(block)))
    return [b.strip("\n") + "\n" for b in blocks]


def vision3_entry_text():
    section = markdown_section(SETUP_GUIDE.read_text(encoding="utf-8"), "ViSiON-3")
    blocks = re.findall(r"```json\n(.*?)```", section, re.S)
    if len(blocks) != 1:
        raise AssertionError("the ViSiON-3 section holds %d json blocks, not one"
                             % len(blocks))
    return section, blocks[0]


class SynchronetInstaller(unittest.TestCase):
    def setUp(self):
        self.ini = read_installer(INSTALLER.read_text(encoding="utf-8"))
        progs = [s for s in self.ini.sections() if s.lower().startswith("prog:")]
        self.assertEqual(len(progs), 1, "one [prog:] section")
        self.code = progs[0].split(":", 1)[1]
        self.prog = self.ini[progs[0]]

    def test_parses_as_an_ini_with_the_installer_keys(self):
        for key in ("name", "desc", "by", "cats"):
            self.assertTrue(self.ini["root"].get(key), "root key %s" % key)
        self.assertRegex(self.code, r"^[A-Z0-9]{1,8}$")
        for key in ("name", "cmd", "settings", "type", "execution_ars", "ars"):
            self.assertIn(key, self.prog)
        for key, limit in INSTALLER_LIMITS.items():
            self.assertLessEqual(len(self.prog[key]), limit, key)

    def test_every_bit_name_is_defined_by_sbbsdefs_js(self):
        for key in ("settings", "type"):
            for name in re.findall(r"[A-Z_][A-Z0-9_]*", self.prog[key]):
                self.assertIn(name, SBBSDEFS, "%s = %s" % (key, self.prog[key]))
        self.assertEqual(sbbs_eval(self.prog["settings"]), INSTALLED_SETTINGS)
        self.assertEqual(sbbs_eval(self.prog["type"]), INSTALLED_TYPE)

    def test_the_evaluation_refuses_what_the_installer_refuses(self):
        cases = [
            ("XTRN_MULTIUSER | XTRN_NATIVE | XTRN_STDIO", "XTRN_STDIO"),
            ("XTRN_MULTIUSER | XTRN_SOCKET", "XTRN_SOCKET"),
            ("DOOR32", "DOOR32"),
        ]
        for expression, missing in cases:
            with self.subTest(expression=expression):
                with self.assertRaisesRegex(KeyError, missing):
                    sbbs_eval(expression)
        self.assertEqual(sbbs_eval("XTRN_MULTIUSER | XTRN_NATIVE | XTRN_IO_INTS"), 0x4005)
        self.assertEqual(sbbs_eval("XTRN_DOOR32"), 12)

    def test_the_guide_says_what_the_ini_installs(self):
        section = markdown_section(SETUP_GUIDE.read_text(encoding="utf-8"), "Synchronet")
        table = markdown_table(section, "SCFG field")
        self.assertEqual(table["Internal Code"], self.code)
        self.assertEqual(table["Command Line"], self.prog["cmd"])
        self.assertEqual(table["Access Requirements"], self.prog["ars"])
        self.assertEqual(table["Execution Requirements"], self.prog["execution_ars"])
        self.assertTrue(table["Multiple Concurrent Users"].startswith("Yes"))
        self.assertTrue(table["BBS Drop File Type"].startswith("Mystic DOOR32.SYS"))
        self.assertTrue(table["I/O Method"].startswith("Standard"))
        fields = list(table)
        # Native = Yes switches the I/O method to Socket: Standard is chosen after it.
        self.assertLess(fields.index("Native Executable/Script"), fields.index("I/O Method"))


class FullPaths(unittest.TestCase):
    def test_every_recipe_names_its_programs_by_full_path(self):
        bare = []
        for path in recipes.guide_files():
            for number, line in recipes.recipe_lines(path):
                for program in recipes.bare_programs(line):
                    bare.append("%s:%d: %s (write %s%s)" % (
                        path.relative_to(ROOT), number, line.strip(), recipes.FULL_PATH,
                        program))
        self.assertEqual(bare, [], "\n" + "\n".join(bare))

    def test_the_guides_hold_the_recipes_read(self):
        found = {path.name: len(recipes.recipe_lines(path)) for path in recipes.guide_files()}
        self.assertGreater(found["bbs-setup.md"], 40)
        self.assertEqual(found["install-xtrn.ini"], 1)
        self.assertGreater(found["mirabet.6"], 3)

    def test_the_reader_finds_a_bare_program_in_each_kind_of_recipe(self):
        cases = [
            ("a.md", "text\n\n    cd /opt/casino && mirabet 1 . DOOR32\n", ["mirabet"]),
            ("a.md", "1. item\n\n       #!/bin/sh\n       exec mirabet \"$1\"\n", ["mirabet"]),
            ("a.md", "```json\n[\"mirabet\", \"{NODE}\"]\n```\n", ["mirabet"]),
            ("a.md", "| Command Line | `mirabet %# %n DOOR32` |\n", ["mirabet"]),
            ("a.md", "    sudo -u bbs sh -c 'mirainit && cp a .'\n", ["mirainit"]),
            ("a.md", "    15 4 * * * cd /srv && miraleague run /srv\n", ["miraleague"]),
            ("a.md", "Run `mirabet --check` in prose.\n", []),
            ("a.md", "| library | `mirainit` |\n", []),
            ("a.md", "    cd /opt/casino && exec /usr/games/mirabet \"$1\" . DOOR32\n", []),
            ("a.md", "    /opt/casino/mirabet-wwiv.sh %N\n", []),
            ("a.md", "    cp /usr/share/doc/mirabet/examples/* .\n", []),
            ("a.md", "    journalctl -t mirabet\n", []),
            ("a.6", ".nf\n.RS\nmirabet \\-\\-check 1 /bbs DOOR32\n.RE\n.fi\n", ["mirabet"]),
            ("a.6", "Run mirabet from prose.\n", []),
            ("a.ini", "[prog:X]\ncmd = mirabet %# %n DOOR32\n", ["mirabet"]),
            ("a.ini", "[prog:X]\ncmd = /usr/games/mirabet %# %n DOOR32\n", []),
        ]
        readers = {".md": recipes.markdown_code, ".6": recipes.man_code,
                   ".ini": recipes.ini_code}
        for name, text, wanted in cases:
            with self.subTest(text=text):
                lines = readers[name[name.rindex("."):]](text)
                found = [p for _, line in lines for p in recipes.bare_programs(line)]
                self.assertEqual(found, wanted)


class EnigmaDoorsMenu(unittest.TestCase):
    """The guide's doors menu file and its socket door block, read as ENiGMA½'s hjson."""

    def setUp(self):
        section = markdown_section(SETUP_GUIDE.read_text(encoding="utf-8"), "ENiGMA½")
        self.blocks = [b for b in indented_blocks(section) if "doorCasino" in b]
        self.assertEqual(len(self.blocks), 2, "the menu file and the socket door block")

    def door_config(self, door, io):
        self.assertEqual(door["module"], "abracadabra")
        config = door["config"]
        self.assertEqual(config["dropFileType"], "DOOR32")
        self.assertEqual(config["cwd"], "/opt/casino")
        self.assertEqual(config["io"], io)
        return config

    def test_the_menu_file_reaches_the_door_from_the_doors_menu(self):
        menus = hjson_to_json(self.blocks[0])["menus"]
        submit = menus["doorsMainMenu"]["submit"]
        self.assertIn({"value": {"command": "CASINO"}, "action": "@menu:doorCasino"}, submit)
        config = self.door_config(menus["doorCasino"], "stdio")
        self.assertEqual(config["cmd"], "/usr/games/mirabet")
        self.assertEqual(config["args"], ["{node}", "{dropFileDir}", "DOOR32"])

    def test_the_socket_door_block_is_whole(self):
        door = hjson_to_json("{\n" + self.blocks[1] + "}\n")["doorCasino"]
        config = self.door_config(door, "socket")
        self.assertEqual(config["cmd"], "/usr/bin/env")
        self.assertEqual(config["args"], ["MIRABET_COM1=tcp:127.0.0.1:{srvPort}",
                                          "/usr/games/mirabet", "{node}", "{dropFileDir}",
                                          "DOOR32"])

    def test_an_entry_on_one_line_is_not_the_same(self):
        one_line = "{\n  submit: [\n    { value: { command: \"CASINO\" }, action: @menu:doorCasino }\n  ]\n}\n"
        with self.assertRaises(ValueError):
            hjson_to_json(one_line)


class Vision3DoorsJson(unittest.TestCase):
    def test_the_guide_entry_loads_as_the_loader_reads_it(self):
        section, block = vision3_entry_text()
        doors = vision3_load_doors(block)
        self.assertEqual(list(doors), ["CASINO"])
        door = doors["CASINO"]
        self.assertEqual(door["code"], "CASINO", "written as the loader keys it")
        self.assertIn("DOOR:CASINO", section, "the menu command that opens the door")
        # A native door: no script type, its program and arguments in `commands`.
        self.assertNotIn("type", door)
        self.assertNotIn("args", door)
        self.assertEqual(door["commands"][0], "/usr/games/mirabet")
        self.assertEqual(door["commands"][1:], ["{NODE}", ".", "DOOR32"])
        self.assertEqual(door["dropfile_type"], "DOOR32.SYS")
        self.assertIn(door.get("io_mode", "STDIO"), VISION3_IO_MODES)
        self.assertTrue(door["working_directory"].startswith("/"))
        # The drop file goes into working_directory unless dropfile_location is "node".
        self.assertNotEqual(door.get("dropfile_location"), "node")

    def test_the_loader_model_refuses_what_vision3_refuses(self):
        old_keyed_entry = json.dumps({"casino": {
            "name": "Le Casino de Tolvane", "command": "/usr/games/mirabet",
            "args": ["{NODE}", ".", "DOOR32"], "working_directory": "/opt/casino",
            "dropfile_type": "DOOR32.SYS", "io_mode": "SOCKET"}})
        cases = [
            (old_keyed_entry, "cannot unmarshal object"),
            ('[{"code": "Casino de Tolvane", "commands": ["/usr/games/mirabet"]}]',
             "door code"),
            ('[{"code": "", "commands": ["/usr/games/mirabet"]}]', "door code"),
            ('[{"code": "CASINO", "command": "/usr/games/mirabet"}]', "'command'"),
            ('[{"code": "CASINO", "commands": "/usr/games/mirabet"}]', "commands"),
            ('[{"code": "casino"}, {"code": "CASINO"}]', "duplicate"),
        ]
        for text, reason in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(ValueError, reason):
                    vision3_load_doors(text)
        self.assertEqual(list(vision3_load_doors('[{"code": " casino "}]')), ["CASINO"])


if __name__ == "__main__":
    unittest.main()
