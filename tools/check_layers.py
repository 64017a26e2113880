#!/usr/bin/env python3
"""Checks that every include of the program's sources, and every symbol its objects take from
another folder, points down the layers.

    tools/check_layers.py [ROOT [BUILD]]   check the tree at ROOT (default: the tree holding this
                                           script), and the objects of the build at BUILD
    tools/check_layers.py --self-test

base/ knows nothing else; store/ knows base/; session/ knows base/ and store/; forms/ knows
base/; ui/ knows base/ store/ session/ forms/; each subsystem folder knows those and ui/, never
another subsystem folder; shell/ draws forms and knows neither farms, records nor windows. An
include (its path resolved, `..` and `./` included) that breaks the rule is reported with its file
and line and the check fails, unless the pair stands in ALLOWED below with the reason it is right.
An ALLOWED pair that no longer occurs fails too, so the list never outlives its reasons. Tests
(tests/) and benchmarks (bench/) may include anything; a new folder holding sources must be given
a rule here.

With BUILD, the objects its compile commands made are read (nm): a function or variable that an
object uses and another folder's object defines must be declared in a header of that folder which
the source includes (directly or through other headers). A declaration written by hand reaches
past the include check, and every folder is linked into the same programs: this is what stops it.
"""
import atexit
import json
import os
import re
import shlex
import shutil
import subprocess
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
RULES["shell"] = {"base", "forms", "shell"}
# The journey runner starts the program and drives its windows headlessly.
RULES["script"] = {"base", "store", "session", "forms", "app", "script"}
# The manual's pictures are the real shell drawing the program's windows, on an example farm
# written through the subsystems' own saves.
RULES["manual"] = {"base", "forms", "app", "shell", "manual"} | WINDOW_LAYERS | set(SUBSYSTEMS)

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
    if kind == '"' and ("/" not in text or text.startswith(".")):
        text = os.path.join(os.path.dirname(source), text)  # beside the including file
    return os.path.normpath(text).replace(os.sep, "/")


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


def includes_of(root):
    """Each source of the checked folders -> the sources it includes (paths from the root)."""
    graph = {}
    for folder in folders_of(root):
        if folder not in RULES:
            continue
        for source in sources_of(root, folder):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                text = f.read()
            graph[source] = [included_path(source, m.group(1), m.group(2)) for m in INCLUDE.finditer(text)]
    return graph


def folders_reached(graph, source):
    """The folders whose files `source` includes, directly or through other files, and its own."""
    seen, stack = {source}, [source]
    while stack:
        for target in graph.get(stack.pop(), []):
            if target in graph and target not in seen:
                seen.add(target)
                stack.append(target)
    return {s.split("/", 1)[0] for s in seen}


def objects_of(root, build):
    """(source, object file) of each source of a checked folder that the build at `build` compiled."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    found = []
    for c in commands:
        source = os.path.relpath(os.path.join(c["directory"], c["file"]), root).replace(os.sep, "/")
        if source.startswith("../") or source.split("/", 1)[0] not in RULES:
            continue
        words = shlex.split(c["command"]) if "command" in c else c["arguments"]
        if "-o" not in words:
            continue
        obj = os.path.join(c["directory"], words[words.index("-o") + 1])
        if os.path.exists(obj):
            found.append((source, obj))
    return found


STRONG = set("TDBRGSC")  # defined once (not weak, not an inline or template copy)


def symbols_of(objects):
    """Object file -> (the symbols it defines once, the symbols it uses undefined)."""
    table = {obj: (set(), set()) for _, obj in objects}
    paths = [obj for _, obj in objects]
    for i in range(0, len(paths), 200):
        out = subprocess.run(["nm", "-P", "-A"] + paths[i:i + 200], check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            where, _, rest = line.rpartition(": ")
            words = rest.split()
            if len(words) < 2 or where not in table:
                continue
            if words[1] == "U":
                table[where][1].add(words[0])
            elif words[1] in STRONG:
                table[where][0].add(words[0])
    return table


def demangled(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    return dict(zip(names, out.splitlines()))


def check_links(root, build):
    """The faults of the build's objects: a symbol of another folder used without a header of
    that folder included."""
    graph = includes_of(root)
    objects = objects_of(root, build)
    table = symbols_of(objects)
    defined_in = {}
    for source, obj in objects:
        for name in table[obj][0]:
            defined_in.setdefault(name, source)
    faults = []
    for source, obj in objects:
        folder = source.split("/", 1)[0]
        reached = folders_reached(graph, source)
        for name in sorted(table[obj][1]):
            home = defined_in.get(name)
            if home is None or home.split("/", 1)[0] in reached:
                continue
            faults.append((source, name, home))
    names = demangled([name for _, name, _ in faults])
    return [f"{source}: uses {names.get(name, name)}, defined in {home}, without including a header of "
            f"{home.split('/', 1)[0]}/ (a declaration written by hand; "
            f"{source.split('/', 1)[0]}/ may reach only "
            f"{', '.join(sorted(f + '/' for f in RULES[source.split('/', 1)[0]]))})"
            for source, name, home in faults]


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
    """The check finds an upward, a sideways, an angle-bracket and a relative include (written from
    the root or from the including file), the shell reaching records, and passes a sound tree; then
    the link check."""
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
    bad["health/c.cpp"] = '#include "health/../repro/event_save.h"\n'  # sideways, through its own
    bad["shell/records_view.cpp"] = '#include "store/records.h"\n'  # the shell knows no record
    bad["newfolder/c.cpp"] = "int c;\n"                          # a folder without a rule
    del bad["shell/main.cpp"]                                    # an allowed pair gone
    faults = check(make_tree(bad, "layers-"))
    expected = [
        "base/convert.h:3: includes ui/date_box.h",
        "health/a.cpp:1: includes repro/b.h",
        "health/c.cpp:1: includes repro/event_save.h",
        "newfolder/: a folder of sources without a layer rule",
        "shell/records_view.cpp:1: includes store/records.h",
        "shell/view.cpp:1: includes ui/date_box.h",
        "ui/herd_rows.cpp:2: includes register/x.h",
        "shell/main.cpp: no longer includes app/program.h",
    ]
    expect_faults(faults, expected, "layer")
    return self_test_links()


def self_test_links():
    """The link check finds a function and a variable of another folder declared by hand, sideways
    and upward, and passes the uses of folders reached through their headers."""
    sound = {
        "ui/shade.h": "#pragma once\nnamespace ui { int shade(int row); }\n",
        "ui/shade.cpp": '#include "ui/shade.h"\nnamespace ui { int shade(int row) { return row % 2; } }\n',
        "repro/event_save.h": "#pragma once\nnamespace repro { int saveEvent(); extern int g_Saved; }\n",
        "repro/event_save.cpp": ('#include "event_save.h"\n'
                                 "namespace repro { int g_Saved = 0; int saveEvent() { return ++g_Saved; } }\n"),
        "repro/window.h": '#pragma once\n#include "repro/event_save.h"\n#include "ui/shade.h"\n',
        "repro/window.cpp": ('#include "repro/window.h"\n'
                             "int click() { return repro::saveEvent() + ui::shade(3); }\n"),
        "register/list.cpp": '#include "ui/shade.h"\nint row(int r) { return ui::shade(r); }\n',
    }
    bad = dict(sound)
    # sideways: a function of another subsystem declared by hand and called
    bad["health/treat.cpp"] = "namespace repro { int saveEvent(); }\nint treat() { return repro::saveEvent(); }\n"
    # upward: ui/ reaches a subsystem's variable through a declaration of its own
    bad["ui/count.cpp"] = "namespace repro { extern int g_Saved; }\nint count() { return repro::g_Saved; }\n"
    assert link_faults(sound) == [], link_faults(sound)
    expected = [
        "health/treat.cpp: uses repro::saveEvent(), defined in repro/event_save.cpp, without including",
        "ui/count.cpp: uses repro::g_Saved, defined in repro/event_save.cpp, without including",
    ]
    return expect_faults(link_faults(bad), expected, "link")


def link_faults(files):
    """The link check's faults on `files` (path: text), each compiled into an object of its own."""
    root = make_tree(files, "links-")
    build = os.path.join(root, "build")
    compiler = os.environ.get("CXX", "c++")
    commands = []
    for path in files:
        if path.endswith(".cpp"):
            obj = os.path.join("objects", path + ".o")
            os.makedirs(os.path.join(build, os.path.dirname(obj)), exist_ok=True)
            command = f"{compiler} -std=c++20 -I{root} -o {obj} -c {os.path.join(root, path)}"
            subprocess.run(shlex.split(command), cwd=build, check=True)
            commands.append({"directory": build, "command": command, "file": os.path.join(root, path)})
    with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(commands, f)
    return check_links(root, build)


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
    if argv[1:] == ["--self-test"]:
        return self_test()
    build = os.path.abspath(argv[2]) if len(argv) > 2 else None

    def check_all(root):
        return check(root) + (check_links(root, build) if build else [])

    return run(argv[:2], check_all, self_test, "include(s) or use(s) break the layers",
               "every include and every use of another folder points down the layers")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
