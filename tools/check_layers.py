#!/usr/bin/env python3
"""Checks that every include of the program's sources points down the layers.

    tools/check_layers.py [ROOT]     check the tree at ROOT (default: the tree holding this script)
    tools/check_layers.py --self-test

base/ knows nothing else; store/ knows base/; session/ knows base/ and store/; forms/ knows
base/; ui/ knows base/ store/ session/ forms/; each subsystem folder knows those and ui/, never
another subsystem folder; shell/ draws forms and knows neither farms nor windows. An include
that breaks the rule is reported with its file and line and the check fails, unless the pair
stands in ALLOWED below with the reason it is right. An ALLOWED pair that no longer occurs fails
too, so the list never outlives its reasons. Tests (tests/) and benchmarks (bench/) may include
anything; a new folder holding sources must be given a rule here.
"""
import atexit
import os
import re
import shutil
import sys
import tempfile

LOWER = {
    "base": set(),
    "store": {"base"},
    "session": {"base", "store"},
    "forms": {"base"},
    "ui": {"base", "store", "session", "forms"},
}
SUBSYSTEMS = ["app", "register", "movements", "repro", "health", "production", "appointments",
              "propositions", "utilities"]
WINDOW_LAYERS = {"base", "store", "session", "forms", "ui"}

RULES = {name: lower | {name} for name, lower in LOWER.items()}
for s in SUBSYSTEMS:
    RULES[s] = WINDOW_LAYERS | {s}
RULES["shell"] = {"base", "forms", "store", "shell"}
# The journey runner starts the program and drives its windows headlessly.
RULES["script"] = {"base", "store", "session", "forms", "app", "script"}
# The manual's pictures are the real shell drawing the program's windows.
RULES["manual"] = {"base", "forms", "app", "shell", "manual"}

EXEMPT = {"tests", "bench", "tools", "run"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")

# (including file, included header): why this sideways include is right.
ALLOWED = {
    ("app/agenda_leaving.cpp", "register/notification_rules.h"):
        "leaving the program warns of the animals whose notification is due, a register rule",
    ("app/program.cpp", "movements/lot_saves.h"):
        "the start finishes a lot move or stay correction that a power cut stopped half-way",
    ("app/program.cpp", "register/animal_saves.h"):
        "the start takes back the creation of an animal that a power cut stopped half-way",
    ("register/ident_entrees_form.cpp", "propositions/prop_anim_repro.h"):
        "a bull just entered opens the male catalogue with his new entry filled in",
    ("repro/repro_entrees.h", "register/ident_entrees_form.h"):
        "the calf registered at a calving is entered in the register's entry form",
    ("repro/repro_genealogie.h", "register/ident_genealogie.h"):
        "the calf's pedigree at a calving is the register's pedigree window",
    ("shell/main.cpp", "app/program.h"):
        "the desktop program's entry point starts the program it draws",
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)


def folders_of(root):
    """The top folders of the tree that hold sources, skipping build trees and hidden ones."""
    found = []
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if not os.path.isdir(path) or name.startswith(".") or name.startswith("build"):
            continue
        if name in EXEMPT:
            continue
        found.append(name)
    return found


def sources_of(root, folder):
    for here, dirs, files in os.walk(os.path.join(root, folder)):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(here, f), root).replace(os.sep, "/")


def included_path(source, kind, text):
    """The include as a path from the root ("" for a system header)."""
    if "/" not in text and kind == '"':
        return os.path.dirname(source) + "/" + text  # beside the including file
    if text.startswith("."):
        return os.path.normpath(os.path.join(os.path.dirname(source), text)).replace(os.sep, "/")
    return text


def check(root):
    """The list of faults of the tree at root (empty when it is sound)."""
    faults = []
    used = set()
    for folder in folders_of(root):
        files = list(sources_of(root, folder))
        if folder not in RULES:
            if files:
                faults.append(f"{folder}/: a folder of sources without a layer rule in "
                              f"tools/check_layers.py")
            continue
        may = RULES[folder]
        for source in files:
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                target = included_path(source, m.group(1), m.group(2))
                top = target.split("/", 1)[0] if "/" in target else ""
                if not top or top not in RULES or top in may:
                    continue
                if (source, target) in ALLOWED:
                    used.add((source, target))
                    continue
                line = text.count("\n", 0, m.start()) + 1
                faults.append(f"{source}:{line}: includes {target}: {folder}/ may include only "
                              f"{', '.join(sorted(f + '/' for f in may))}")
    for source, target in sorted(set(ALLOWED) - used):
        faults.append(f"{source}: no longer includes {target}: remove it from the allowed list")
    return faults


def make_tree(files, prefix):
    """A temporary tree holding `files` (path: text), removed when the check ends; its root."""
    root = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, root, ignore_errors=True)
    for path, body in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(body)
    return root


def self_test():
    """The check finds an upward, a sideways, an angle-bracket and a relative include, and passes a
    sound tree."""
    sound = {
        "base/convert.h": "#pragma once\n#include <string>\n",
        "store/files.h": '#include "base/convert.h"\n',
        "ui/date_box.h": '#include "forms/forms.h"\n#include "session/herd.h"\n',
        "register/x.cpp": '#include "x.h"\n#include "ui/date_box.h"\n#include "register/y.h"\n',
        "tests/unit/any.cpp": '#include "register/x.h"\n',
        "build-asan/gen.cpp": '#include "register/x.h"\n',
    }
    for source, target in ALLOWED:
        sound[source] = sound.get(source, "") + f'#include "{target}"\n'
    faults = check(make_tree(sound, "layers-"))
    assert faults == [], faults

    bad = dict(sound)
    bad["base/convert.h"] += '#include "ui/date_box.h"\n'        # upward
    bad["ui/herd_rows.cpp"] = '\n  #  include <register/x.h>\n'   # upward, angle brackets
    bad["health/a.cpp"] = '#include "../repro/b.h"\n'            # sideways, relative
    bad["shell/view.cpp"] = '#include "ui/date_box.h"\n'         # the shell knows no window
    bad["newfolder/c.cpp"] = "int c;\n"                          # a folder without a rule
    del bad["shell/main.cpp"]                                    # an allowed pair gone
    faults = check(make_tree(bad, "layers-"))
    expected = [
        "base/convert.h:3: includes ui/date_box.h",
        "health/a.cpp:1: includes repro/b.h",
        "newfolder/: a folder of sources without a layer rule",
        "shell/view.cpp:1: includes ui/date_box.h",
        "ui/herd_rows.cpp:2: includes register/x.h",
        "shell/main.cpp: no longer includes app/program.h",
    ]
    return expect_faults(faults, expected, "layer")


def expect_faults(faults, expected, what):
    """A self-test's end: each expected fault (by its start) found, and no other."""
    for e in expected:
        assert any(f.startswith(e) for f in faults), (e, faults)
    assert len(faults) == len(expected), faults
    print(f"the {what} check finds every fault of the bad tree and none in the sound one")
    return 0


def run(argv, check, self_test, failed, passed):
    """A source check's command line: --self-test, or the check of ROOT (default: this tree),
    printing each fault, then `failed` after their count or `passed`."""
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(os.path.abspath(root))
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} {failed}")
        return 1
    print(passed)
    return 0


def main(argv):
    return run(argv, check, self_test, "include(s) break the layers", "every include points down the layers")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
