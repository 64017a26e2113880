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

With BUILD, the build's own record of what it compiled is read too, so that an include is seen
for the file the compiler really opened, whatever include directory led it there:
- each compile command's include directories (-I, -iquote, -isystem, -idirafter): none may point
  into a folder of the tree (only the root itself and build trees), since `#include "limits.h"`
  through `target_include_directories(x PRIVATE register)` reads like a file beside the includer;
- the dependency file the compiler wrote beside each object (OBJECT.d): every file of the tree it
  names was opened by that compile. Each include of those files is resolved as the compiler
  resolves it (the includer's folder for "quotes", then the command's include directories in
  order) to the file the compiler opened, and must point down the layers as above; a file the
  compile opened in a folder its source may not reach, and that no include read so explains
  (a macro's include), is reported as well;
- the objects (nm): a function or variable that an object uses and another folder's object
  defines must be declared in a header of that folder which the compile opened. A declaration
  written by hand reaches past the include check, and every folder is linked into the same
  programs: this is what stops it.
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
# The journeys played on a desktop: the runner's scripts through the real shell's windows.
RULES["desk"] = {"base", "forms", "app", "script", "shell", "desk"}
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
    ("repro/event_save.h", "register/animal_saves.h"):
        "a calving is written with its calf's creation, as one save",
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


class Compile:
    """One compile of the build: its source (a path from the root), object, working folder, and
    include directories as (flag, whole path) in the order the compiler searches them."""

    def __init__(self, source, obj, here, dirs):
        self.source, self.obj, self.here, self.dirs = source, obj, here, dirs


INCLUDE_FLAGS = ("-iquote", "-isystem", "-idirafter", "-I")


def from_root(root, path):
    """A whole path as a path from the root, or None outside it."""
    relative = os.path.relpath(os.path.realpath(path), root).replace(os.sep, "/")
    return None if relative == ".." or relative.startswith("../") else relative


def top_of(relative):
    return relative.split("/", 1)[0] if relative and "/" in relative else ""


def compiles_of(root, build):
    """Every compile of the build at `build` (compile_commands.json) whose object is there."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    found = []
    for c in commands:
        here = c["directory"]
        words = shlex.split(c["command"]) if "command" in c else c["arguments"]
        if "-o" not in words:
            continue
        obj = os.path.join(here, words[words.index("-o") + 1])
        dirs, i = [], 0
        while i < len(words):
            flag = next((f for f in INCLUDE_FLAGS if words[i].startswith(f)), None)
            if flag:
                folder = words[i][len(flag):]
                if not folder and i + 1 < len(words):
                    i += 1
                    folder = words[i]
                dirs.append((flag, os.path.realpath(os.path.join(here, folder))))
            i += 1
        source = from_root(root, os.path.join(here, c["file"]))
        if os.path.exists(obj):
            found.append(Compile(source, obj, here, dirs))
    return found


def checked(relative):
    """Whether a path from the root lies in a folder the layers rule."""
    return relative is not None and top_of(relative) in RULES


def opened_by(compile):
    """The files the compiler opened for `compile`, as its dependency file (OBJECT.d) names them:
    whole paths as opened; None when the build left no dependency file."""
    try:
        with open(compile.obj + ".d", encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return None
    rule = text.replace("\\\n", " ").split("\n", 1)[0]
    names = re.split(r"(?<!\\)\s+", rule.split(": ", 1)[1] if ": " in rule else "")
    return [os.path.normpath(os.path.join(compile.here, n.replace("\\ ", " ").replace("$$", "$")))
            for n in names if n]


def includes_in(path, cache={}):
    """(line, bracket, name) of each include of the file at `path` (read once while it is unchanged);
    none for a file gone since the build (a build older than the tree)."""
    try:
        stat = os.stat(path)
    except FileNotFoundError:
        return []
    key = (path, stat.st_mtime_ns, stat.st_size)
    if key not in cache:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        cache[key] = [(text.count("\n", 0, m.start()) + 1, m.group(1), m.group(2)) for m in INCLUDE.finditer(text)]
    return cache[key]


def resolved(includer, bracket, name, dirs, opened):
    """The file (real path) an include of `includer` names, searched as the compiler searches it
    ("quotes": the includer's folder, then -iquote; then -I, -isystem, -idirafter), among those the
    compile opened; None for an include the compile did not open (under an #if, or a system
    header it does not name here)."""
    places = [os.path.dirname(includer)] + [d for f, d in dirs if f == "-iquote"] if bracket == '"' else []
    for flag in ("-I", "-isystem", "-idirafter"):
        places += [d for f, d in dirs if f == flag]
    for place in places:
        candidate = os.path.realpath(os.path.join(place, name))
        if candidate in opened:
            return candidate
    return None


def may_include(folder):
    return ", ".join(sorted(f + "/" for f in RULES[folder]))


def check_build(root, build, used):
    """The faults the build's record shows: include directories into the tree, and the includes of
    each compile's files as the compiler resolved them (see the module's text). `used` receives the
    ALLOWED pairs met. Also returns, for each compiled source, the folders its compile opened."""
    root = os.path.realpath(root)
    build = os.path.realpath(build)
    faults, reached_folders, seen_dirs = [], {}, set()
    for c in compiles_of(root, build):
        for _, folder in c.dirs:
            relative = from_root(root, folder)
            if (relative is None or relative == "." or folder in seen_dirs or top_of(relative + "/").startswith("build")
                    or from_root(build, folder) is not None):
                continue
            seen_dirs.add(folder)
            faults.append(f"include directory {relative}/ (compiling {c.source or c.obj}): an include directory "
                          f"inside the tree makes another folder's header read as one beside the includer; "
                          f"include it from the root (\"{relative}/NAME.h\")")
        if not checked(c.source) or top_of(c.source) in EXEMPT:
            continue
        paths = opened_by(c)
        if paths is None:
            faults.append(f"{c.source}: the build left no dependency file {c.obj}.d to read its includes from")
            continue
        opened = {os.path.realpath(p): p for p in paths}
        source_real = os.path.realpath(os.path.join(root, c.source))
        folder = top_of(c.source)
        reached, stack = {source_real}, [source_real]
        while stack:
            includer = stack.pop()
            includer_at = from_root(root, includer)
            if not checked(includer_at):
                continue
            may = RULES[top_of(includer_at)]
            for line, bracket, name in includes_in(includer):
                target = resolved(opened.get(includer, includer), bracket, name, c.dirs, opened)
                if target is None:
                    continue
                if target not in reached:
                    reached.add(target)
                    stack.append(target)
                target_at = from_root(root, target)
                if not checked(target_at) or top_of(target_at) in may:
                    continue
                if (includer_at, target_at) in ALLOWED:
                    used.add((includer_at, target_at))
                    continue
                faults.append(f"{includer_at}:{line}: includes {target_at}: {top_of(includer_at)}/ may include "
                              f"only {may_include(top_of(includer_at))}")
        for real in sorted(set(opened) - reached):
            at = from_root(root, real)
            if checked(at) and top_of(at) not in RULES[folder]:
                faults.append(f"{c.source}: opens {at}, which no include of its files names: {folder}/ may "
                              f"include only {may_include(folder)}")
        reached_folders[c.source] = {top_of(from_root(root, p) or "") for p in opened} | {folder}
    return faults, reached_folders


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


def check_links(root, build, reached):
    """The faults of the build's objects: a symbol of another folder used without a header of
    that folder opened by its compile (`reached`: each source's folders, from check_build)."""
    objects = [(c.source, c.obj) for c in compiles_of(os.path.realpath(root), build)
               if checked(c.source) and c.source in reached]
    table = symbols_of(objects)
    defined_in = {}
    for source, obj in objects:
        for name in table[obj][0]:
            defined_in.setdefault(name, source)
    faults = []
    for source, obj in objects:
        for name in sorted(table[obj][1]):
            home = defined_in.get(name)
            if home is None or top_of(home) in reached[source]:
                continue
            faults.append((source, name, home))
    names = demangled([name for _, name, _ in faults])
    return [f"{source}: uses {names.get(name, name)}, defined in {home}, without including a header of "
            f"{top_of(home)}/ (a declaration written by hand; {top_of(source)}/ may reach only "
            f"{may_include(top_of(source))})"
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
    return self_test_links() or self_test_build()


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
    """The link check's faults on `files` (path: text), each compiled into an object of its own
    with its dependency file, as a build does."""
    root = make_tree(files, "links-")
    build = os.path.join(root, "build")
    compiler = os.environ.get("CXX", "c++")
    commands = []
    for path in files:
        if path.endswith(".cpp"):
            obj = os.path.join("objects", path + ".o")
            os.makedirs(os.path.join(build, os.path.dirname(obj)), exist_ok=True)
            command = f"{compiler} -std=c++20 -I{root} -MD -MF {obj}.d -o {obj} -c {os.path.join(root, path)}"
            subprocess.run(shlex.split(command), cwd=build, check=True)
            commands.append({"directory": build, "command": command, "file": os.path.join(root, path)})
    with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(commands, f)
    return build_faults(root, build)


def self_test_build():
    """The build's record shows what the sources' text hides: a header of register/ used in
    production/ through an include directory CMake adds (`#include "herd_limits.h"` reads like a
    file beside the includer, and a type and a constant leave no symbol for the link check), and
    the same header reached through a macro; a sound CMake build passes."""
    sound = {
        "CMakeLists.txt": ("cmake_minimum_required(VERSION 3.20)\nproject(plant CXX)\n"
                           "set(CMAKE_EXPORT_COMPILE_COMMANDS ON)\ninclude_directories(${CMAKE_SOURCE_DIR})\n"
                           "add_library(herd OBJECT register/herd.cpp production/milk.cpp)\n"),
        "register/herd_limits.h": ("#pragma once\n"
                                   "namespace reg { struct Limit { int most; }; inline constexpr int kMostCalves = 3; }\n"),
        "register/herd.cpp": '#include "register/herd_limits.h"\nint herd() { return reg::kMostCalves; }\n',
        "production/milk.h": "#pragma once\nint milk();\n",
        "production/milk.cpp": '#include "milk.h"\nint milk() { return 2; }\n',
    }
    root = make_tree(sound, "cmake-")
    faults = cmake_faults(root)
    assert faults == [], faults
    bad = dict(sound)
    bad["CMakeLists.txt"] += ("target_sources(herd PRIVATE production/limits.cpp)\n"
                              "target_include_directories(herd PRIVATE register)\n")
    bad["production/milk.cpp"] = ('#include "milk.h"\n#include "herd_limits.h"\n'
                                  "int milk() { reg::Limit l{reg::kMostCalves}; return l.most; }\n")
    bad["production/limits.cpp"] = ('#define LIMITS "register/herd_limits.h"\n#include LIMITS\n'
                                    "int limits() { return reg::kMostCalves; }\n")
    text_only = {path: body for path, body in bad.items() if path != "CMakeLists.txt"}
    for source, target in ALLOWED:
        text_only[source] = text_only.get(source, "") + f'#include "{target}"\n'
    assert check(make_tree(text_only, "layers-")) == []  # the text alone shows nothing wrong
    expected = [
        "include directory register/ (compiling ",
        "production/milk.cpp:2: includes register/herd_limits.h",
        "production/limits.cpp: opens register/herd_limits.h, which no include of its files names",
    ]
    for path, body in bad.items():  # the same build tree, built again: CMake configures once
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(body)
    return expect_faults(cmake_faults(root), expected, "build's include")


def cmake_faults(root):
    """The faults of the tree at `root` built by CMake (Makefile generator) in root/build."""
    build = os.path.join(root, "build")
    cmake = os.environ.get("CMAKE", "cmake")
    env = dict(os.environ, CXX=os.environ.get("CXX", "c++"))
    if not os.path.exists(build):
        subprocess.run([cmake, "-S", root, "-B", build, "-G", "Unix Makefiles"], check=True,
                       capture_output=True, env=env)
    subprocess.run([cmake, "--build", build], check=True, capture_output=True, env=env)
    return build_faults(root, build)


def build_faults(root, build):
    """The faults the build at `build` shows: its record of what it compiled, then its objects."""
    found, reached = check_build(root, build, set())
    return found + check_links(root, build, reached)


def check_with_build(root, build):
    """The text's faults, then those the build shows (each said once)."""
    faults = check(root)
    return faults + [f for f in build_faults(root, build) if f not in faults]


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
        return check_with_build(root, build) if build else check(root)

    return run(argv[:2], check_all, self_test, "include(s) or use(s) break the layers",
               "every include and every use of another folder points down the layers")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
