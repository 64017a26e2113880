#!/usr/bin/env python3
"""Checks that the bytes of the record files are handled in store/ only, and written through a
commit.

    tools/check_bytes.py [ROOT [BUILD]]   check the tree at ROOT (default: the tree holding this
                                          script), and the objects of the build at BUILD
    tools/check_bytes.py --self-test [BUILD]

The rule is the slot's type: store/ hands a record's bytes out only as store::Slot or
store::SlotBytes (store/slot.h), whose bytes are private to store/, so that a window reads a slot
through a column of its record's table (store::Column: a field's text or number) or decodes it
whole, and code that indexes, cuts, copies or casts a slot's bytes does not compile. The
self-test compiles such code (each way of reading bytes at an offset) as a window would and
expects the compiler to refuse it. The same goes for the raw writes of a slot (SlotFile::write,
SlotFile::cut: private, reached by store::Commit and by the tests' key store::RawSlots; a record
file writes only through a commit): a window that writes a slot outside a commit does not compile,
one that writes through its commit does.

This check is a second net, for bytes a window might come by otherwise (a record file read whole
as a text, a record encoded): outside store/ and base/ (tests and benchmarks aside), it reads each
source with its comments and the contents of its strings blanked, so that a statement split over
lines reads as one, and reports with its file and line each kind of byte handling:
- the codec's inner parts, a field descriptor, its offset, a number read from little-endian bytes;
- a text cut at a written place (substr, compare, mid, subspan, a text made from a pointer moved
  along another, or the pointer itself, an iterator moved by std::next or std::advance, a ranges
  view that drops a text's head) whose start is a number, written out, named by an integer
  constant or kept in a constant table (`kAt[0]`). A cut from the start (0) is a prefix; the
  month (3, 2) and the year (6, 4) of a "dd/mm/yyyy" text are the date's parts, and the rest of
  a text from one of its first ten characters (`substr(1)`) is no field; any other cut is a
  record's field;
- an integer constant named as a length or an offset (`kLenMilk`, `kNameAt`);
- a number put together from bytes taken out of a text or buffer (`b[1] << 8 | b[0]`,
  `s[0] * 256`, `b[1] * 0x100`), or a buffer read through a pointer to a number (`short*`);
- raw memory copies (memcpy, memmove);
- a way round the slot's type: a specialisation of one of store/'s templates (which would be its
  friend), a macro that opens private members.

The tests' key to the raw writes, store::RawSlots (tests/unit/support/raw_slots.h), and their look
at a slot's bytes, store::SlotPeek, are named in no source outside tests/, store/ and base/
included (bench/ and tools/ too): a window that defined one would write slots outside any commit
or read their bytes. Only store/'s declarations that befriend them (`struct RawSlots;`,
`friend struct RawSlots;`) name them there. The commit reaches a slot's bytes and the raw write
through store::CommitKey, a class of a header private to store/ (store/commit_key.h): outside
store/ and tests/, no source names a class a private header defines and a public one declares or
befriends, includes a private header or defines
TELMARO_STORE_INSIDE, and no build file gives that mark to another target than store/'s library
and its tests. These names are read as the compiler reads them, however spelled: through a macro
(the tree's macros are expanded where they are used), tokens pasted by `##`, an alias, a line
split by a backslash.

Outside store/ and tests/, nothing of store's is defined: no class, function or anything else
opened inside namespace store (or a namespace within it, or one a macro names), no class or
function under a name qualified by store:: (or a namespace alias of it). A window that defined
store::Commit, store::SlotFile or a friend of theirs would reach the bytes and writes they keep
private; a declaration (`namespace store { class SlotFile; }`) is not refused.

What store/ hands out of a file's bytes is const (a KeptFile's slots, a block): outside store/, a
const_cast or std::const_pointer_cast is refused but where ALLOWED_CASTS names it and why it is no
record's, and so is a C-style or functional cast to a pointer or reference to one of store's types
(through an alias too) and a std::bit_cast to a pointer.

The journal cannot be forgotten: every file of the data folder is written by store/, through a
commit or as one whole file replaced (store/files.h). Outside store/ (tests, benchmarks and tools
aside), the check refuses each way of writing a file around it: a file stream opened for writing
(std::ofstream, std::fstream, a std::filebuf, fopen or fdopen with a writing mode or a mode not
written out), a C stream written other than the standard output (fwrite, fprintf...), QFile or
QSaveFile opened for writing or renaming (a QFile's mode not written out and read-only, a number
or a variable, counts as writing), POSIX open() with a writing flag or with flags that are not a
written read-only set (in a variable they may write), a program or a shell command run (system,
popen, exec, posix_spawn, QProcess: `cp` writes any file), write or pwrite on a file descriptor, rename() and
std::filesystem::rename, a printout to a file, the commit's own writers (store::io::, whose header
store/io.h no source outside store/ and tests/ includes: the compiler refuses it too) and
the journal's put-back (store/journal.h, private likewise); a file copied over another (std::filesystem::copy_file, copy, copy_options, a
link), a file's length changed (resize_file, truncate), a file removed (std::remove, unlink,
std::filesystem::remove and remove_all, QFile::remove, a QFile or QDir of the source's own),
however std::filesystem is named (a namespace alias, a using, argument-dependent lookup, a pointer
to the function); an mmap whose protection is not a written read-only one (PROT_READ, PROT_NONE:
a flag in a variable may write) unless it maps no file (MAP_ANONYMOUS), an mprotect likewise, a
system call made directly. Where it can tell, two whole files written one after the other in one
function outside a commit (store::replaceFile, writeCounter, writeCounters, writeValues,
writeList: each a save whole by itself; two, or one in a loop, or one through another function of
the file, are a save a power cut leaves half) are refused too: they go through one store::Commit.
What writes outside the data folder (a printout to the PDF file the farmer chose, the desktop's
screen description, the manual's example farm) is allowed by a narrow exception naming the file,
the function that writes, the kind of write and why (ALLOWED_WRITES): the same write put in
another function of that file is refused.

Writers are found by their names above, and a writer of a new name would pass: so the check also
closes the doors by what a writer reaches. A data file's path comes from store::pathOf and
store::root (set by store::setRoot), the program's arguments, its working directory (left for
the file system's root as the program starts), the environment, the home folder and the process's
own view of its folder (/proc/self/cwd): each is refused outside store/ but in the functions
ALLOWED_REACH names with why (REACHES). The run time starts only the programs of a closed list,
forms::Program: a window that names a program does not compile.

Names and reaches are still names, and the next writer stands one step aside from them. With the
build (BUILD), the check reads what each object of the program's layers outside store/ does
(base/, session/, forms/, ui/, the windows' folders, shell/): the library functions it calls, as
the linker sees them (`nm -u`), whatever the source called them (a pointer, an alias, a macro, a
function found by its name, a path through /dev/fd or /proc). An object that starts a program,
finds a function by its name, calls the system directly, writes, makes, removes or renames a file
(or opens one by its name, QFile, QSettings, QImage::save and the like), prints to a file, reaches
a folder by a handle or the working directory, or reads the program's arguments, the environment,
the home folder or the user's name is refused, with the source line the call was compiled from,
but in the function SYMBOL_EXEMPTIONS names with why (DOERS). The data folder's whole path is
given out by no function: a message names it through store::Place (store/place.h), whose only
output is the program's sentences.

The self-test plants each way around the commit alone in a sound tree (DOORS), and compiles a
window that defines its own store::Commit to reach a slot's bytes and the raw write, and one that
starts a program by its name: the compiler refuses both, the friend of a slot's bytes and writes
being store::CommitKey. Given the build, it compiles the writers of OBJECT_PLANTS as the build
compiles their folder and expects the objects' check to refuse each, and the compiler to refuse a
window that asks for the data folder's whole path (ui::WholePath).
"""
import functools
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

from check_layers import compiles_of, demangled, expect_faults, folders_of, make_tree, run, sources_of

# A shift by a byte's width, a weight of 256 (written in decimal or hexadecimal).
SHIFT = r"(?:8|16|24|0[xX]0*(?:8|10|18))\b"
WEIGHT = r"(?:256|0[xX]0*100)\b"
# What only store/ may write, by its kind.
FORBIDDEN = [
    (re.compile(r"\bcodec_detail\b"), "uses the codec's inner functions"),
    (re.compile(r"\bfieldNamed\b|\bstore::Field\s*<"), "looks up a field descriptor"),
    (re.compile(r"\b\w*LittleEndian\b"), "reads or writes a number's bytes"),
    (re.compile(r"\.\s*offset\b(?!\s*\()"), "uses a field's byte offset"),
    (re.compile(r"\b(?:std\s*::\s*)?(?:memcpy|memmove)\b"), "copies raw bytes"),
    # A byte shifted into place, or weighed by 256, from an element of a text or buffer.
    (re.compile(r"\]\s*\)*\s*(?:<<\s*" + SHIFT + r"|\*\s*" + WEIGHT + r")"
                r"|\]\s*\)*\s*&\s*(?:0[xX][fF]{2}|255)\s*\)\s*<<\s*" + SHIFT +
                r"|" + WEIGHT + r"\s*\*\s*[\w:<>\s(]*\["), "puts a number together from bytes"),
    (re.compile(r"reinterpret_cast\s*<[^>]*\b(?:u?int(?:8|16|32|64)_t|short|int|long|float|double|wchar_t"
                r"|char(?:16|32)_t)\b[^>]*\*"), "reads a number through a byte pointer"),
    (re.compile(r"\btemplate\s*<\s*>\s*(?:class\s+|struct\s+)?[\w:\s<>,&*]*?"
                r"\b(?:Column|Excerpt|RecordFile|decodeInto|decode|Field|slotOf|SlotPeek)\s*<"),
     "specialises a template of store/ to reach a slot's bytes"),
    (re.compile(r"^[ \t]*#[ \t]*define[ \t]+(?:private|protected|class)\b", re.M),
     "opens private members with a macro"),
]
# An integer constant: `constexpr std::size_t kNameAt = 12;`, `const int n{40};`, `#define LEN 212`.
CONSTANT = re.compile(r"\b(?:constexpr|const)\b[\w:\s<>]*?\b([A-Za-z_]\w*)\s*(?:=|\{)\s*(\d+)[uUlL]*\s*[;,}]"
                      r"|^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)[ \t]+(\d+)[uUlL]*[ \t]*$", re.M)
# A constant whose name says it measures bytes: a word Len, Length or Offset, or a name ending in
# At (`kNameAt`), in any casing.
LAYOUT_NAME = re.compile(r"(?:^|_|[a-z0-9])(?:Len|Length|Offset)(?:[A-Z0-9_]|$)"
                         r"|^k?(?:len|length|offset)(?:[A-Z0-9_]|$)"
                         r"|(?:^|_)(?:LEN|LENGTH|OFFSET)(?:_|$)|[a-z0-9]At$")
DATE_LENGTH = 10  # "dd/mm/yyyy"
NUMBER = r"(?:\d+[uUlL]*|[A-Za-z_]\w*(?:\s*\[\s*\d+\s*\])?)"
CUT = re.compile(r"\.\s*(?:substr|compare|mid|subspan)\s*\(\s*(" + NUMBER + r")\s*(?:,\s*(" + NUMBER + r")\s*)?[,)]"
                 r"|\b(?:string|string_view|QByteArray|QString)\s*(?:[A-Za-z_]\w*\s*)?[({]\s*[\w.:>-]+(?:\(\s*\))?\s*\+\s*(" + NUMBER
                 + r")\s*,\s*(" + NUMBER + r")\s*[)}]"
                 r"|\.\s*(?:data|c_str|begin|cbegin)\s*\(\s*\)\s*\+\s*(" + NUMBER + r")\b"
                 r"|\b(?:next|advance)\s*\(\s*[\w.:>-]+(?:\.\s*c?begin\s*\(\s*\))?\s*,\s*(" + NUMBER + r")\s*\)"
                 r"|\bviews\s*::\s*drop\s*\(\s*(" + NUMBER + r")\s*\)")
# An integer array constant: `constexpr std::size_t kAt[] = {12, 40};`, `std::array<int, 2> at{12, 40}`.
ARRAY = re.compile(r"\b(?:constexpr|const)\b[\w:\s]*?(?:\barray\s*<[^>]*>\s*([A-Za-z_]\w*)"
                   r"|\b([A-Za-z_]\w*)\s*\[\s*\d*\s*\])\s*=?\s*\{+\s*(\d+[uUlL]*(?:\s*,\s*\d+[uUlL]*)*)\s*\}+")
DATE_PARTS = {(3, 2), (6, 4)}  # month and year of "dd/mm/yyyy"
# The tests' key to the raw writes, and store/'s declarations of it (no definition, no use).
RAW_KEY = re.compile(r"\b(?:RawSlots|SlotPeek)\b")
RAW_KEY_DECLARED = re.compile(r"\b(?:friend\s+)?(?:struct|class)\s+(RawSlots|SlotPeek)\s*;")

# Each way of writing a file around store/: (kind, pattern on the code with its strings blanked, what
# it does). "fopen" reads the strings: its mode says whether it writes.
WRITES = [
    ("file stream", re.compile(r"\b(?:std\s*::\s*)?(?:w?ofstream|w?fstream|basic_o?fstream|w?filebuf|basic_filebuf"
                               r"|stdio_(?:sync_)?filebuf)\b"),
     "opens a file stream for writing"),
    ("fopen", re.compile(r"\b(?:std\s*::\s*)?f(?:re|d)?open(?:64)?\s*\([^;]*?,\s*\"[^\"]*[wa+][^\"]*\""),
     "opens a C file stream for writing"),
    ("fopen", re.compile(r"(?:&|=)\s*(?:(?:::\s*)?std\s*::\s*|::\s*)?f(?:re|d)?open(?:64)?\b(?!\s*\()"),
     "takes a pointer to fopen, which opens whatever it is given later"),
    ("program", re.compile(r"(?<![\w.>:])(?:(?:::\s*)?std\s*::\s*|::\s*)?(?:system|popen|execl[ep]?|execv(?:p|pe|e)?"
                           r"|fexecve|posix_spawnp?)\s*\(|\bQProcess\b"
                           # a pointer to one taken: whatever it starts later
                           r"|(?:&|=)\s*(?:(?:::\s*)?std\s*::\s*|::\s*)?(?:system|popen|execl[ep]?|execv(?:p|pe|e)?"
                           r"|fexecve|posix_spawnp?)\b(?!\s*\()"),
     "runs a program or a shell command, which can write any file"),
    ("QFile", re.compile(r"\b(?:QIODevice|QIODeviceBase|QFile|QFileDevice|QSaveFile)\s*::\s*"
                         r"(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b|\bQSaveFile\b"
                         r"|\bQFile\s*::\s*(?:rename|copy|link|resize)\b"), "writes a file through QFile"),
    ("open", re.compile(r"\b(?:open|openat|open64)\s*\([^;]*?\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b"
                        r"|\bcreat\s*\(|\bmkstemps?\s*\(|\bmemfd_create\s*\("), "opens a file for writing"),
    ("fd write", re.compile(r"\b(?:pwrite|pwrite64|pwritev|pwritev2|writev)\s*\(|(?<![\w>])::\s*write\s*\("
                            r"|(?<![\w.>:])write\s*\(\s*(?:\w*fd\w*|\w+\s*\.\s*get\s*\(\s*\)|STD(?:OUT|ERR)_FILENO|\d+)\s*,"),
     "writes to a file descriptor"),
    ("rename", re.compile(r"(?<![\w.>:])(?:(?:std\s*::\s*)?(?:filesystem|fs)\s*::\s*|std\s*::\s*)?rename(?:at2?)?\s*\("
                          r"|(?<![\w>])::\s*rename(?:at2?)?\s*\(|\bQDir\b[^;]*?\.\s*rename\s*\("
                          # a pointer to it taken: whatever it renames later
                          r"|(?:&|=)\s*(?:(?:::\s*)?std\s*::\s*|::\s*)?rename(?:at2?)?\b(?!\s*\()"),
     "renames a file"),
    ("printout", re.compile(r"\bsetOutputFileName\s*\(|\bQPdfWriter\b"), "prints to a file"),
    ("store::io", re.compile(r"\bio\s*::\s*(?:writeAt|replaceUnsynced|truncateTo|sizeOfFile|sync|rename)\b"
                             r"|\bstore\s*::\s*io\b"), "calls the commit's own writers (store/io.h)"),
    ("putBack", re.compile(r"\b(?:Commit|journal)\s*::\s*putBack\b"), "puts a journal's steps back"),
]
# Why a function may do what the checks below refuse elsewhere, where the source check and the
# object check give the same reason.
PDF_CHOSEN = "a printout to the PDF file the farmer chose"
PDF_CHOSEN_IN_DIALOG = "a printout to the PDF file the farmer chose in the print dialog"
OFFSCREEN_SCREEN = "the description of the screen the offscreen platform reads, in the system's temporary folder"
CURRENT_FOLDER_LEFT = "the program opens the current folder when given none, and leaves it for the file system's root"
DATA_FOLDER_GIVEN = "the program reads the data folder it is given"
BACKUP_DROPS_COPIES = ("the backup removes from the key, outside the data folder, the journal copies an earlier "
                       "backup left there")
# (source, function, kind): why this write, outside the data folder, is not a save. An exception
# names the function that writes (a lambda's write is its function's): the same kind of write
# anywhere else in the file is refused.
ALLOWED_WRITES = {
    ("shell/shell.cpp", "Shell::printToPdf", "printout"): PDF_CHOSEN_IN_DIALOG,
    ("shell/print_job.cpp", "printJobToPdf", "printout"): PDF_CHOSEN,
    ("shell/shell.cpp", "useDesktopSizedOffscreenScreen", "QFile"): OFFSCREEN_SCREEN,
    ("shell/shell.cpp", "Shell::startProgram", "program"):
        "the run time's closed list of programs (forms::Program: the document viewer, the mail client), "
        "both reached through the desktop's opener, xdg-open, on an argument the run time checked",
    ("manual/make_manual.cpp", "photograph", "QFile"):
        "the manual's maker writes the first-run flag of its own temporary farm, at build time",
    ("manual/make_manual.cpp", "main", "printout"): "the manual's maker writes the manual's PDF, at build time",
    ("manual/pdf_outline.cpp", "addOutline", "QFile"):
        "the manual's maker adds the outline to the PDF it wrote, at build time",
    ("script/runner.cpp", "cmdFolder", "file stream"):
        "the journeys' runner plants a new folder's first-run flag in a test folder",
    ("script/runner.cpp", "cmdFile", "file stream"):
        "the journeys' runner plants the bytes a script gives (`file`) in a test folder",
    ("script/cuts.cpp", "putBack", "file stream"): "the cut test puts a test folder back as it was before each replay",
    ("script/cuts.cpp", "say", "fd write"): "the cut test's replays report through a pipe",
    ("script/cuts.cpp", "CutTest::around", "fd write"): "the cut test tells its replays through a pipe",
    ("desk/x_desktop.cpp", "spawn", "fopen"):
        "the test desktop sends the output of the programs it starts to /dev/null",
    ("desk/x_desktop.cpp", "spawn", "program"): "the test desktop starts its X server and window manager",
    ("desk/x_desktop.cpp", "commandOutput", "program"):
        "the test desktop reads what a command says of the X server (xprop, command -v)",
    ("desk/desk_driver.cpp", "printJob", "remove"):
        "the desktop journeys remove the PDF a print job was drawn to, in their own folder",
    ("manual/make_manual.cpp", "photograph", "remove"):
        "the manual's maker removes its own temporary farm, at build time",
    ("manual/make_manual.cpp", "main", "remove"): "the manual's maker removes the screen description it wrote, at build time",
    ("manual/make_manual.cpp", "photograph", "copy"):
        "the manual's maker copies the example farm into its temporary farm, at build time",
    ("manual/ferme/make_farm.cpp", "main", "remove"): "the example farm's maker empties the folder it is about to fill, at build time",
    ("manual/ferme/farm.cpp", "writeCatalogues", "whole files"):
        "the example farm is written at build time into a folder of its own, which no power cut leaves half",
    ("manual/ferme/farm.cpp", "writeFarm", "whole files"):
        "the example farm is written at build time into a folder of its own, which no power cut leaves half",
    ("script/cuts.cpp", "putBack", "remove"): "the cut test puts a test folder back as it was before each replay",
    ("utilities/sauve.cpp", "dropJournalCopies", "remove"): BACKUP_DROPS_COPIES,
    ("script/runner.cpp", "cmdFolder", "copy"): "the journeys' runner copies a script's fixture folder into its test folder",
    ("script/runner.cpp", "Runner::run", "remove"): "the journeys' runner removes the test folders of a journey that passed",
}

# ---- what a writer reaches ------------------------------------------------------------------
# The rules above find a file's writers by their names, and a writer of another name (an image
# saved, a settings file, a shell's word expansion) would pass them. What any writer needs is the
# path of a data file, and the program hands it out in few ways: store::pathOf and store::root (the
# data folder's path, set by store::setRoot), the program's arguments (the folder it was given), its
# working directory at start (the data folder when none is given: the program leaves it at once
# for the file system's root, so that a path written relative reaches no data file), the
# environment (PWD, HOME: the folder ./run makes is ~/TELMARO) and the home folder, and the
# system's own view of the process (/proc/self/cwd, its open files). Outside store/ (tests,
# benchmarks and tools aside), each is refused but in the function ALLOWED_REACH names with why:
# the same reach put in another function of that file is refused.
REACHES = [
    ("data path", re.compile(r"\b(?:pathOf|setRoot)\b|\bstore\s*::\s*root\b"),
     "takes a data file's path (store::pathOf, store::root)"),
    ("working directory", re.compile(r"\b(?:current_path|getcwd|getwd|get_current_dir_name|f?chdir)\b"
                                     r"|\bQDir\s*::\s*(?:current|currentPath|setCurrent)\b"
                                     r"|\bQFileInfo\s*\(\s*\)\s*\.\s*absolute"),
     "takes or changes the working directory"),
    ("arguments", re.compile(r"\b(?:Q(?:Core|Gui)?Application|qApp|qGuiApp)\s*(?:::|->)\s*"
                             r"(?:instance\s*\(\s*\)\s*->\s*)?arguments\b"),
     "reads the program's arguments (the data folder it was given)"),
    ("environment", re.compile(r"\b(?:(?:secure_)?getenv|qgetenv|qEnvironmentVariable\w*|environ|__environ"
                               r"|QProcessEnvironment)\b"),
     "reads the environment (its PWD and HOME lead to the data folder)"),
    ("home", re.compile(r"\bQDir\s*::\s*(?:home|homePath)\b|\bQStandardPaths\b|\bgetpw(?:uid|nam)(?:_r)?\b"
                        r"|\bgetlogin(?:_r)?\b|\bcuserid\b"
                        r"|\b(?:wordexp|glob)\s*\("),
     "takes the home folder, or expands a path's ~ or $PWD (the data folder ./run makes lies in the home)"),
]
# The system's view of the process, in a string: its working directory, root and open files.
PROC_SELF = re.compile(r'"[^"\n]*/proc/(?:self|thread-self|[^"/\n]*[\\"]*)/(?:cwd|root|fd|environ|map_files|mem|task)\b'
                       r'|"[^"\n]*/dev/fd\b')
# (source, function, kind): why this function needs that reach, and writes nothing by it.
ALLOWED_REACH = {
    ("app/program.cpp", "startProgram", "data path"):
        "the program's start sets the data folder it was given as store/'s root",
    ("shell/main.cpp", "main", "working directory"): CURRENT_FOLDER_LEFT,
    ("shell/main.cpp", "main", "arguments"): DATA_FOLDER_GIVEN,
    ("app/agenda_resets.cpp", "isFolder", "data path"): "asks whether a folder of the data tree is there",
    ("app/first_run.cpp", "HoldsRecords", "data path"):
        "measures the record files, to tell a farm's folder from a new one before a set-up",
    ("app/first_run.cpp", "DeliverManual", "data path"): "asks whether the data folder holds the manual already",
    ("app/first_run.cpp", "setUpAdvice", "data path"): "looks at what stands in a set-up's way, to say it",
    ("ui/shared_window.cpp", "HelpMenu", "data path"):
        "the manual in the data folder, handed to the document viewer (which writes nothing)",
    ("utilities/sauve.cpp", "Sauve::Command1_Click", "data path"):
        "the backup reads the data folder's files to copy them out to the folder the farmer chose",
    ("shell/press_watch.cpp", "Shell::PressWatch::onXWayland", "environment"):
        "tells a Wayland session by WAYLAND_DISPLAY",
    ("shell/shell.cpp", "useDesktopSizedOffscreenScreen", "environment"): "reads which platform Qt draws on",
    ("shell/shell.cpp", "Shell::printJob", "home"):
        "the print dialog proposes the PDF file in the farmer's documents folder",
    ("manual/make_manual.cpp", "photograph", "working directory"):
        "the manual's maker works in its own temporary farm, at build time",
    ("manual/ferme/farm.cpp", "writeFarm", "data path"):
        "the example farm's maker writes its farm at build time, into a folder of its own",
    ("script/cuts.cpp", "replayCut", "data path"): "the cut test replays a save on its own test folder",
    ("script/runner.cpp", "cmdStart", "data path"): "the journeys' runner starts the program on its own test folder",
    ("script/runner.cpp", "makeFolder", "environment"):
        "the journeys' runner makes its test folders in the system's temporary folder (TMPDIR)",
}


def reach_faults(source, text, allowed_used, macros=None):
    """Each line of `source` (outside store/) that reaches for a data file's path, but for the
    reaches ALLOWED_REACH names (each one found is added to `allowed_used`)."""
    hits = []
    whole = expanded_of(text, macros or {})
    for view in (INCLUDE_LINE.sub(spaces, code_of(text)), whole):
        aliases = set(re.findall(r"\bnamespace\s+([A-Za-z_]\w*)\s*=\s*(?:::\s*)?store\s*;", view))
        unqualified = re.search(r"\busing\s+namespace\s+(?:::\s*)?store\s*;|\busing\s+(?:::\s*)?store\s*::\s*root\s*;",
                                view)
        patterns = list(REACHES)
        if aliases:
            patterns.append(("data path", re.compile(r"\b(?:" + "|".join(sorted(aliases)) + r")\s*::\s*root\b"),
                             REACHES[0][2]))
        if unqualified:
            patterns.append(("data path", re.compile(r"(?<![\w.>:])root\s*\("), REACHES[0][2]))
        for kind, pattern, what in patterns:
            hits += [(line_at(view, m.start()), kind, what, function_at(view, m.start()))
                     for m in pattern.finditer(view)]
    with_strings = uncommented(spliced(text))
    hits += [(line_at(with_strings, m.start()), "proc", "names the process's own view of its folder and files "
              "(/proc/self/cwd, /proc/self/fd, /dev/fd)", function_at(code_of(text), m.start()))
             for m in PROC_SELF.finditer(with_strings)]
    lines = text.split("\n")
    found = {}
    for number, kind, what, function in sorted(hits):
        if (source, function, kind) in ALLOWED_REACH:
            allowed_used.add((source, function, kind))
            continue
        found.setdefault(number, f"{source}:{number}: {what}, which a writer of any name would write a data "
                                 f"file by around the journal (store/commit.h: a save writes through "
                                 f"store::Commit): {lines[number - 1].strip()}")
    return [found[n] for n in sorted(found)]


# base/ knows no record (its code page and date conversions handle bytes of text); tests/, bench/
# and tools/ are never checked (check_layers.EXEMPT).
EXEMPT = {"store", "base"}
BLANKED = re.compile(r'//[^\n]*|/\*.*?\*/|\bR"([^()\\\s]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"'
                     r'|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blanked(text):
    """The text with comments and the insides of string and character literals turned to blanks
    (line breaks kept, so that a position keeps its line)."""
    def blank(m):
        s = m.group(0)
        if s[0] in "\"'":
            return s[0] + re.sub(r"[^\n]", " ", s[1:-1]) + s[-1]
        if s[0] == "R":  # a raw string: R"( ... )"
            return 'R"' + re.sub(r"[^\n]", " ", s[2:-1]) + '"'
        return re.sub(r"[^\n]", " ", s)
    return BLANKED.sub(blank, text)


def value_of(word, constants):
    """The number a cut's argument names: written out, an integer constant of the file, or an
    element of an integer array constant of the file."""
    word = word.rstrip("uUlL")
    if word.isdigit():
        return int(word)
    element = re.fullmatch(r"(\w+)\s*\[\s*(\d+)\s*\]", word)
    if element:
        values = constants.get(element.group(1))
        index = int(element.group(2))
        return values[index] if isinstance(values, list) and index < len(values) else None
    value = constants.get(word)
    return value if isinstance(value, int) else None


def faults_of(source, text):
    code = blanked(text)
    lines = text.split("\n")
    found = {}

    def report(position, what):
        number = code.count("\n", 0, position) + 1
        found.setdefault(number, f"{source}:{number}: {what}: {lines[number - 1].strip()}")

    for pattern, what in FORBIDDEN:
        for m in pattern.finditer(code):
            report(m.start(), what)
    constants = {}
    for m in CONSTANT.finditer(code):
        name, value = (m.group(1), m.group(2)) if m.group(1) else (m.group(3), m.group(4))
        constants[name] = int(value)
        if LAYOUT_NAME.search(name):
            report(m.start(), "declares a record layout of its own")
    for m in ARRAY.finditer(code):
        constants[m.group(1) or m.group(2)] = [int(v.strip().rstrip("uUlL")) for v in m.group(3).split(",")]
    for m in CUT.finditer(code):
        start = value_of(m.group(1) or m.group(3) or m.group(5) or m.group(6) or m.group(7), constants)
        written = m.group(2) or m.group(4)
        length = value_of(written, constants) if written else None
        if not start or (start, length) in DATE_PARTS or (not written and start < DATE_LENGTH):
            continue
        report(m.start(), "cuts a record's bytes at a written offset")
    return [found[n] for n in sorted(found)]


def raw_key_faults(source, text):
    """Each line of `source` that names the tests' key to the raw writes, but for store/'s
    declarations of it."""
    code = blanked(text)
    lines = text.split("\n")
    declared = set()
    if source.startswith("store/"):
        declared = {m.start(1) for m in RAW_KEY_DECLARED.finditer(code)}
    found = {}
    for m in RAW_KEY.finditer(code):
        if m.start() in declared:
            continue
        number = code.count("\n", 0, m.start()) + 1
        found.setdefault(number, f"{source}:{number}: names the tests' key to the raw slot writes "
                                 f"(a save writes through store::Commit): {lines[number - 1].strip()}")
    return [found[n] for n in sorted(found)]


INCLUDE_LINE = re.compile(r"^[ \t]*#[ \t]*include[^\n]*", re.M)


def spaces(m):
    return re.sub(r"[^\n]", " ", m.group(0))


def uncommented(text):
    """The text with its comments turned to blanks, its strings kept."""
    return BLANKED.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'R" else spaces(m), text)


def write_faults(source, text, allowed_used, macros=None):
    """Each line of `source` (outside store/) that writes a file around store/, but for the writes
    ALLOWED_WRITES names (each one found is added to `allowed_used`)."""
    with_strings = INCLUDE_LINE.sub(spaces, uncommented(text))
    code = INCLUDE_LINE.sub(spaces, blanked(text))
    lines = text.split("\n")
    hits = []
    for kind, pattern, what in WRITES:
        hits += [(line_at(code, m.start()), kind, what, function_at(code, m.start()))
                 for m in pattern.finditer(with_strings if kind == "fopen" else code)]
    joined = code_of(text)
    hits += [(line_at(joined, position), kind, what, function_at(joined, position))
             for position, kind, what in more_writes(joined) + whole_writes(source, text)]
    # The same through the file's macros.
    whole = expanded_of(text, macros or {})
    hits += [(line_at(whole, position), kind, what, function_at(whole, position))
             for position, kind, what in more_writes(whole)]
    found = {}
    for number, kind, what, function in sorted(hits):
        # An exception names the function that writes: the same write anywhere else is refused.
        if function and (source, function, kind) in ALLOWED_WRITES:
            allowed_used.add((source, function, kind))
            continue
        found.setdefault(number, f"{source}:{number}: {what}, around the journal (store/commit.h: "
                                 f"a save writes through store::Commit): {lines[number - 1].strip()}")
    return [found[n] for n in sorted(found)]

def function_at(code, position):
    """The name of the function whose body holds `position` ("Shell::startProgram"), a lambda's
    being that of the function it is written in; "" outside any function."""
    all_scopes = scopes(code)
    k = innermost(all_scopes, position)
    while k >= 0:
        start, kind, parent, _ = all_scopes[k]
        if kind == "function":
            close = header_paren(code, start)
            begin = opening(code, close) if close >= 0 else -1
            begin = past_initialisers(code, begin)
            name = re.search(r"((?:[A-Za-z_]\w*\s*::\s*)*~?[A-Za-z_]\w*)\s*$", code[max(0, begin - 200):begin]) \
                if begin > 0 else None
            if name:
                return re.sub(r"\s+", "", name.group(1))
        k = parent
    return ""


def past_initialisers(code, begin):
    """A constructor's member initialisers skipped back (`DriveList::DriveList(...) : Control(...),
    name_(n) {`): the "(" of the function's own head, given that of the last initialiser; `begin`
    itself for any other function."""
    while begin > 0:
        head = code[:begin]
        name = re.search(r"[A-Za-z_][\w:]*\s*(?:<[^<>;{}]*>)?\s*$", head)
        before = head[:name.start()].rstrip() if name else head.rstrip()
        if before.endswith(",") and not before.endswith("::"):
            j = len(before) - 2
            while j >= 0 and code[j].isspace():
                j -= 1
            if j < 0 or code[j] not in ")}":
                return begin
            depth, k = 0, j
            while k >= 0:
                depth += {")": 1, "}": 1, "(": -1, "{": -1}.get(code[k], 0)
                if depth == 0:
                    break
                k -= 1
            begin = k
            continue
        if before.endswith(":") and not before.endswith("::"):
            close = len(before) - 2
            while close >= 0 and (code[close].isspace() or code[close] == "&"):
                close -= 1
            word = re.search(r"\b(?:noexcept|const|override|final)$", code[max(0, close - 10):close + 1])
            while word:
                close -= len(word.group(0))
                while close >= 0 and code[close].isspace():
                    close -= 1
                word = re.search(r"\b(?:noexcept|const|override|final)$", code[max(0, close - 10):close + 1])
            return opening(code, close) if close >= 0 and code[close] == ")" else begin
        return begin
    return begin


# ---- the doors around the commit, by kind ------------------------------------------------------
# The rules below read the code as the compiler would take it, as far as a script can: its lines
# joined where they end in a backslash, its comments and strings blanked, and its macros expanded
# (those defined anywhere in the tree, a file's own first), tokens pasted by `##` joined. A name
# spelled through a macro, token pasting or a split line is so the name itself.
IDENT = re.compile(r"\b[A-Za-z_]\w*\b")
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)(\([^)\n]*\))?([^\n]*)$", re.M)
DIRECTIVE = re.compile(r"^[ \t]*#[^\n]*", re.M)


def spliced(text):
    """The text with each line that ends in a backslash joined to the next, as the compiler joins
    them first; the line breaks taken out are put back after the joined line, so that a position
    keeps the line where its statement starts."""
    out, joined, pending = [], "", 0
    for line in text.split("\n"):
        if line.endswith("\\"):
            joined += line[:-1]
            pending += 1
            continue
        out.append(joined + line + "\n" * pending)
        joined, pending = "", 0
    if pending:  # a last line that ends in a backslash
        out.append(joined + "\n" * (pending - 1))
    return "\n".join(out)


@functools.lru_cache(maxsize=4096)
def code_of(text):
    return blanked(spliced(text))


EXPANDED = {}


def expanded_of(text, macros):
    """The code of `text` with its macros expanded (the tree's `macros`, the file's own first)."""
    key = (text, id(macros))
    if key not in EXPANDED:
        code = code_of(text)
        EXPANDED[key] = expanded(code, dict(macros, **macros_in(code)))
    return EXPANDED[key]


def macros_in(code):
    """The macros a source defines: name -> (parameters or None, body)."""
    found = {}
    for m in DEFINE.finditer(code):
        params = None
        if m.group(2) is not None:
            params = [p.strip() for p in m.group(2)[1:-1].split(",") if p.strip()]
        found[m.group(1)] = (params, m.group(3).strip())
    return found


def closing(code, at):
    """The index of the bracket closing the one at `at` (round, square or curly), or -1."""
    pairs = {"(": ")", "[": "]", "{": "}", "<": ">"}
    opener, closer, depth = code[at], pairs[code[at]], 0
    for i in range(at, len(code)):
        if code[i] == opener:
            depth += 1
        elif code[i] == closer:
            depth -= 1
            if depth == 0:
                return i
    return -1


def arguments(code, at):
    """The arguments of the call whose "(" is at `at`, split at its own commas; None when it
    does not close."""
    end = closing(code, at)
    if end < 0:
        return None
    args, depth, start = [], 0, at + 1
    for i in range(at + 1, end):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(code[start:i].strip())
            start = i + 1
    last = code[start:end].strip()
    if last or args:
        args.append(last)
    return args


def pasted(body):
    return re.sub(r"\s*##\s*", "", re.sub(r"#\s*[A-Za-z_]\w*", '""', body.replace("##", "\0"))
                  .replace("\0", "##"))


def expanded(code, macros):
    """`code` with its directive lines blanked and the macros of `macros` expanded where they are
    used, each use's line breaks kept after its expansion (a few rounds, for macros that use
    others)."""
    code = DIRECTIVE.sub(spaces, code)
    for _ in range(6):
        out, at, changed = [], 0, False
        for m in IDENT.finditer(code):
            if m.start() < at or m.group(0) not in macros:
                continue
            params, body = macros[m.group(0)]
            end = m.end()
            if params is not None:
                paren = re.compile(r"\s*\(").match(code, m.end())
                if not paren:
                    continue
                args = arguments(code, paren.end() - 1)
                if args is None:
                    continue
                end = closing(code, paren.end() - 1) + 1
                values = dict(zip(params, args + [""] * len(params)))
                if "..." in params:
                    values["__VA_ARGS__"] = ", ".join(args[len(params) - 1:])
                body = IDENT.sub(lambda p: values.get(p.group(0), p.group(0)), body)
            out.append(code[at:m.start()])
            out.append(" " + pasted(body) + " " + "\n" * code.count("\n", m.start(), end))
            at, changed = end, True
        if not changed:
            return code
        out.append(code[at:])
        code = "".join(out)
    return code


def line_at(code, position):
    return code.count("\n", 0, position) + 1


# The names only the tests may use: the tests' key to the raw writes and their look at a slot's
# bytes. store/ declares and befriends them; only tests/ defines and uses them.
TEST_KEYS = ("RawSlots", "SlotPeek")
# The headers private to store/: the build refuses them elsewhere.
PRIVATE_GUARD = re.compile(r"^[ \t]*#[ \t]*if[ \t]+!\s*defined\s*\(?\s*TELMARO_STORE_INSIDE\b", re.M)
PRIVATE_CLASS = re.compile(r"\b(?:class|struct|union)\s+([A-Za-z_]\w*)\s*(?:final\s*)?[:{]")


PUBLIC_DECLARATION = re.compile(r"\b(?:friend\s+)?(?:class|struct)\s+([A-Za-z_]\w*)\s*;")


def private_headers(root):
    """store/'s private headers (store/io.h, the commit's key, ...), and the classes they define
    that store/'s public headers declare or befriend (store::CommitKey): names only store/ may
    spell, since a window that defined one would be their friend."""
    headers, defined, declared = {"store/io.h"}, set(), set()
    folder = os.path.join(root, "store")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(".h"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            code = code_of(f.read())
        if PRIVATE_GUARD.search(code):
            headers.add("store/" + name)
            defined |= set(PRIVATE_CLASS.findall(code))
        else:
            declared |= set(PUBLIC_DECLARATION.findall(code))
    return headers, defined & declared


def private_include(headers):
    paths = "|".join(re.escape(h) for h in sorted(headers))
    return re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"](?:\.\./|\./)*(?:' + paths + r')[>"]', re.M)


def name_faults(source, text, macros, private_names, include):
    """Each line of `source` (outside store/ and tests/) that spells a name only tests or store/
    may spell (a tests' key, a class of a header private to store/), however spelled: through a
    macro, token pasting or a split line; that includes a header private to store/; or that
    defines TELMARO_STORE_INSIDE, the mark of store/'s own sources."""
    code = code_of(text)
    lines = text.split("\n")
    found = {}
    whole = expanded_of(text, macros)
    words = {k: "names the tests' key to a slot's bytes or raw writes" for k in TEST_KEYS}
    words.update({n: "names a class private to store/ (the commit's way to the bytes)" for n in private_names})
    pattern = re.compile(r"\b(" + "|".join(sorted(words)) + r")\b")
    for view in (code, whole):
        for m in pattern.finditer(view):
            number = line_at(view, m.start())
            found.setdefault(number, f"{source}:{number}: {words[m.group(1)]} (a save writes through "
                                     f"store::Commit): {lines[number - 1].strip()}")
    with_strings = uncommented(spliced(text))
    for m in include.finditer(with_strings):
        number = line_at(with_strings, m.start())
        found.setdefault(number, f"{source}:{number}: includes a header private to store/: {lines[number - 1].strip()}")
    for m in re.finditer(r"^[ \t]*#[ \t]*(?:define|undef)[ \t]+TELMARO_STORE_INSIDE\b", code, re.M):
        number = line_at(code, m.start())
        found.setdefault(number, f"{source}:{number}: defines store/'s own mark, TELMARO_STORE_INSIDE: "
                                 f"{lines[number - 1].strip()}")
    return found


# ---- definitions in namespace store -----------------------------------------------------------
NAMESPACE_OPEN = re.compile(r"\bnamespace\b\s*((?:[A-Za-z_]\w*\s*::\s*(?:inline\s+)?)*[A-Za-z_]\w*)?\s*$")
CONTROL = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype", "constexpr",
           "noexcept", "requires", "static_assert", "typeid", "co_return", "throw", "new", "delete", "else"}


def header_paren(code, at):
    """The index of the ")" that ends a function's head before the "{" at `at` (its qualifiers and
    trailing return type skipped), or -1."""
    j, returned = at - 1, False
    while j >= 0:
        if code[j].isspace() or code[j] == "&":
            j -= 1
            continue
        if code[j] == ")":
            k = opening(code, j)
            if k > 0 and re.search(r"\bnoexcept\s*$", code[max(0, k - 20):k]):
                j = k - 1
                continue
            return j
        word = re.search(r"\b(?:const|volatile|mutable|override|final|noexcept)$", code[max(0, j - 10):j + 1])
        if word:
            j -= word.end() - word.start()
            continue
        back = re.search(r"->[\w:<>,\s*&]*$", code[max(0, j - 100):j + 1]) if not returned else None
        if not back:
            return -1
        j, returned = max(0, j - 100) + back.start() - 1, True
    return -1


def opening(code, close):
    depth = 0
    for j in range(close, -1, -1):
        if code[j] == ")":
            depth += 1
        elif code[j] == "(":
            depth -= 1
            if depth == 0:
                return j
    return -1


@functools.lru_cache(maxsize=4096)
def scopes(code):
    """Each "{" of the code as [start, kind, parent, end]: its kind is "namespace NAME",
    "linkage", "function" (a function's or a lambda's body), "loop" or "other"; its parent the
    index of the brace that holds it (-1: the file); its end the position of its "}"."""
    result, stack = [], []
    for i, c in enumerate(code):
        if c == "}":
            if stack:
                result[stack.pop()][3] = i
            continue
        if c != "{":
            continue
        before = code[max(0, i - 120):i]
        kind = "other"
        ns = NAMESPACE_OPEN.search(before)
        if ns:
            kind = "namespace " + re.sub(r"\s|\binline\b", "", ns.group(1) or "")
        elif re.search(r'\bextern\s*"[^"]*"\s*$', before):
            kind = "linkage"
        elif re.search(r"\bdo\s*$", before):
            kind = "loop"
        elif re.search(r"\]\s*(?:mutable\s*)?$", before):
            kind = "function"
        else:
            close = header_paren(code, i)
            start = opening(code, close) if close >= 0 else -1
            if start > 0:
                word = re.search(r"([A-Za-z_]\w*|[\]>=!<+\-*/%&|^~,(])\s*$", code[max(0, start - 60):start])
                w = word.group(1) if word else ""
                if w in ("for", "while"):
                    kind = "loop"
                elif w and (w[0].isalpha() or w[0] in "_]>") and w not in CONTROL:
                    kind = "function"
        result.append([i, kind, stack[-1] if stack else -1, len(code)])
        stack.append(len(result) - 1)
    return result


def innermost(all_scopes, position):
    """The index of the innermost "{" holding `position`, -1 for the file."""
    found = -1
    for k, (start, _, _, end) in enumerate(all_scopes):
        if start > position:
            break
        if position < end:
            found = k
    return found


def store_namespace(all_scopes, index, aliases):
    """Whether the brace `index` is a namespace of store's (store, store::x, or one inside it)."""
    while index >= 0:
        kind = all_scopes[index][1]
        if kind.startswith("namespace "):
            parts = kind[len("namespace "):].split("::")
            if parts[0] in aliases or "store" in parts:
                return True
        index = all_scopes[index][2]
    return False


QUALIFIED_CLASS = r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*)*(?:::\s*)?"


def definition_faults(source, text, macros):
    """Each line of `source` (outside store/ and tests/) that defines something of store's: a
    class, a function or anything else opened inside namespace store (a declaration, `class
    Commit;`, is not refused), a class or function defined under a name qualified by store::."""
    code = expanded_of(text, macros)
    lines = text.split("\n")
    aliases = {"store"} | set(re.findall(r"\bnamespace\s+([A-Za-z_]\w*)\s*=\s*(?:::\s*)?store\s*;", code))
    found = {}
    all_scopes = scopes(code)

    def report(position, what):
        number = line_at(code, position)
        found.setdefault(number, f"{source}:{number}: {what} outside store/ (a window that defines store's "
                                 f"classes reaches their private bytes): {lines[number - 1].strip()}")

    for at, kind, parent, _ in all_scopes:
        if kind.startswith("namespace") or kind == "linkage":
            continue
        if parent >= 0 and all_scopes[parent][1].startswith("namespace") and store_namespace(all_scopes, parent, aliases):
            report(at, "defines something in namespace store")
    qualifier = r"(?:::\s*)?(?:" + "|".join(sorted(aliases)) + r")\s*::"
    for m in re.finditer(QUALIFIED_CLASS + qualifier + r"[^;{()]*\{", code):
        report(m.start(), "defines a class of store's")
    # A function of store's defined under its qualified name, at namespace scope.
    for m in re.finditer(r"(?<![\w:])" + qualifier + r"\s*(?:[A-Za-z_]\w*\s*(?:<[^;{}()]*>)?\s*::\s*)*"
                         r"(?:~?[A-Za-z_]\w*|operator\s*[^\s(]+)\s*\(", code):
        end = closing(code, m.end() - 1)
        if end < 0:
            continue
        after = re.match(r"\s*(?:(?:const|volatile|override|final|&&?|noexcept\s*(?:\([^()]*\))?|->\s*[\w:<>,\s*&]+?)\s*)*"
                         r"(?:\{|:[^;]*?\{|try\b)", code[end + 1:end + 600])
        if not after:
            continue
        inner = innermost(all_scopes, m.start())
        if inner < 0 or all_scopes[inner][1].startswith("namespace") or all_scopes[inner][1] == "linkage":
            report(m.start(), "defines a function of store's")
    return [found[n] for n in sorted(found)]


# ---- casts that write a kept file's bytes -----------------------------------------------------
# What store/ hands out of a file's bytes is const (a KeptFile's slots, a SlotBlock's block): a cast
# that takes the const away writes bytes other windows read as the file's. Outside store/ a
# const_cast (or std::const_pointer_cast) is refused but where ALLOWED_CASTS names it, with why it
# is no record's; so is a C-style or functional cast to a pointer or reference to one of store's
# types (an alias of one too), and a std::bit_cast to a pointer.
STORE_TYPES = ("SlotBytes", "Slot", "SlotBlock", "SlotFile", "KeptFile", "SlotsWhenShown", "PickedSlots",
               "RecordFile", "Column", "FieldColumn", "Commit")
# (source, the cast as written, spaces taken out): why it writes no record's bytes.
ALLOWED_CASTS = {
    ("desk/x_desktop.cpp", "const_cast<char*>"):
        "the test desktop hands the arguments of a program it starts to execvp, which takes char*",
    ("forms/grid.cpp", "const_cast<FlexGrid*>"):
        "a grid writes its deferred rows when they are read (forms/ knows no record)",
}


def cast_faults(source, text, macros, allowed_used):
    code = expanded_of(text, macros)
    lines = text.split("\n")
    found = {}

    def report(position, what):
        number = line_at(code, position)
        found.setdefault(number, f"{source}:{number}: {what} (what store/ hands out of a file's bytes is "
                                 f"const): {lines[number - 1].strip()}")

    for m in re.finditer(r"\b(?:const_cast|const_pointer_cast)\s*<", code):
        end = closing(code, m.end() - 1)
        written = re.sub(r"\s|std::", "", code[m.start():end + 1]) if end > 0 else ""
        if (source, written) in ALLOWED_CASTS:
            allowed_used.add((source, written))
            continue
        report(m.start(), "takes the const away")
    types = set(STORE_TYPES)
    for m in re.finditer(r"\b(?:using\s+([A-Za-z_]\w*)\s*=([^;]*);|typedef\b([^;]*?)\b([A-Za-z_]\w*)\s*;)", code):
        name, target = (m.group(1), m.group(2)) if m.group(1) else (m.group(4), m.group(3))
        if re.search(r"\bstore\s*::|\b(?:" + "|".join(STORE_TYPES) + r")\b", target) and \
                not re.search(r"\bconst\b", target):
            types.add(name)
            if re.search(r"[*&]\s*$", target.strip()):
                for use in re.finditer(r"(?<![\w:])" + re.escape(name) + r"\s*\(", code):
                    report(use.start(), "casts to a pointer to one of store's types")
    names = r"(?:(?:::\s*)?store\s*::\s*)?(?:" + "|".join(sorted(types)) + r")\b(?:\s*<[^;()]*>)?"
    for m in re.finditer(r"\(\s*(?:volatile\s+)?(?:(?:::\s*)?store\s*::\s*[A-Za-z_]\w*(?:\s*<[^;()]*>)?|" + names +
                         r")\s*(?:volatile\s*)?[*&]+\s*\)\s*(?!(?:const|override|noexcept|final|volatile|throw|requires)\b)"
                         r"(?=[\w(*&:])", code):
        report(m.start(), "casts to a pointer or reference to one of store's types")
    for m in re.finditer(r"\bbit_cast\s*<[^;]*?\*\s*>", code):
        report(m.start(), "casts bits to a pointer")
    return [found[n] for n in sorted(found)]


# ---- more writes around the commit ------------------------------------------------------------
def calls(code, pattern):
    """Each match of `pattern` (which ends at a call's "(") with the call's arguments."""
    for m in pattern.finditer(code):
        args = arguments(code, m.end() - 1)
        if args is not None:
            yield m, args


def declared(code, position):
    """Whether the name at `position` is declared there (`QStyleOption copy(*option)`): a type's
    name stands before it, not an operator or a statement's keyword."""
    before = re.search(r"([A-Za-z_]\w*|>)\s*$", code[max(0, position - 60):position])
    return bool(before) and before.group(1) not in ("return", "else", "do", "case", "co_return", "throw", "co_await")


READ_ONLY = re.compile(r"[\s()|]*(?:PROT_READ|PROT_NONE)(?:[\s()|]*(?:PROT_READ|PROT_NONE))*[\s()|]*")


FS_KINDS = {"copy_file": "copy", "copy": "copy", "copy_symlink": "copy", "create_hard_link": "copy",
            "create_symlink": "copy", "resize_file": "resize", "remove": "remove", "remove_all": "remove",
            "rename": "rename"}
MORE_WRITES = {"copy": "copies a file over another (std::filesystem::copy_file, copy)",
               "resize": "changes a file's length", "remove": "removes a file", "rename": "renames a file",
               "mmap": "maps a file so that it can be written", "system call": "calls the system directly",
               "open": "opens a file with flags that are not a written read-only set (a flag in a variable may write)",
               "QFile": "opens a QFile with a mode that is not a written read-only one (a number or a variable may write)",
               "stream write": "writes to a C file stream other than the standard output",
               "fopen": "opens a C file stream with a mode that is not written out (in a variable it may write)"}
# The flags of an open() that only reads, written out; anything else (a variable, a number) may write.
READ_ONLY_OPEN = re.compile(r"[\s()|]*(?:O_RDONLY|O_CLOEXEC|O_DIRECTORY|O_NOFOLLOW|O_NONBLOCK|O_NDELAY|O_NOCTTY|O_PATH"
                            r"|O_NOATIME|O_LARGEFILE)(?:[\s()|]+(?:O_RDONLY|O_CLOEXEC|O_DIRECTORY|O_NOFOLLOW|O_NONBLOCK"
                            r"|O_NDELAY|O_NOCTTY|O_PATH|O_NOATIME|O_LARGEFILE))*[\s()|]*")
# The mode of a QFile that only reads, written out.
QT_READ = r"(?:(?:QIODevice|QIODeviceBase|QFile|QFileDevice)\s*::\s*(?:OpenModeFlag\s*::\s*)?)?(?:ReadOnly|Text|Unbuffered|ExistingOnly)"
READ_ONLY_QT = re.compile(r"[\s()|]*" + QT_READ + r"(?:[\s()|]+" + QT_READ + r")*[\s()|]*")
STREAM_WRITERS = {"fwrite": -1, "fputs": -1, "fputc": -1, "putc": -1, "fputws": -1, "fputwc": -1, "putwc": -1,
                  "fprintf": 0, "vfprintf": 0, "fwprintf": 0, "vfwprintf": 0}
QT_FILE = r"(?:QFile|QDir|QSaveFile|QTemporaryFile)"
QT_FILE_CHANGES = {"rename": "rename", "copy": "copy", "link": "copy", "resize": "resize"}


def more_writes(code):
    """Each (position, kind, what) of `code` that copies over, cuts, removes or renames a file, or
    maps one so that it can be written, however std::filesystem is named. (Each pattern is tried
    only on a source that holds its word.)"""
    posix = re.search(r"^[ \t]*#[ \t]*include[ \t]*<(?:sys/)?fcntl\.h>", code, re.M)
    code = INCLUDE_LINE.sub(spaces, code)
    posix = posix or re.search(r"\bO_[A-Z]+\b", code)
    hits = []

    def each(word, pattern, kind):
        if word in code:
            hits.extend((m.start(), kind) for m in re.finditer(pattern, code))

    fs = {"filesystem", "fs"} | set(re.findall(
        r"\bnamespace\s+([A-Za-z_]\w*)\s*=\s*(?:::\s*)?std\s*::\s*(?:experimental\s*::\s*)?filesystem\s*;", code))
    # std::filesystem's writers named at all (a call, or a pointer to the function taken).
    if "::" in code:
        for m in re.finditer(r"(?<![\w.>])(?:(?:::\s*)?std\s*::\s*)?(?:experimental\s*::\s*)?(?:" + "|".join(sorted(fs)) +
                             r")\s*::\s*(" + "|".join(FS_KINDS) + r")\b", code):
            hits.append((m.start(), FS_KINDS[m.group(1)]))
    each("copy_options", r"\bcopy_options\b", "copy")
    # Those found unqualified, by argument-dependent lookup on a std::filesystem::path
    # (copy_file(path(a), path(b))) or a using.
    for name, kind in FS_KINDS.items():
        if name not in ("remove", "rename", "copy"):
            each(name, r"(?<![\w.>:])" + name + r"\s*\(", kind)
    # std::filesystem::copy(from, to[, options][, ec]) unqualified; std::copy takes three iterators.
    if "copy" in code:
        for m, args in calls(code, re.compile(r"(?<![\w.>:])copy\s*\(")):
            if not declared(code, m.start()) and \
                    ((len(args) <= 2 and not any("..." in a for a in args)) or "copy_options" in args[-1]):
                hits.append((m.start(), "copy"))
    for word in ("sendfile", "copy_file_range", "splice"):
        each(word, r"(?<![\w.>:])(?:::\s*)?" + word + r"(?:64)?\s*\(", "copy")
    for word in ("truncate", "fallocate"):
        each(word, r"(?<![\w.>])(?:::\s*)?(?:f?truncate|fallocate|posix_fallocate)(?:64)?\b", "resize")
    each("syscall", r"(?<![\w.>])(?:::\s*)?syscall\s*\(", "system call")
    each("SYS_", r"\bSYS_\w+", "system call")
    # remove(path) and remove(path, ec): a file; std::remove(first, last, value), the algorithm, takes three.
    if "remove" in code:
        for m, args in calls(code, re.compile(r"(?<![\w.>:])(?:(?:::\s*)?std\s*::\s*|::\s*)?remove\s*\(")):
            if len(args) <= 2 and not declared(code, m.start()):
                hits.append((m.start(), "remove"))
    for word in ("unlink", "rmdir"):
        each(word, r"(?<![\w.>:])(?:::\s*)?" + word + r"(?:at)?\b", "remove")
    if "QFile" in code or "QDir" in code or "QSaveFile" in code or "QTemporaryFile" in code:
        each("::", r"\b(?:QFile|QFileDevice|QDir)\s*::\s*(?:remove|moveToTrash|rmdir|rmpath)\b", "remove")
        each("QDir", r"\bQDir\b[^;]*?\.\s*(?:remove|rmdir|rmpath)\s*\(", "remove")
        # A QFile, QSaveFile or QDir of the source's own, by its name.
        owned = re.findall(r"\b" + QT_FILE + r"\s*[*&]?\s*>*\s*([A-Za-z_]\w*)\s*[({;=]", code) + re.findall(
            r"\b([A-Za-z_]\w*)\s*[({=]\s*(?:new\s+|std\s*::\s*make_(?:unique|shared)\s*<\s*)" + QT_FILE + r"\b", code)
        for var in sorted(set(owned)):
            for m in re.finditer(r"(?<![\w.])" + re.escape(var) + r"\s*(?:\.|->)\s*(remove|moveToTrash|rename|copy|link"
                                 r"|resize|rmdir|removeRecursively)\s*\(", code):
                hits.append((m.start(), QT_FILE_CHANGES.get(m.group(1), "remove")))
    each("removeRecursively", r"\.\s*removeRecursively\s*\(", "remove")
    if "mmap" in code or "mprotect" in code:
        for m in re.finditer(r"(?<![\w.>:])(?:::\s*)?(mmap|mmap64|mprotect)\b", code):
            paren = re.compile(r"\s*\(").match(code, m.end())
            args = arguments(code, paren.end() - 1) if paren else None
            if args is None or len(args) < 3:
                hits.append((m.start(), "mmap"))  # a pointer to it taken: whatever it maps later
                continue
            anonymous = len(args) >= 4 and re.search(r"\bMAP_ANON(?:YMOUS)?\b", args[3]) and \
                re.fullmatch(r"[\sA-Z_|()]*", args[3]) and m.group(1) != "mprotect"
            if not READ_ONLY.fullmatch(args[2]) and not anonymous:
                hits.append((m.start(), "mmap"))
    # open(path, flags): the flags must be written out and only read; in a variable or a number
    # they may write. A name of one's own (a member's open, a declaration) is not the system's.
    if "open" in code:
        for m in re.finditer(r"(?<![\w.>:])(::\s*)?(open|openat|open64)\b", code):
            if not (m.group(1) or m.group(2) != "open" or posix) or declared(code, m.start()):
                continue
            paren = re.compile(r"\s*\(").match(code, m.end())
            args = arguments(code, paren.end() - 1) if paren else None
            flags = 2 if m.group(2) == "openat" else 1
            if args is None:
                if m.group(1) or m.group(2) != "open":
                    hits.append((m.start(), "open"))  # a pointer to it taken: whatever it opens later
            elif len(args) > flags and not READ_ONLY_OPEN.fullmatch(args[flags]):
                hits.append((m.start(), "open"))
    # A QFile, QSaveFile or QTemporaryFile of the source's own opened: its mode written out and
    # read-only (a QTemporaryFile opened without a mode reads and writes).
    if "QFile" in code or "QSaveFile" in code or "QTemporaryFile" in code:
        types = {}
        for m in re.finditer(r"\b(QFile|QSaveFile|QTemporaryFile)\s*[*&]?\s*>*\s*([A-Za-z_]\w*)\s*[({;=]", code):
            types[m.group(2)] = m.group(1)
        for m in re.finditer(r"\b([A-Za-z_]\w*)\s*[({=]\s*(?:new\s+|std\s*::\s*make_(?:unique|shared)\s*<\s*)"
                             r"(QFile|QSaveFile|QTemporaryFile)\b", code):
            types[m.group(1)] = m.group(2)
        for var, kind in sorted(types.items()):
            for m, args in calls(code, re.compile(r"(?<![\w.])" + re.escape(var) + r"\s*(?:\.|->)\s*open\s*\(")):
                given = [a for a in args if a.strip()]
                if not given:
                    if kind == "QTemporaryFile":
                        hits.append((m.start(), "QFile"))
                    continue
                mode = given[0] if len(given) == 1 else given[1]
                if not READ_ONLY_QT.fullmatch(mode):
                    hits.append((m.start(), "QFile"))
    # A C stream opened with its mode not written out (in a variable: it may write).
    if "open" in code:
        for m, args in calls(code, re.compile(r"(?<![\w.>:])(?:(?:::\s*)?std\s*::\s*|::\s*)?f(?:re|d)?open(?:64)?\s*\(")):
            if len(args) >= 2 and not declared(code, m.start()) and not args[1].startswith('"'):
                hits.append((m.start(), "fopen"))
    # A C stream written: only the standard output and error are no file (a stream made by
    # fdopen, tmpfile or a pointer kept is).
    for word, at in STREAM_WRITERS.items():
        if word not in code:
            continue
        for m, args in calls(code, re.compile(r"(?<![\w.>:])(?:(?:::\s*)?std\s*::\s*|::\s*)?" + word + r"\s*\(")):
            if declared(code, m.start()) or not args:
                continue
            if args[at].strip() not in ("stdout", "stderr"):
                hits.append((m.start(), "stream write"))
    return [(position, kind, MORE_WRITES[kind]) for position, kind in hits]


# ---- whole files written one after the other --------------------------------------------------
# Each of these replaces one whole file atomically: one alone is a save. Two in one function, or
# one in a loop, are a save a power cut can leave half made: they go through one store::Commit
# (commit.writeCounter, commit.replaceFile...). writeList(commit, ...) writes through the commit.
WHOLE_WRITERS = ("replaceFile", "writeCounter", "writeCounters", "writeValues", "writeList")


def whole_writes(source, text):
    """Each (position, "whole files", what) of `source` where a function writes a second whole
    file outside a commit; `code_of` positions."""
    code = code_of(text)
    lines = text.split("\n")
    unqualified = re.search(r"\busing\s+namespace\s+(?:::\s*)?store\s*;", code)
    taken = set(re.findall(r"\busing\s+(?:::\s*)?store\s*::\s*(\w+)\s*;", code))
    all_scopes = scopes(code)

    def function_of(position):
        k = innermost(all_scopes, position)
        while k >= 0 and all_scopes[k][1] != "function":
            k = all_scopes[k][2]
        return k

    def in_loop(position, function):
        k = innermost(all_scopes, position)
        while k >= 0 and k != function:
            if all_scopes[k][1] == "loop":
                return True
            k = all_scopes[k][2]
        start, depth = position - 1, 0
        while start >= 0 and not (depth == 0 and code[start] in ";{}"):
            depth += {")": 1, "(": -1}.get(code[start], 0)
            start -= 1
        return bool(re.match(r"\s*(?:for|while)\s*\(", code[start + 1:position])) or \
            bool(re.match(r"\s*do\b", code[start + 1:position]))

    # Each function of the file and the whole-file writes it makes (a call of a function of the
    # file that writes counts as its writes).
    writes = {}
    pattern = re.compile(r"(?<![\w.>])(?:(?:::\s*)?store\s*::\s*)?(" + "|".join(WHOLE_WRITERS) + r")\s*\(")
    for m, args in calls(code, pattern):
        if "store" not in m.group(0) and not unqualified and m.group(1) not in taken:
            continue
        if m.group(1) == "writeList" and len(args) >= 3:
            continue  # writeList(commit, file, items): through the commit
        function = function_of(m.start())
        if function >= 0:
            writes.setdefault(function, []).append((m.start(), 2 if in_loop(m.start(), function) else 1))
    names = {}
    for k, (start, kind, _, _) in enumerate(all_scopes):
        if kind == "function":
            close = header_paren(code, start)
            word = re.search(r"([A-Za-z_]\w*)\s*$", code[max(0, opening(code, close) - 200):opening(code, close)]) \
                if close >= 0 and opening(code, close) > 0 else None
            if word:
                names[k] = word.group(1)
    for _ in range(3):
        writers = {names[k] for k in writes if k in names}
        if not writers:
            break
        for m in re.finditer(r"(?<![\w.>:])(" + "|".join(sorted(writers)) + r")\s*\(", code):
            function = function_of(m.start())
            if function < 0 or names.get(function) == m.group(1) or \
                    any(p == m.start() for p, _ in writes.get(function, [])):
                continue
            writes.setdefault(function, []).append((m.start(), 2 if in_loop(m.start(), function) else 1))
    hits = []
    for function, made in writes.items():
        made.sort()
        total = 0
        for position, count in made:
            total += count
            if total >= 2:
                hits.append((position, "whole files", "writes a second whole file in the same function, outside a "
                             "commit (a power cut can leave the first without the second: write both through one "
                             "store::Commit)"))
                break
    return hits


def key_folders(root):
    """Every top folder of the tree but tests/ (and build trees and hidden ones)."""
    return [name for name in sorted(os.listdir(root))
            if os.path.isdir(os.path.join(root, name)) and name != "tests"
            and not name.startswith((".", "build"))]


def sources_in(root, folders):
    for folder in folders:
        for source in sources_of(root, folder):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                yield folder, source, f.read()


# Where the build may define store/'s own mark: its library and its tests.
STORE_INSIDE_TARGETS = {"telmaro_store", "store_tests"}


def cmake_faults(root):
    """Each line of the build files that defines TELMARO_STORE_INSIDE for another target than
    store/'s library and its tests (their sources would reach store/'s private headers)."""
    faults = []
    for here, dirs, files in os.walk(root):
        dirs[:] = [d for d in sorted(dirs) if not d.startswith((".", "build"))]
        for name in files:
            if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                continue
            path = os.path.join(here, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = re.sub(r"#[^\n]*", "", f.read())
            for m in re.finditer(r"\b(\w+)\s*\(([^()]*\bTELMARO_STORE_INSIDE\b[^()]*)\)", text):
                target = m.group(2).split()[0]
                if m.group(1) == "target_compile_definitions" and target in STORE_INSIDE_TARGETS:
                    continue
                number = text.count("\n", 0, m.start()) + 1
                faults.append(f"{os.path.relpath(path, root)}:{number}: defines TELMARO_STORE_INSIDE for "
                              f"{target if m.group(1) == 'target_compile_definitions' else 'every target'}: "
                              f"only store/'s library and its tests may reach store/'s private headers")
    return faults


def check(root):
    faults = []
    checked = folders_of(root)
    keyed = key_folders(root)
    for folder, source, text in sources_in(root, [f for f in checked if f not in EXEMPT]):
        faults += faults_of(source, text)
    # The macros a source may take from a header (its own are read with it).
    macros = {}
    for _, source, text in sources_in(root, keyed):
        if source.endswith((".h", ".hpp")):
            macros.update(macros_in(code_of(text)))
    headers, private_names = private_headers(root)
    include = private_include(headers)
    for folder, source, text in sources_in(root, keyed):
        if folder == "store":
            faults += raw_key_faults(source, text)
            continue
        found = name_faults(source, text, macros, private_names, include)
        faults += [found[n] for n in sorted(found)]
        faults += definition_faults(source, text, macros)
    allowed_used, casts_used = set(), set()
    reach_used = set()
    for folder, source, text in sources_in(root, [f for f in checked if f != "store"]):
        faults += write_faults(source, text, allowed_used, macros)
        faults += cast_faults(source, text, macros, casts_used)
        faults += reach_faults(source, text, reach_used, macros)
    faults += cmake_faults(root)
    # One fault a line: the first rule that finds it says it.
    said, once = set(), []
    for f in faults:
        where = re.match(r"[^:]+:\d+:", f)
        if where and where.group(0) in said:
            continue
        said.add(where.group(0) if where else f)
        once.append(f)
    faults = once
    # An exception whose write is gone is removed with it.
    for source, function, kind in sorted(ALLOWED_WRITES):
        if os.path.exists(os.path.join(root, source)) and (source, function, kind) not in allowed_used:
            faults.append(f"{source}: {function} no longer writes ({kind}): remove its exception from ALLOWED_WRITES")
    for source, function, kind in sorted(ALLOWED_REACH):
        if os.path.exists(os.path.join(root, source)) and (source, function, kind) not in reach_used:
            faults.append(f"{source}: {function} no longer reaches ({kind}): remove its exception from ALLOWED_REACH")
    for source, cast in sorted(ALLOWED_CASTS):
        if os.path.exists(os.path.join(root, source)) and (source, cast) not in casts_used:
            faults.append(f"{source}: no longer casts ({cast}): remove its exception from ALLOWED_CASTS")
    return faults


# ---- what the objects do ----------------------------------------------------------------------
# The rules above read the sources, and find a writer by the names it is spelled with: a writer one
# step aside from them passes (a pointer to posix_spawnp, a rename found by dlsym, a folder's
# handle and /dev/fd, QSettings or QImage::save on a path handed in). The build's objects say what
# they do whatever the source calls it: each names, undefined, the library function that does the
# work (`nm -u`), however the source reached it: by a call, a pointer, an alias, a macro, a string
# path. With the build (`tools/check_bytes.py ROOT BUILD`), every object of the program's layers
# outside store/ (base/, session/, forms/, ui/, the windows' folders, shell/, and the journeys'
# runner, script/) that starts a program, writes, makes, removes or renames a file, reaches a folder
# by a handle or the working directory, or reads the program's arguments or its environment and
# home is refused, but in the function SYMBOL_EXEMPTIONS names with why. The function is the one
# whose source line the call was compiled from (its debugging information, inlined calls
# followed back to the tree's own line); a reference kept in an object's data belongs to no
# function, and is refused.
SYMBOL_FOLDERS = {"base", "session", "forms", "ui", "app", "register", "movements", "repro", "health",
                  "production", "appointments", "propositions", "utilities", "shell"}


def c_names(*names):
    return r"(?:" + "|".join(names) + r")"


# (kind, the demangled names of the library's functions that do it, what it does)
DOERS = [
    ("program", re.compile(c_names("posix_spawnp?", "execl[ep]?", "execv(?:p|pe|e)?", "execveat", "fexecve", "_?_?fork",
                                   "vfork", "clone3?", "system", "popen", "daemon") + r"$"
                           r"|QProcess::|QDesktopServices::openUrl\("),
     "starts a program (a program run can write any file)"),
    ("library", re.compile(c_names("dlv?sym", "dlm?open", "dladdr1?") + r"$|QLibrary::|QPluginLoader::"),
     "finds a function by its name at run time (whatever it finds, the build does not see)"),
    ("system call", re.compile(r"syscall$"), "calls the system directly"),
    ("file", re.compile(
        c_names("open(?:at)?(?:64)?", r"__open(?:at)?(?:64)?_2", "creat(?:64)?", "f(?:re)?open(?:64)?", "fdopen",
                "tmpfile(?:64)?", "mk(?:o)?stemps?(?:64)?", "mkdtemp", "rename(?:at2?)?", "unlink(?:at)?", "remove",
                "rmdir", "(?:sym)?link(?:at)?", "mkdir(?:at)?", "mknod(?:at)?", "mkfifo(?:at)?", "f?truncate(?:64)?",
                "(?:posix_)?fallocate(?:64)?", "write", "writev", "pwrite(?:v2?)?(?:64)?", "sendfile(?:64)?",
                "copy_file_range", "splice", "tee", "vmsplice", "l?f?chmod(?:at)?", "l?f?chown(?:at)?", "utimes?",
                "utimensat", "futimens", "(?:name_to_handle|open_by_handle)_at", "memfd_create", "mmap(?:64)?",
                "mremap") + r"$"
        r"|std::filesystem::(?:__cxx11::)?(?:rename|remove(?:_all)?|copy(?:_file|_symlink)?|create_(?:directory|"
        r"directories|hard_link|symlink|directory_symlink)|resize_file|permissions)\("
        r"|std::filesystem::(?:__cxx11::)?last_write_time\(.*chrono"
        r"|std::(?:__cxx11::)?basic_(?:i|o)?fstream<.*>::(?:open\(|basic_(?:i|o)?fstream\((?!\)))"
        r"|std::basic_filebuf<.*>::open\(|__gnu_cxx::stdio_(?:sync_)?filebuf<.*>::stdio_(?:sync_)?filebuf\((?!\))"
        r"|QFile::(?:QFile\(QString|open\(|setFileName\(|rename\(|copy\(|link\(|remove\(|moveToTrash\(|resize\("
        r"|setPermissions\()|QFileDevice::(?:resize|setPermissions|map)\("
        r"|Q(?:SaveFile|TemporaryFile|TemporaryDir|LockFile|Settings|ImageWriter|TextDocumentWriter|SvgGenerator)::"
        r"|Q(?:Image|Pixmap|Picture)::save\(|QDir::(?:mkdir|mkpath|rmdir|rmpath|remove|rename|removeRecursively)\("),
     "writes, makes, removes or renames a file (or opens one by its name, which may write it)"),
    ("printout", re.compile(r"QPrinter::setOutputFileName\(|QPdfWriter::"), "prints to a file"),
    ("folder", re.compile(c_names("f?chdir", "chroot", "getc?wd", "get_current_dir_name", "f?d?opendir", "dirfd",
                                  "readlink(?:at)?") + r"$"
                          r"|std::filesystem::(?:__cxx11::)?current_path|QDir::(?:setCurrent|current|currentPath)\("),
     "reaches a folder by a handle, or takes or changes the working directory"),
    ("arguments", re.compile(r"Q(?:Core|Gui)?Application::arguments\("),
     "reads the program's arguments (the data folder it was given)"),
    ("environment", re.compile(
        c_names("(?:secure_)?getenv", "_?_?environ", "[su]n?setenv", "putenv", "clearenv", "getlogin(?:_r)?", "cuserid",
                "getpw(?:uid|nam|ent)(?:_r)?", "wordexp", "glob(?:64)?") + r"$"
        r"|QProcessEnvironment::|qgetenv\(|qputenv\(|qunsetenv\(|qEnvironmentVariable\w*\(|QStandardPaths::"
        r"|QDir::(?:home|homePath|temp|tempPath)\(|std::filesystem::(?:__cxx11::)?temp_directory_path"),
     "reads the environment, the home folder or the user's name (the data folder ./run makes lies in the home)"),
]
# (source, function, kind): why this function does that, and writes no data file by it.
SYMBOL_EXEMPTIONS = {
    ("shell/main.cpp", "main", "folder"): CURRENT_FOLDER_LEFT,
    ("shell/main.cpp", "main", "arguments"): DATA_FOLDER_GIVEN,
    ("shell/shell.cpp", "Shell::startProgram", "program"):
        "the run time's closed list of programs (forms::Program), reached through the desktop's opener",
    ("shell/print_job.cpp", "printJobToPdf", "printout"): PDF_CHOSEN,
    ("shell/shell.cpp", "Shell::printToPdf", "printout"): PDF_CHOSEN_IN_DIALOG,
    ("shell/shell.cpp", "Shell::printJob", "file"):
        "a print job without a printer makes the documents folder its PDF goes to, in the farmer's home",
    ("shell/shell.cpp", "useDesktopSizedOffscreenScreen", "file"): OFFSCREEN_SCREEN,
    ("shell/shell.cpp", "useDesktopSizedOffscreenScreen", "environment"): "reads which platform Qt draws on",
    ("shell/press_watch.cpp", "Shell::PressWatch::onXWayland", "environment"): "tells a Wayland session by WAYLAND_DISPLAY",
    ("shell/shell.cpp", "Shell::printJob", "environment"):
        "the print dialog proposes the PDF file in the farmer's documents folder",
    ("forms/controls.cpp", "DriveList::DriveList", "file"): "the drive list reads the system's table of mounted disks",
    ("base/mapped_blocks.cpp", "mapBlock", "file"): "memory of the program's own, mapped from no file",
    ("utilities/sauve.cpp", "makeFolders", "file"): "the backup makes its folders on the key the farmer chose",
    ("utilities/sauve.cpp", "dropJournalCopies", "file"): BACKUP_DROPS_COPIES,
}


def objects_of(root, build):
    """(source, object) of each compile of the build whose source lies in SYMBOL_FOLDERS."""
    root = os.path.realpath(root)
    found = []
    for c in compiles_of(root, build):
        if c.source and "/" in c.source and c.source.split("/", 1)[0] in SYMBOL_FOLDERS:
            found.append((c.source, c.obj))
    return found


def doers_of(objects):
    """Object -> {undefined symbol (mangled): (kind, demangled)} for the symbols DOERS names."""
    used = {}
    paths = [obj for _, obj in objects]
    for i in range(0, len(paths), 200):
        out = subprocess.run(["nm", "-u", "-A"] + paths[i:i + 200], check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            where, _, rest = line.rpartition(": ")
            words = rest.split()
            if words:
                used.setdefault(where, set()).add(words[-1])
    names = sorted({n for ns in used.values() for n in ns})
    plain = demangled(names) if names else {}
    result = {}
    for obj, ns in used.items():
        for n in ns:
            d = plain.get(n, n)
            for kind, pattern, _ in DOERS:
                if pattern.match(d):
                    result.setdefault(obj, {})[n] = (kind, d)
                    break
    return result


def relocations_of(obj):
    """Each (section, offset, symbol) where `obj` refers to a symbol, and the functions it
    defines in each of its sections (an inline function kept whole has one of its own)."""
    out = subprocess.run(["readelf", "-rsSW", obj], check=True, capture_output=True, text=True).stdout
    references, section, names, defined = [], "", {}, {}
    for line in out.splitlines():
        m = re.match(r"\s*\[\s*(\d+)\]\s+(\S+)", line)
        if m:
            names[m.group(1)] = m.group(2)
            continue
        m = re.match(r"Relocation section '\.rela?(\S*)'", line)
        if m:
            section = m.group(1)
            continue
        words = line.split()
        if len(words) >= 5 and re.fullmatch(r"[0-9a-f]{8,}", words[0]) and section:
            references.append((section, int(words[0], 16), words[4]))
        elif len(words) == 8 and words[3] == "FUNC" and words[6].isdigit():
            defined.setdefault(names.get(words[6], ""), []).append(words[7])
        elif line.startswith("Symbol table"):
            section = ""
    return references, defined


def reference_places(obj, symbols):
    """Each (section, offset, symbol) where `obj` refers to one of `symbols`; a reference made
    by an inline function the object keeps whole in a section of its own counts at each place
    that calls it (as far as three calls back)."""
    references, defined = relocations_of(obj)
    places = [(section, offset, symbol) for section, offset, symbol in references if symbol in symbols]
    return places, references, defined


def tree_file(root, path):
    """The source of the tree (a path from the root) a debugging record names, wherever the tree
    was when it was compiled (a shared compiler cache keeps another checkout's paths)."""
    parts = os.path.normpath(path).split(os.sep)
    for i in range(len(parts)):
        candidate = "/".join(parts[i:])
        if parts[i] in SYMBOL_FOLDERS | {"store", "desk", "manual", "tests", "bench", "tools"} and \
                os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def places_of(root, obj, section, offsets):
    """For each offset of a code section, the first (source, line, function) of the tree on its
    chain of inlined calls, innermost first; None where the object tells none (a reference kept
    in its data, or no debugging record). (The line is the one to go by: the function a record
    names for an inlined call may be its caller's.)"""
    if not section.startswith(".text") or not offsets:
        return [None] * len(offsets)
    out = subprocess.run(["addr2line", "-a", "-i", "-f", "-C", "-e", obj, "-j", section] + [hex(o) for o in offsets],
                         capture_output=True, text=True, check=False).stdout.splitlines()
    chains = []
    for line in out:
        if re.fullmatch(r"0x[0-9a-f]+", line.strip()):
            chains.append([])
        elif chains:
            chains[-1].append(line)
    found = []
    for chain in chains + [[]] * (len(offsets) - len(chains)):
        place = None
        for function, line in zip(chain[0::2], chain[1::2]):
            file, _, number = line.rpartition(":")
            number = re.match(r"\d+", number)
            source = tree_file(root, file) if file and number else None
            if source:
                place = (source, int(number.group(0)), function)
                break
        found.append(place)
    return found[:len(offsets)]


def function_on_line(root, source, number, cache={}):
    """The function whose body holds line `number` of `source` ("Shell::printJob"), as the source
    rules name it (a lambda's is the function it is written in); "" when none."""
    if source not in cache:
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            cache[source] = code_of(f.read())
    code = cache[source]
    start = 0
    for _ in range(number - 1):
        start = code.find("\n", start) + 1
        if start == 0:
            return ""
    end = code.find("\n", start)
    for position in range(start, end if end >= 0 else len(code)):
        if not code[position].isspace():
            name = function_at(code, position)
            if name:
                return name
    # A line of a function's closing brace alone (its end's cleanups): the function it ends.
    return function_at(code, start - 1) if start > 0 and code[start:end].strip() == "}" else ""


def exempted(source, function, kind):
    """The exemption of SYMBOL_EXEMPTIONS that `function` of `source` has for `kind`, if any."""
    for key in SYMBOL_EXEMPTIONS:
        if key == (source, function, kind):
            return key
    return None


def located(root, obj, places, references, defined):
    """Each ((section, offset, symbol), place) of `places` with its place in the tree (None when
    it has none): a reference from an inline function kept in a section of its own that tells no
    line of the tree is found again at the places that call that function."""
    result, asked = [], list(places)
    for _ in range(4):
        by_section = {}
        for section, offset, symbol in asked:
            by_section.setdefault(section, []).append((offset, symbol))
        callers = []
        for section, refs in sorted(by_section.items()):
            for (offset, symbol), place in zip(refs, places_of(root, obj, section, [o for o, _ in refs])):
                own = [f for f in defined.get(section, []) if section != ".text"] if place is None else []
                calls = [(sect, off, symbol) for sect, off, called in references if called in own and sect != section]
                if calls:
                    callers += calls
                else:
                    result.append(((section, offset, symbol), place))
        if not callers:
            return result
        asked = callers
    return result + [(c, None) for c in asked]


def symbol_faults(root, build, objects=None):
    """The faults of the build's objects: each thing DOERS names done outside SYMBOL_EXEMPTIONS,
    with its source and line; then each exemption of a source the build compiled that is no
    longer used."""
    root = os.path.realpath(root)
    objects = objects_of(root, build) if objects is None else objects
    source_of = {obj: source for source, obj in objects}
    doers = doers_of(objects)
    faults, used = {}, set()
    what_of = {kind: what for kind, _, what in DOERS}
    for obj in sorted(doers, key=lambda o: source_of.get(o, o)):
        source = source_of.get(obj, obj)
        symbols = doers[obj]
        places, references, defined = reference_places(obj, set(symbols))
        seen = set()
        for (section, _, symbol), place in located(root, obj, places, references, defined):
            kind, name = symbols[symbol]
            at, number, _ = place if place else (source, 0, "")
            function = function_on_line(root, at, number) if number else ""
            exemption = exempted(at, function, kind) if function else None
            if exemption:
                used.add(exemption)
                continue
            where = f"{at}:{number}:" if number else \
                f"{at}: ({'kept in its data' if not section.startswith('.text') else 'at no line of the tree'})"
            if (where, name) in seen:
                continue
            seen.add((where, name))
            faults.setdefault(where, []).append(f"{where} {what_of[kind]}: {name}" +
                                                (f" (in {function})" if function else ""))
        seen_symbols = {s for _, _, s in places}
        for symbol, (kind, name) in symbols.items():
            if symbol not in seen_symbols:  # named, and found at no place: a fault all the same
                faults.setdefault(f"{source}:", []).append(f"{source}: {what_of[kind]}: {name}")
    result = [f for key in sorted(faults) for f in faults[key]]
    compiled = set(source_of.values())
    for source, function, kind in sorted(SYMBOL_EXEMPTIONS):
        if source in compiled and (source, function, kind) not in used:
            result.append(f"{source}: {function} no longer does it ({kind}): remove its exception from "
                          f"SYMBOL_EXEMPTIONS")
    return result


# ---- the objects' self-test -------------------------------------------------------------------
# Writers one step aside from every name the source rules know, each as a window or the shell
# would write it: the build's objects refuse each by what it does. (source, text) each.
OBJECT_PLANTS = {
    "the home built from getlogin()": ("shell/p_login.cpp", """#include <QImage>
#include <QString>
#include <unistd.h>
#include <string>
void keep() {
  const std::string home = std::string("/home/") + getlogin();
  QImage(1, 1, QImage::Format_RGB32).save(QString::fromStdString(home + "/TELMARO/Lots/Lots.fic"), "PNG");
}
"""),
    "a folder's handle taken before main, then /dev/fd/N": ("shell/p_handle.cpp", """#include <QImage>
#include <QString>
#include <fcntl.h>
static const int here = ::open(".", O_RDONLY | O_DIRECTORY);
void keep() { QImage(1, 1, QImage::Format_RGB32).save(QString("/dev/fd/%1/Lots/Lots.fic").arg(here), "PNG"); }
"""),
    "a pointer to posix_spawnp": ("ui/p_spawn.cpp", """#include <spawn.h>
#include <sys/types.h>
static auto* const start = &posix_spawnp;
int copy(char* const* words) {
  pid_t pid = 0;
  return start(&pid, words[0], nullptr, nullptr, words, nullptr);
}
"""),
    "QCoreApplication::instance()->arguments()": ("shell/p_arguments.cpp", """#include <QCoreApplication>
#include <QImage>
#include <QStringList>
void keep() {
  const QStringList given = QCoreApplication::instance()->arguments();
  QImage(1, 1, QImage::Format_RGB32).save(given.value(1) + "/Lots/Lots.fic", "PNG");
}
"""),
    "a rename found by dlsym": ("ui/p_dlsym.cpp", """#include <dlfcn.h>
#include <string>
using Move = int (*)(const char*, const char*);
int keep(const std::string& folder) {
  auto move = reinterpret_cast<Move>(dlsym(RTLD_DEFAULT, "rename"));
  return move("/tmp/Lots.fic", (folder + "/Lots/Lots.fic").c_str());
}
"""),
    "/proc/%d/fd/%d": ("shell/p_proc.cpp", """#include <QImage>
#include <cstdio>
#include <unistd.h>
void keep() {
  char at[64];
  std::snprintf(at, sizeof at, "/proc/%d/fd/%d", static_cast<int>(getpid()), 3);
  QImage(1, 1, QImage::Format_RGB32).save(at, "PNG");
}
"""),
    "QSettings on a path handed in": ("shell/p_settings.cpp", """#include <QSettings>
#include <QString>
void keep(const QString& path) {
  QSettings settings(path, QSettings::IniFormat);
  settings.setValue("Lots", 1);
}
"""),
    "QImage::save on a path handed in": ("shell/p_image.cpp", """#include <QImage>
#include <QString>
void keep(const QString& path) { QImage(1, 1, QImage::Format_RGB32).save(path, "PNG"); }
"""),
    # The exemptions name a function: the same work in another function of their file is refused.
    "a program started beside the run time's own": ("shell/shell.cpp", """#include <QProcess>
#include <QString>
namespace shell {
struct Shell {
  bool startProgram(const QString& document);
  bool copy(const QString& from, const QString& to);
};
bool Shell::startProgram(const QString& document) { return QProcess::startDetached("xdg-open", {document}); }
bool Shell::copy(const QString& from, const QString& to) { return QProcess::startDetached("cp", {from, to}); }
}  // namespace shell
"""),
}
# The window ui::WholePath once handed the data folder's path to: it no longer exists.
WHOLE_PATH_WINDOW = """#include <cstdio>
#include <string>
#include "ui/save_failure.h"
int keep() { return std::rename("/tmp/Lots.fic", (ui::WholePath("Lots") + "/Lots.fic").c_str()); }
"""


def plant_command(build, folder):
    """The compile command of a source of `folder` (its flags: the shell's reach Qt), as words
    without the object, the source, the dependency file or warnings as errors."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    for c in commands:
        source = c["file"].replace(os.sep, "/")
        if f"/{folder}/" in source and not source.endswith("/main.cpp"):
            words = shlex.split(c["command"]) if "command" in c else list(c["arguments"])
            kept, skip = [], False
            for w in words:
                if skip:
                    skip = False
                    continue
                if w in ("-o", "-c", "-MF", "-MT", "-MQ"):
                    skip = True
                    continue
                if w in ("-MD", "-MMD", "-Werror") or w == c["file"]:
                    continue
                kept.append(w)
            return kept
    return None


def self_test_objects(build):
    """Each plant compiled as the build compiles its folder is refused by what its object does,
    the exempted function of its file passes, and ui::WholePath is gone; the list printed."""
    root = make_tree({source: text for source, text in OBJECT_PLANTS.values()}, "objects-")
    objects, plants = [], {}
    for what, (source, _) in OBJECT_PLANTS.items():
        command = plant_command(build, source.split("/")[0])
        if command is None:  # a build without the shell (TELMARO_SHELL=OFF) has no Qt to compile with
            print(f"left out, the build compiling no {source.split('/')[0]}/: {what}")
            continue
        obj = os.path.join(root, source + ".o")
        subprocess.run(command + ["-o", obj, "-c", os.path.join(root, source)], check=True, capture_output=True,
                       text=True)
        objects.append((source, obj))
        plants[what] = (source, _)
    faults = symbol_faults(root, build, objects)
    for what, (source, _) in plants.items():
        found = [f for f in faults if f.startswith(source + ":")]
        assert found, f"{what} ({source}) passes the objects' check: {faults}"
        print(f"refused: {what}")
        for f in found:
            print("    " + f)
    # Shell::startProgram's program passes; Shell::copy's is refused.
    shell_faults = [f for f in faults if re.match(r"shell/shell\.cpp:\d+:", f)]
    assert "shell/shell.cpp" not in {s for s, _ in objects} or \
        (len(shell_faults) == 1 and shell_faults[0].startswith("shell/shell.cpp:9:")), shell_faults
    with tempfile.TemporaryDirectory(prefix="planted-") as folder:
        path = os.path.join(folder, "whole_path_window.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(WHOLE_PATH_WINDOW)
        done = subprocess.run((plant_command(build, "ui") or ["c++", "-std=c++20", "-I", os.path.dirname(
            os.path.dirname(os.path.abspath(__file__)))]) + ["-fsyntax-only", path], capture_output=True, text=True,
                              check=False)
    assert done.returncode != 0 and "WholePath" in done.stderr, \
        "a window still takes the data folder's whole path as a text:\n" + done.stderr
    print("refused: ui::WholePath handed to a rename (the compiler: no such function)")
    print(f"the objects' check refuses each of {len(plants)} writers by what it does")
    return 0


def self_test():
    """The check finds every kind of byte handling outside store/, however it is named or laid
    out, and passes a sound tree."""
    sound = {
        "store/codec.h": ("namespace codec_detail {}\nauto o = f.offset; auto x = fieldNamed<R>(n);\n"
                          "std::memcpy(&v, slot.data() + 12, 2); constexpr int kNameAt = 12;\n"),
        "base/convert.cpp": "v = v << 8 | static_cast<unsigned char>(key[i]);\n",
        "health/register.cpp": ('static const store::Column<M> date("InterventionDate");\n'
                                "auto d = date.trimmed(slot, scratch);  // not codec_detail, memcpy\n"
                                "auto t = text.substr(3, 2); auto p = rect.offset(); auto s = slots[i];\n"
                                "auto y = g_RefDate.substr(6, 4); auto head = name.substr(0, 40);\n"
                                "auto rest = number.substr(1); bool r = key.compare(0, 5, \"Repro\") == 0;\n"
                                "std::string_view tail(text.data() + 1, n - 1); auto m = d.substr(3, 2);\n"
                                "constexpr int ButtonWidth = 3135; box.maxLength = 40;\n"
                                'const char* m = "substr(2, 40) memcpy << 8";\n'
                                "Color c = (Color(g & 255) << 8) | Color(b & 255); head = head << 8 | k;\n"
                                "auto r = std::next(it, 3); auto p = items.subspan(1); int x = y * 256;\n"
                                "auto q = reinterpret_cast<const char*>(p); for (auto w : v | std::views::drop(1)) {}\n"
                                "constexpr int Widths[] = {0, 1000}; auto z = Widths[1];\n"),
        "tests/unit/codec_test.cpp": "codec_detail::isAscii(p, 8);\n",
        "bench/b.cpp": "auto o = f.offset;\n",
        "store/files.h": ("struct RawSlots;  // the tests' key\nclass SlotFile {\n  friend class Commit;\n"
                          "  friend struct RawSlots;\n};\n"),
        "tests/unit/support/raw_slots.h": "namespace store {\nstruct RawSlots {};\n}\n",
        "ui/sound.cpp": ('auto w = commit.write(file, 1, b);  // not RawSlots::write\nauto s = "RawSlots";\n'
                         '#include <fstream>\nstd::ifstream in(p, std::ios::binary); FILE* f = std::fopen(p, "rb");\n'
                         'auto r = store::replaceFile("Lots/Lots.fic", b); lot.rename("Nord"); Form::rename(x);\n'
                         'QFile in(path); in.open(QIODevice::ReadOnly); editor->write(); // std::ofstream, ::write(fd\n'
                         'const char* m = "std::rename(a, b) store::io::writeAt O_WRONLY";\n'),
        "shell/print_job.cpp": ("void printJobToPdf(QPrinter& printer, const QString& path) {\n"
                                "  printer.setOutputFileName(path);  // the PDF the farmer chose\n}\n"),
        "tests/unit/store/io_test.cpp": ('#include "store/io.h"\nstd::ofstream out(p);\n'
                                         '(void)store::io::writeAt("a.fic", 0, b); ::rename(a, b);\n'),
        "store/commit.cpp": ('#include "store/io.h"\n(void)io::sync("", true); ::pwrite(fd, p, n, 0);\n'
                             'Commit::putBack(steps);\n'),
        # The doors around the commit, used soundly: store's names declared, not defined; the
        # algorithms named like file operations; a mapping that writes no file; one whole file
        # written per function, or several through a commit; a token pasted into a name of one's own.
        "store/commit_key.h": ("#pragma once\n#if !defined(TELMARO_STORE_INSIDE)\n#error \"private\"\n#endif\n"
                               "namespace store {\nclass CommitKey {\n};\n}  // namespace store\n"),
        "store/journal.h": "#pragma once\n#if !defined(TELMARO_STORE_INSIDE)\n#error \"private\"\n#endif\n",
        "store/slot.h": "namespace store {\nclass CommitKey;\nclass SlotBytes {\n  friend class CommitKey;\n};\n}\n",
        "CMakeLists.txt": ("target_compile_definitions(telmaro_store PRIVATE TELMARO_STORE_INSIDE)\n"
                           "# target_compile_definitions(ui PRIVATE TELMARO_STORE_INSIDE)\n"),
        "forms/grid.cpp": "auto* self = const_cast<FlexGrid*>(this);  // not CommitKey\n",
        "ui/doors.cpp": ('#include "store/commit.h"\nnamespace store {\nclass SlotFile;\n}  // namespace store\n'
                         "class Mine : public store::Base {\n  void take(store::SlotBytes&);\n};\n"
                         "int f(const std::string& p) {\n  if (store::isKeptFile(p)) {\n    return 1;\n  }\n"
                         "  v.erase(std::remove(v.begin(), v.end(), x), v.end());\n  std::copy(a.begin(), a.end(), out);\n"
                         "  list.remove(x); lots.rename(y); const auto& s = *kept.slots(); auto n = static_cast<int>(s.size());\n"
                         "  void* r = mmap(nullptr, n, PROT_READ, MAP_SHARED, fd, 0);\n"
                         "  void* w = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);\n"
                         "  return store::writeValues(a, v).ok();\n}\n"
                         "int g(store::Commit& commit) {\n  (void)store::writeList(commit, a, b);\n"
                         "  (void)commit.writeCounter(c, 1);\n  return store::writeList(commit, c, d).ok();\n}\n"
                         "int h() { return store::replaceFile(a, \"\").ok(); }\n"
                         "#define REGISTER(T) static int registered_##T\nREGISTER(Window);\n"
                         "QStyleOption copy(*option);\ntemplate <class... A> void f(A&&... a) { copy(std::forward<A>(a)...); }\n"
                         "int reads(const char* p) { return ::open(p, O_RDONLY | O_CLOEXEC) + openat(d, p, O_RDONLY); }\n"
                         "void shows(const std::string& key) { rt().open(key, 2); std::fputs(\"x\", stderr); }\n"
                         "void open(std::string_view key, char c) { list.open(key, c); }\n"
                         "void read(const QString& p) { QFile f(p); f.open(QIODevice::ReadOnly | QIODevice::Text); }\n"
                         "QFont systemFont(); int n = std::fprintf(stdout, \"%d\", 1);\n"),
        "ui/json.cpp": "void open(std::string_view key, char c);\nvoid begin() { open(key, '{'); }\n",
    }
    assert check(make_tree(sound, "bytes-")) == [], check(make_tree(sound, "bytes-"))

    bad = dict(sound)
    bad["repro/a.cpp"] = "x;\nstore::codec_detail::decodeText(s, p, 10);\n"
    bad["repro/b.cpp"] = "static const auto& f = store::fieldNamed<R>(\"Name\");\n"
    bad["ui/c.cpp"] = "return std::bit_cast<std::int16_t>(loadLittleEndian<std::uint16_t>(p));\n"
    bad["ui/d.cpp"] = "auto t = slot.substr(f.offset, f.width);\n"
    bad["health/e.cpp"] = "constexpr std::size_t kCardLength = 568;\nauto n = card.substr(2, 40);\n"
    bad["movements/f.cpp"] = "auto n = bytes.data() + 12;\n"
    # The same faults under other names and layouts: last turn's cut with the variable renamed,
    # offsets named by constants, 16-bit numbers made of two bytes, a copy out of a record's
    # buffer, a record length of one's own, a cut split over lines, a pointer moved along a text.
    bad["health/g.cpp"] = "std::string name = line.substr(2, 40);\n"
    bad["production/h.cpp"] = ("constexpr std::size_t kNameAt = 12;\n"
                               "std::string name(std::string_view(buffer).substr(kNameAt, 40));\n")
    bad["movements/o.cpp"] = "constexpr int kName = 12, kWide = 40;\nbool same = line.compare(kName, kWide, n) == 0;\n"
    bad["register/i.cpp"] = ("const unsigned char* b = p;\n"
                             "int number = (b[1] << 8) | b[0];\n"
                             "int other = static_cast<unsigned char>(s[3]) * 256 +\n"
                             "            static_cast<unsigned char>(s[2]);\n"
                             "int third = (static_cast<unsigned char>(s[5]) & 0xFF) << 8 | s[4];\n")
    bad["movements/j.cpp"] = "MilkRecord m;\nstd::memcpy(&m.Yield, buffer.data() + 4, sizeof m.Yield);\n"
    bad["production/k.cpp"] = "constexpr int kLenMilk = 212;\nstd::string slot(kLenMilk, ' ');\n"
    bad["appointments/l.cpp"] = "auto day = text\n    .substr(\n        14,\n        2);\n"
    bad["ui/n.cpp"] = ("auto code = entry.substr(3, 1);\nstd::string_view name(p + 12, 40);\n"
                       "auto rest = line.substr(2, width);\n")
    bad["utilities/m.cpp"] = "#define OFFSET_NAME 40\nconst int n = *reinterpret_cast<const std::int16_t*>(p);\n"
    # The same kinds in this turn's spellings: a span cut and weighed by 0x100, a 16-bit number
    # read through a pointer to short, offsets kept in a constant table, iterators moved along
    # a text and a ranges view dropping its head; and the ways round the slot's type.
    bad["health/p.cpp"] = ("std::span<const unsigned char> b(bytes);\n"
                           "int n = b.subspan(34, 2)[1] * 0x100 + b[34];\nint m = b[35] << 0x8 | b[34];\n")
    bad["register/q.cpp"] = "const short n = *reinterpret_cast<const short*>(&slot[34]);\n"
    bad["production/r.cpp"] = ("constexpr std::size_t kPlaces[] = {12, 40};\n"
                               "std::string name(line.substr(kPlaces[0], kPlaces[1]));\n"
                               "constexpr std::array<int, 2> places{12, 40};\nauto n = line.substr(places[0], 40);\n")
    bad["movements/s.cpp"] = ("std::string name(std::next(slot.begin(), 12), std::next(slot.begin(), 52));\n"
                              "auto v = slot | std::views::drop(12) | std::views::take(40);\n")
    bad["ui/t.cpp"] = ("auto b = store::SlotPeek::bytes(slot);\ntemplate <>\nclass store::Column<Mine> {};\n"
                       "#define private public\n")
    # The tests' key to the raw writes, defined or used outside tests/: in a window, in store/
    # itself beside its declaration, in a benchmark, in a tool, or befriended outside store/.
    bad["ui/u.cpp"] = ("namespace store {\nstruct RawSlots {\n  static int w(SlotFile& f) { return f.write(1, \"x\").ok(); }\n"
                       "};\n}  // namespace store\n")
    bad["store/v.cpp"] = "struct RawSlots;\nstruct RawSlots {};\nfriend struct RawSlots;\n"
    bad["bench/w.cpp"] = "auto w = store::RawSlots::write(file, 1, bytes);\n"
    bad["tools/x.cpp"] = "using Key =\n    store::\n    RawSlots;\n"
    bad["register/y.h"] = "class Form {\n  friend struct store::RawSlots;\n};\n"
    # Each way of writing a file around the journal, outside store/ and the tests; a narrow exception
    # lets one kind of write through in one file only, and one whose write is gone is named.
    bad["ui/w1.cpp"] = 'std::ofstream out(store::pathOf("Lots/Lots.fic"), std::ios::binary);\n'
    bad["ui/w2.cpp"] = ('std::fstream f(p, std::ios::in | std::ios::out);\nFILE* c = std::fopen(p, "ab");\n'
                        'FILE* r = fopen(p, "rb");\n')
    bad["register/w3.cpp"] = ("QFile file(path);\nfile.open(QIODevice::WriteOnly | QIODevice::Truncate);\n"
                              "QSaveFile s(path);\nQFile::rename(a, b);\nQFile in(path); in.open(QIODevice::ReadOnly);\n")
    bad["health/w4.cpp"] = ("int fd = ::open(p.c_str(),\n              O_RDWR | O_CREAT, 0666);\n"
                            "int r = open(p.c_str(), O_RDONLY);\n")
    bad["movements/w5.cpp"] = ("::pwrite(fd, b.data(), b.size(), 0);\nwrite(fd, b.data(), n);\n"
                               "(void)::write(out.get(), p, n);\ncommit.write(file, 1, b);\n")
    bad["production/w6.cpp"] = ("std::rename(a.c_str(), b.c_str());\n"
                                'std::filesystem::rename(temp, store::pathOf("Lots/Lots.fic"));\n'
                                "fs::rename(a, b, ec);\n::rename(a, b);\nQDir().rename(a, b);\nlot.rename(x);\n")
    bad["utilities/w7.cpp"] = ('(void)store::io::writeAt("Lots/Lots.fic", 0, b);\nusing namespace store;\n'
                               '(void)io::sync("", true);\n(void)store::Commit::putBack(steps);\n#include "store/io.h"\n')
    bad["app/w8.cpp"] = 'printer.setOutputFileName("/tmp/x.pdf");\n'
    bad["shell/print_job.cpp"] = ("void printJobToPdf(QPrinter& printer, const QString& path) {\n"
                                  "  printer.setOutputFileName(path);\n}\nstd::ofstream o(p);\n")
    bad["bench/w9.cpp"] = '#include "store/io.h"\nstd::ofstream o(p);\n'
    bad["shell/shell.cpp"] = "int nothing;\n"
    bad["shell/press_watch.cpp"] = "int nothing;\n"
    bad["utilities/w10.cpp"] = '#include "store/journal.h"\n(void)store::journal::putBack(steps);\n'
    faults = check(make_tree(bad, "bytes-"))
    expected = ["appointments/l.cpp:2:", "health/p.cpp:2:", "health/p.cpp:3:", "register/q.cpp:1:",
                "production/r.cpp:2:", "production/r.cpp:4:", "movements/s.cpp:1:", "movements/s.cpp:2:",
                "ui/t.cpp:1:", "ui/t.cpp:2:", "ui/t.cpp:3:", "ui/t.cpp:4:", "health/e.cpp:1:", "health/e.cpp:2:", "health/g.cpp:1:",
                "movements/f.cpp:1:", "movements/j.cpp:2:", "movements/o.cpp:2:", "production/h.cpp:1:",
                "production/h.cpp:2:", "production/k.cpp:1:", "register/i.cpp:2:", "register/i.cpp:3:",
                "register/i.cpp:5:", "repro/a.cpp:2:", "repro/b.cpp:1:", "ui/c.cpp:1:", "ui/d.cpp:1:",
                "ui/n.cpp:1:", "ui/n.cpp:2:", "ui/n.cpp:3:", "utilities/m.cpp:1:", "utilities/m.cpp:2:",
                "ui/u.cpp:2:", "store/v.cpp:2:", "bench/w.cpp:1:", "tools/x.cpp:3:", "register/y.h:2:",
                "ui/w1.cpp:1:", "ui/w2.cpp:1:", "ui/w2.cpp:2:", "register/w3.cpp:2:", "register/w3.cpp:3:",
                "register/w3.cpp:4:", "health/w4.cpp:1:", "movements/w5.cpp:1:", "movements/w5.cpp:2:",
                "movements/w5.cpp:3:", "production/w6.cpp:1:", "production/w6.cpp:2:", "production/w6.cpp:3:",
                "production/w6.cpp:4:", "production/w6.cpp:5:", "utilities/w7.cpp:1:", "utilities/w7.cpp:3:",
                "utilities/w7.cpp:4:", "utilities/w7.cpp:5:", "app/w8.cpp:1:", "shell/print_job.cpp:4:",
                "bench/w9.cpp:1:", "utilities/w10.cpp:1:", "utilities/w10.cpp:2:",
                "shell/shell.cpp: Shell::printToPdf no longer writes (printout)",
                "shell/shell.cpp: Shell::startProgram no longer writes (program)",
                "shell/shell.cpp: useDesktopSizedOffscreenScreen no longer writes (QFile)",
                "shell/shell.cpp: Shell::printJob no longer reaches (home)",
                "shell/press_watch.cpp: Shell::PressWatch::onXWayland no longer reaches (environment)",
                "shell/shell.cpp: useDesktopSizedOffscreenScreen no longer reaches (environment)"]
    expect_faults(faults, expected, "byte")
    for what, (files, lines) in DOORS.items():
        planted = dict(sound, **files)
        faults = check(make_tree(planted, "bytes-"))
        assert len(faults) == len(lines) and all(any(f.startswith(line) for f in faults) for line in lines), \
            f"{what}: expected {lines}, found {faults}"
    print(f"the byte check refuses each of {len(DOORS)} ways around the commit, each planted alone")
    return self_test_compiler()


# Each way around the commit, planted alone in the sound tree: (files, the faults' places).
DOORS = {
    "a store class defined in a window": (
        {"ui/d1.cpp": ("#include \"store/slot.h\"\nnamespace store {\nclass Commit {\n public:\n"
                       "  static auto bytes(const SlotBytes& b) { return b.view(); }\n};\n}  // namespace store\n")},
        ["ui/d1.cpp:3:"]),
    "SlotFile defined in a window's header": (
        {"register/d2.h": "namespace store {\n\nstruct SlotFile {\n};\n}\n"}, ["register/d2.h:3:"]),
    "a store class defined under its qualified name": (
        {"health/d3.cpp": "class store::Commit final {\n};\n"}, ["health/d3.cpp:1:"]),
    "a store class defined through a namespace alias": (
        {"movements/d4.cpp": "namespace s = store;\nstruct s::SlotBlock : Base {};\n"}, ["movements/d4.cpp:2:"]),
    "namespace store opened through a macro": (
        {"production/d5.cpp": "#define NS store\nnamespace NS {\nclass Commit {};\n}\n"}, ["production/d5.cpp:3:"]),
    "a class in a namespace inside store": (
        {"ui/d6.cpp": "namespace store::detail {\nstruct Key {};\n}\n"}, ["ui/d6.cpp:2:"]),
    "a function of store's defined outside it": (
        {"repro/d7.cpp": ("store::WriteResult store::writeLotSaveLog(const store::LotSaveLog& log) {\n  return {};\n}\n"
                          "namespace store {\nWriteResult writeLotSaveLog(const LotSaveLog&) { return {}; }\n}\n")},
        ["repro/d7.cpp:1:", "repro/d7.cpp:5:"]),
    "the commit's key named": (
        {"ui/k1.cpp": "auto b = store::CommitKey::bytesOf(bytes);\n"}, ["ui/k1.cpp:1:"]),
    "the commit's key defined in a window, through a macro": (
        {"app/k0.cpp": ("#define KEY Commit ## Key\nnamespace store {\nclass KEY {\n public:\n"
                        "  static auto bytes(const SlotBytes& b) { return b.view(); }\n};\n}  // namespace store\n")},
        ["app/k0.cpp:3:"]),
    "a header private to store/ included": (
        {"ui/k2.cpp": '#include "store/commit_key.h"\n'}, ["ui/k2.cpp:1:"]),
    "store's mark defined in a window": (
        {"ui/k3.cpp": '#define TELMARO_STORE_INSIDE\n#include "../store/io.h"\n'}, ["ui/k3.cpp:1:", "ui/k3.cpp:2:"]),
    "store's mark given to another target": (
        {"CMakeLists.txt": ("target_compile_definitions(telmaro_store PRIVATE TELMARO_STORE_INSIDE)\n"
                            "target_compile_definitions(ui_tests PRIVATE\n  TELMARO_STORE_INSIDE)\n"
                            "add_compile_definitions(TELMARO_STORE_INSIDE)\n")},
        ["CMakeLists.txt:2:", "CMakeLists.txt:4:"]),
    "the tests' key through a macro": (
        {"ui/k4.cpp": "#define KEY store::RawSlots\nauto w = KEY::cut(file, 1);\n"}, ["ui/k4.cpp:1:", "ui/k4.cpp:2:"]),
    "the tests' key pasted by a macro": (
        {"ui/k5.cpp": "#define PASTE(a, b) a##b\nauto w = store::PASTE(Raw, Slots)::cut(file, 1);\n"},
        ["ui/k5.cpp:2:"]),
    "the tests' key pasted in an object-like macro": (
        {"register/k6.cpp": "#define KEY Raw ## Slots\nusing K = store::KEY;\n"}, ["register/k6.cpp:2:"]),
    "the tests' look pasted through two macros, in a benchmark": (
        {"bench/k7.cpp": "#define CAT(a, b) a ## b\n#define XCAT(a, b) CAT(a, b)\nusing W = store::XCAT(Slot, Peek);\n"},
        ["bench/k7.cpp:3:"]),
    "the tests' key through a typedef, in a tool": (
        {"tools/k8.cpp": "typedef store::RawSlots Key;\n"}, ["tools/k8.cpp:1:"]),
    "the tests' key split over two lines": (
        {"ui/k9.cpp": "using K = store::Raw\\\nSlots;\n"}, ["ui/k9.cpp:1:"]),
    "the tests' key pasted by another file's macro": (
        {"ui/paste.h": "#define JOIN(a, b) a##b\n", "ui/k10.cpp": '#include "ui/paste.h"\nusing K = store::JOIN(Raw, Slots);\n'},
        ["ui/k10.cpp:2:"]),
    "a const_cast on a kept file's slots": (
        {"ui/c1.cpp": "auto& b = const_cast<store::SlotBytes&>(*kept.slots());\n"}, ["ui/c1.cpp:1:"]),
    "a const_cast through an alias": (
        {"ui/c2.cpp": "using B = store::SlotBytes;\nauto& b = const_cast<B&>(*kept.slots());\n"}, ["ui/c2.cpp:2:"]),
    "a const_pointer_cast": (
        {"ui/c3.cpp": "auto b = std::const_pointer_cast<store::SlotBytes>(kept.slots());\n"}, ["ui/c3.cpp:1:"]),
    "a C-style cast": (
        {"ui/c4.cpp": "auto& b = (store::SlotBytes&)*kept.slots();\nauto* c = (SlotBlock*)&block;\n"},
        ["ui/c4.cpp:1:", "ui/c4.cpp:2:"]),
    "a functional cast through a pointer alias": (
        {"ui/c5.cpp": "using P = store::SlotBytes*;\nP b = P(kept.slots().get());\n"}, ["ui/c5.cpp:2:"]),
    "a bit_cast to a pointer": (
        {"ui/c6.cpp": "auto* b = std::bit_cast<store::SlotBytes*>(kept.slots().get());\n"}, ["ui/c6.cpp:1:"]),
    "a const_cast beside an allowed one": (
        {"forms/grid.cpp": "auto* self = const_cast<FlexGrid*>(this);\nauto& b = const_cast<Bytes&>(*held);\n"},
        ["forms/grid.cpp:2:"]),
    "copy_file onto a data file": (
        {"ui/f1.cpp": ('std::filesystem::copy_file(from, store::pathOf("Lots/Lots.fic"),\n'
                       "                           std::filesystem::copy_options::overwrite_existing);\n"
                       "namespace files = std::filesystem;\nfiles::copy(from, to);\n")},
        ["ui/f1.cpp:1:", "ui/f1.cpp:2:", "ui/f1.cpp:4:"]),
    "a file's length changed": (
        {"ui/f2.cpp": 'fs::resize_file(store::pathOf("Lots/Lots.fic"), 0);\n::truncate(p, 0);\nftruncate(fd, 0);\n'},
        ["ui/f2.cpp:1:", "ui/f2.cpp:2:", "ui/f2.cpp:3:"]),
    "a data file removed": (
        {"ui/f3.cpp": ('std::remove(store::pathOf("Lots/Lots.fic").c_str());\n::unlink(p);\nstd::filesystem::remove(p);\n'
                       "fs::remove_all(d, ec);\nQFile::remove(p);\nnamespace k = std::filesystem;\nk::remove(p);\n"
                       "using namespace std::filesystem;\nremove(p, ec);\n")},
        ["ui/f3.cpp:1:", "ui/f3.cpp:2:", "ui/f3.cpp:3:", "ui/f3.cpp:4:", "ui/f3.cpp:5:", "ui/f3.cpp:7:", "ui/f3.cpp:9:"]),
    "a data file removed or renamed through its QFile": (
        {"health/f4.cpp": ("QFile f(path);\nf.remove();\nf.rename(other);\nQDir(d).removeRecursively();\n"
                           "auto* g = new QFile(path);\ng->resize(0);\nstd::unique_ptr<QFile> h;\nh->remove();\n")},
        ["health/f4.cpp:2:", "health/f4.cpp:3:", "health/f4.cpp:4:", "health/f4.cpp:6:", "health/f4.cpp:8:"]),
    "a file operation reached by a pointer, by argument-dependent lookup, or through a macro": (
        {"ui/f8.cpp": ("auto rm = &std::filesystem::remove;\ncopy_file(fs::path(a), fs::path(b));\n"
                       "copy(fs::path(a), fs::path(b));\nauto m = &::mmap;\nsyscall(SYS_unlink, p);\n"
                       "#define FS(x) x##_file\nFS(resize)(p, 0);\n")},
        ["ui/f8.cpp:1:", "ui/f8.cpp:2:", "ui/f8.cpp:3:", "ui/f8.cpp:4:", "ui/f8.cpp:5:", "ui/f8.cpp:7:"]),
    # What a writer of any name reaches: a data file's path, the data folder, the home, the
    # environment, the working directory. Each as a window would write it.
    "a pointer to std::rename": (
        {"ui/r1.cpp": ("auto mv = &std::rename;\nmv(\"Lots.tmp\", \"Lots/Lots.fic\");\n"
                       "int (*again)(const char*, const char*) = ::rename;\n")},
        ["ui/r1.cpp:1:", "ui/r1.cpp:3:"]),
    "QSettings on a data file": (
        {"propositions/r2.cpp": ("QSettings s(QString::fromStdString(store::pathOf(\"Param/Reglages.ini\").string()),\n"
                                 "            QSettings::IniFormat);\ns.setValue(\"a\", 1);\n")},
        ["propositions/r2.cpp:1:"]),
    "wordexp of the data folder": (
        {"utilities/r3.cpp": ("wordexp_t w;\nwordexp(\"~/TELMARO/Lots/Lots.fic\", &w, 0);\n"
                              "QImage(1, 1, QImage::Format_RGB32).save(w.we_wordv[0], \"PNG\");\n")},
        ["utilities/r3.cpp:2:"]),
    "QImage::save onto a data file": (
        {"register/r4.cpp": ("const QString p = QString::fromStdString(store::pathOf(\"Lots/Lots.fic\").string());\n"
                             "QImage(1, 1, QImage::Format_RGB32).save(p, \"PNG\");\n")},
        ["register/r4.cpp:1:"]),
    "a std::ofstream through an alias, on the data root": (
        {"ui/r5.cpp": ("using Out = std::ofstream;\nOut o(store::root() / \"Lots/Lots.fic\");\n"
                       "typedef std::basic_ofstream<char> O2;\n")},
        ["ui/r5.cpp:1:", "ui/r5.cpp:2:", "ui/r5.cpp:3:"]),
    "fopen through a function pointer": (
        {"health/r6.cpp": ("auto* op = &fopen;\nFILE* f = op(store::pathOf(\"Lots/Lots.fic\").c_str(), \"wb\");\n"
                           "FILE* (*again)(const char*, const char*) = std::fopen;\n")},
        ["health/r6.cpp:1:", "health/r6.cpp:2:", "health/r6.cpp:3:"]),
    "a shell's copy onto the data root": (
        {"utilities/r7.cpp": ("const std::string to = store::root().string() + \"/Lots/Lots.fic\";\n"
                              "std::system((\"cp /tmp/x \" + to).c_str());\npopen(to.c_str(), \"w\");\n")},
        ["utilities/r7.cpp:1:", "utilities/r7.cpp:2:", "utilities/r7.cpp:3:"]),
    "QFile, QSaveFile and QTextStream on a data file": (
        {"movements/r8.cpp": ("QFile f(QString::fromStdString(store::pathOf(\"Lots/Lots.fic\").string()));\n"
                              "f.open(QIODevice::ReadWrite);\nQTextStream(&f) << \"x\";\n"
                              "QSaveFile g(QDir::current().filePath(\"Lots/Lots.fic\"));\n")},
        ["movements/r8.cpp:1:", "movements/r8.cpp:2:", "movements/r8.cpp:4:"]),
    "std::filesystem::copy into the data folder": (
        {"ui/r9.cpp": ("std::filesystem::copy(\"/media/cle/Lots\", store::root() / \"Lots\",\n"
                       "                      std::filesystem::copy_options::recursive);\n")},
        ["ui/r9.cpp:1:", "ui/r9.cpp:2:"]),
    "the data folder found by the environment, the arguments or the process": (
        {"app/r10.cpp": ("const std::string here = getenv(\"PWD\");\n"
                         "QImage().save(QCoreApplication::arguments().at(1) + \"/Lots/Lots.fic\");\n"
                         "QImage().save(\"/proc/self/cwd/Lots/Lots.fic\");\n"
                         "QImage().save(QDir::homePath() + \"/TELMARO/Lots/Lots.fic\");\n"
                         "auto p = qEnvironmentVariable(\"HOME\");\nauto w = std::filesystem::current_path();\n")},
        ["app/r10.cpp:1:", "app/r10.cpp:2:", "app/r10.cpp:3:", "app/r10.cpp:4:", "app/r10.cpp:5:",
         "app/r10.cpp:6:"]),
    "a data file's path through a using, an alias or a macro": (
        {"ui/r11.cpp": ("using store::pathOf;\nQImage().save(QString::fromStdString(pathOf(\"Lots/Lots.fic\").string()));\n"
                        "namespace s = store;\nauto r = s::root();\n#define WHERE(x) store::path##Of(x)\n"
                        "auto q = WHERE(\"Lots/Lots.fic\");\n")},
        ["ui/r11.cpp:1:", "ui/r11.cpp:2:", "ui/r11.cpp:4:", "ui/r11.cpp:6:"]),
    "a data path reached in a function its exception does not name": (
        {"ui/shared_window.cpp": ("void HelpMenu() { auto m = store::pathOf(ManualFile); }\n"
                                  "void Other() { QImage().save(QString::fromStdString(store::pathOf(\"Init.fic\").string())); }\n")},
        ["ui/shared_window.cpp:2:"]),
    "the process's files through /dev/fd and /proc/%d": (
        {"shell/r12.cpp": ('QImage().save(QString("/dev/fd/%1/Lots/Lots.fic").arg(here));\n'
                           'std::snprintf(at, sizeof at, "/proc/%d/fd/%d", getpid(), 3);\n')},
        ["shell/r12.cpp:1:", "shell/r12.cpp:2:"]),
    "the home built from the user's name, the arguments through the instance": (
        {"ui/r13.cpp": ('const std::string home = std::string("/home/") + getlogin();\n'
                        "const QStringList given = QCoreApplication::instance()->arguments();\n")},
        ["ui/r13.cpp:1:", "ui/r13.cpp:2:"]),
    "a pointer to posix_spawnp": (
        {"ui/r14.cpp": "static auto* const start = &posix_spawnp;\nauto* run = ::system;\n"},
        ["ui/r14.cpp:1:", "ui/r14.cpp:2:"]),
    "a data file renamed through an alias": (
        {"ui/f5.cpp": "namespace k = std::filesystem;\nk::rename(a, b);\n"}, ["ui/f5.cpp:2:"]),
    "an mmap that writes": (
        {"ui/f6.cpp": "void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);\n"}, ["ui/f6.cpp:1:"]),
    "an mmap whose write flag is in a variable": (
        {"ui/f7.cpp": "int prot = PROT_READ | PROT_WRITE;\nvoid* p = mmap(nullptr, n, prot, MAP_SHARED, fd, 0);\n"
                      "mprotect(q, n, prot);\n"},
        ["ui/f7.cpp:2:", "ui/f7.cpp:3:"]),
    "an open whose writing flags are in a variable": (
        {"health/o1.cpp": ("#include <fcntl.h>\nint save(const char* p) {\n  const int flags = O_WRONLY | O_TRUNC;\n"
                           "  return ::open(p, flags, 0666);\n}\nint again(const char* p, int how) { return open(p, how); }\n"
                           "int third(int d, const char* p) { return openat(d, p, 0101); }\n")},
        ["health/o1.cpp:4:", "health/o1.cpp:6:", "health/o1.cpp:7:"]),
    "a QFile opened with its mode as a number": (
        {"register/q1.cpp": ("void keep(const QString& path) {\n  QFile file(path);\n  file.open(QIODevice::OpenMode(0x2));\n"
                             "  auto* other = new QFile(path);\n  other->open(QFileDevice::OpenModeFlag(3));\n"
                             "  QTemporaryFile t;\n  t.open();\n}\n")},
        ["register/q1.cpp:3:", "register/q1.cpp:5:", "register/q1.cpp:7:"]),
    "a shell's copy": (
        {"utilities/p1.cpp": ('void backup() {\n  std::system("cp -r Identite /media/cle");\n  FILE* p = popen("cp a b", "r");\n'
                              '  execlp("cp", "cp", a, b, nullptr);\n  QProcess::execute("cp", {a, b});\n}\n')},
        ["utilities/p1.cpp:2:", "utilities/p1.cpp:3:", "utilities/p1.cpp:4:", "utilities/p1.cpp:5:"]),
    "fdopen, then fwrite": (
        {"production/f1.cpp": ('void out(int fd, const char* mode) {\n  FILE* f = fdopen(fd, "w");\n'
                               '  std::fwrite(b.data(), 1, b.size(), f);\n  FILE* g = ::fdopen(fd, mode);\n'
                               '  fprintf(g, "%d", 1);\n  std::fputs("ok", stdout);\n}\n')},
        ["production/f1.cpp:2:", "production/f1.cpp:3:", "production/f1.cpp:4:", "production/f1.cpp:5:"]),
    "a std::filebuf": (
        {"movements/b1.cpp": ("void keep(const std::string& p) {\n  std::filebuf buf;\n  buf.open(p, std::ios::out);\n"
                              "  std::basic_filebuf<char> other;\n}\n")},
        ["movements/b1.cpp:2:", "movements/b1.cpp:4:"]),
    "a write in shell/shell.cpp outside the functions its exceptions name": (
        {"shell/shell.cpp": ("QString useDesktopSizedOffscreenScreen() {\n  QFile file(screen);\n"
                             "  if (file.open(QIODevice::WriteOnly)) file.write(bytes);\n  return screen;\n}\n"
                             "void Shell::printToPdf(const std::string& path) {\n  printer().setOutputFileName(qs(path));\n}\n"
                             "bool Shell::startProgram(const std::string& p, const QStringList& a) {\n"
                             "  return QProcess::startDetached(qs(p), a);\n}\n"
                             "bool Shell::openDocument(const std::string& path) {\n  auto* opener = new QProcess;\n"
                             "  opener->start();\n  return true;\n}\n"
                             "void Shell::sync() {\n  QFile out(path);\n  out.open(QIODevice::WriteOnly);\n"
                             "  printer().setOutputFileName(other);\n  QProcess::execute(\"cp\", {a, b});\n"
                             "  auto later = [&] { std::ofstream o(p); };\n}\n"
                             "bool onXWayland() { return !qEnvironmentVariableIsEmpty(\"WAYLAND_DISPLAY\"); }\n"
                             "void Shell::printJob() { folder = QDir::homePath(); }\n"
                             "QString useDesktopSizedOffscreenScreen(int) { return qgetenv(\"QT_QPA_PLATFORM\"); }\n")},
        ["shell/shell.cpp:13:", "shell/shell.cpp:19:", "shell/shell.cpp:20:", "shell/shell.cpp:21:",
         "shell/shell.cpp:22:", "shell/shell.cpp:24:"]),
    "two whole files written one after the other": (
        {"ui/s1.cpp": "void save() {\n  (void)store::writeCounter(a, 1);\n  (void)store::writeCounter(b, 2);\n}\n"},
        ["ui/s1.cpp:3:"]),
    "whole files written in a loop": (
        {"ui/s2.cpp": ("void save(const std::vector<std::string>& files) {\n  for (const auto& f : files)\n"
                       "    (void)store::replaceFile(f, \"\");\n}\n"
                       "void again(int n) {\n  for (int i = 0; i < n; ++i) (void)store::writeCounter(name(i), i);\n}\n"
                       "void more(int n) {\n  do {\n    (void)store::writeValues(a, v);\n  } while (--n > 0);\n}\n")},
        ["ui/s2.cpp:3:", "ui/s2.cpp:6:", "ui/s2.cpp:10:"]),
    "a whole file written by a helper, then another": (
        {"ui/s3.cpp": ("store::WriteResult one() { return store::writeValues(a, v); }\n"
                       "void save() {\n  (void)one();\n  using namespace store;\n  (void)writeList(b, items);\n}\n")},
        ["ui/s3.cpp:5:"]),
}


# A window's source, as the compiler sees it: the slots of a record file, read one by one and in
# a block, and one way of reading their bytes (`{in_scan}` on a slot, `{on_block}` on a block) or
# of writing the file. The sound use reads them through columns and decodes them, and writes
# through a commit.
PLANT = """#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <string_view>

#include "store/animal_records.h"
#include "store/column.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/slot_block.h"

int planted(const store::SlotFile& file) {{
  static const store::Column<store::AnimalRecord> name("Name"), workNo("WorkNo");
  int n = 0;
  file.scan(1, 2, [&](std::int32_t, store::Slot slot) {{
    n += static_cast<int>(name.text(slot).size());
    {in_scan}
  }});
  const store::SlotBytes block = file.readBlock(1, 2);
  const store::SlotBlock slots(block, store::AnimalRecord::SlotLength);
  n += workNo.int16(slots.slot(1)) + store::decode<store::AnimalRecord>(slots.slot(2)).WorkNo;
  {on_block}
  return n;
}}
"""
SOUND = {"in_scan": "n += workNo.int16(slot) + static_cast<int>(store::trimBlanks(name.raw(slot)).size());",
         "on_block": ("n += slots.count(); store::Commit commit(store::SaveWords(\"un essai\")); "
                      "store::RecordFile<store::AnimalRecord> animals(file.relative()); "
                      "n += commit.write(file, 1, block).ok() + commit.cut(file, 1).ok() + "
                      "animals.write(commit, 1, store::AnimalRecord{}).ok();")}
# Each way of reading a slot's bytes at an offset, as earlier spellings and this turn's spell it.
REFUSED = {
    "a cut at an offset": {"in_scan": "n += static_cast<int>(slot.substr(2, 40).size());"},
    "the slot taken as a text": {"in_scan": "const std::string_view bytes = slot; n += bytes[34];"},
    "a number made of two bytes": {"in_scan": "n += (slot[35] << 8) | slot[34];"},
    "a raw copy": {"in_scan": "std::int16_t v; std::memcpy(&v, slot.data() + 34, 2); n += v;"},
    "a span cut and weighed by 0x100": {"in_scan": "std::span<const char> b(slot); "
                                                   "n += b.subspan(34, 2)[1] * 0x100 + b[34];"},
    "a pointer to short": {"in_scan": "n += *reinterpret_cast<const short*>(&slot[34]);"},
    "a table of offsets": {"in_scan": "constexpr std::size_t kAt[] = {12, 40}; "
                                      "n += static_cast<int>(std::string(slot).substr(kAt[0], kAt[1]).size());"},
    "iterators and ranges": {"in_scan": "std::string s(std::next(slot.begin(), 12), std::next(slot.begin(), 52)); "
                                        "for (char c : slot | std::views::drop(12) | std::views::take(40)) n += c;"},
    "a block's bytes": {"on_block": "n += block[34] + static_cast<int>(std::string_view(block).size());"},
}
# Each raw write of the file outside a commit.
RAW_WRITES = {
    "SlotFile::write": {"on_block": "store::SlotFile raw(file); n += raw.write(1, block).ok();"},
    "SlotFile::cut": {"on_block": "store::SlotFile raw(file); n += raw.cut(1).ok();"},
    "RecordFile::write without a commit": {"on_block": "store::RecordFile<store::AnimalRecord> animals(file.relative()); "
                                                "n += animals.write(1, store::AnimalRecord{}).ok();"},
}

# A window's own store::Commit, the name slot.h and files.h once befriended, reaching for a slot's
# bytes (line OWN_COMMIT_BYTES) and the raw write (line OWN_COMMIT_WRITE).
OWN_COMMIT = """#include <string_view>

#include "store/files.h"
#include "store/slot.h"

namespace store {
class Commit {
 public:
  static std::string_view bytes(const SlotBytes& b) { return b.view(); }
  static WriteResult write(const SlotFile& f) {
    SlotFile out(f.relative(), f.slotLength());
    return out.writeSlot(1, "x", false);
  }
};
}  // namespace store
"""
OWN_COMMIT_BYTES, OWN_COMMIT_WRITE = 9, 12

# A window that asks the run time for a program by its name (lines PROGRAM_NAMED, PROGRAM_SHELL),
# and one that asks for the document viewer.
PROGRAM_WINDOW = """#include "forms/runtime.h"

bool copies() { return forms::rt().startProgram("cp", {"/tmp/Lots.fic", "Lots/Lots.fic"}); }
bool runs() { return forms::rt().startProgram(std::string("sh"), "-c"); }
bool shows() { return forms::rt().startProgram(forms::Program::DocumentViewer, "/tmp/manuel.pdf"); }
"""
PROGRAM_NAMED, PROGRAM_SHELL = 3, 4


def plant_source():
    """One window's source holding the sound function and one function per refused way (each
    function's body between lines it notes), and where each function's lines lie."""
    head, body = PLANT.split("int planted(", 1)
    text, spans = head, {}
    for i, (what, uses) in enumerate([("sound", SOUND)] + list(REFUSED.items()) + list(RAW_WRITES.items())):
        first = text.count("\n") + 1
        text += f"int planted{i}(" + body.format(in_scan=uses.get("in_scan", ""), on_block=uses.get("on_block", ""))
        spans[what] = (first, text.count("\n"))
    return text, spans


def self_test_compiler():
    """The compiler takes a window that reads slots through columns and decodes them and writes
    through a commit, and refuses each way of reading their bytes at an offset (the rule is the
    slot's type) and each raw write (private to store/). One compile of them all, each refusal
    found by the lines of the compiler's errors."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    text, spans = plant_source()
    with tempfile.TemporaryDirectory(prefix="planted-") as folder:
        path = os.path.join(folder, "planted_window.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        compiler = os.environ.get("CXX", "c++")
        done = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-I", root, path],
                              capture_output=True, text=True, check=False)
    assert done.returncode != 0, "the compiler takes every planted window"
    errors = [int(m.group(1)) for m in re.finditer(r"planted_window\.cpp:(\d+):\d+: error:", done.stderr)]
    refused = {what for what, (first, last) in spans.items() if any(first <= line <= last for line in errors)}
    assert "sound" not in refused, "the sound window does not compile:\n" + done.stderr
    for what in REFUSED:
        assert what in refused, f"the compiler takes a window that reads a slot's bytes through {what}"
    for what in RAW_WRITES:
        assert what in refused, f"the compiler takes a window that writes a slot outside a commit through {what}"
    # The commit's own writers: a window that includes their header does not compile; store/ does.
    with tempfile.TemporaryDirectory(prefix="planted-") as folder:
        path = os.path.join(folder, "writer_window.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write('#include "store/io.h"\nint w() { return store::io::writeAt("Lots/Lots.fic", 0, "x").ok(); }\n')
        outside, inside = (subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-I", root, *define, path],
                                          capture_output=True, text=True, check=False)
                           for define in ([], ["-DTELMARO_STORE_INSIDE"]))
    assert outside.returncode != 0 and "private to store/" in outside.stderr, \
        "the compiler takes a window that includes store/io.h:\n" + outside.stderr
    assert inside.returncode == 0, "store/io.h does not compile inside store/:\n" + inside.stderr
    # A window that defines its own store::Commit gets nothing by it: the friend of a slot's bytes
    # and of the raw write is store::CommitKey, defined in a header private to store/.
    with tempfile.TemporaryDirectory(prefix="planted-") as folder:
        path = os.path.join(folder, "own_commit.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(OWN_COMMIT)
        done = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-I", root, path],
                              capture_output=True, text=True, check=False)
    for line, what in ((OWN_COMMIT_BYTES, "a slot's bytes"), (OWN_COMMIT_WRITE, "the raw write")):
        assert re.search(rf"own_commit\.cpp:{line}:\d+: error:", done.stderr), \
            f"a window's own store::Commit reaches {what}:\n" + done.stderr
    # The run time starts the programs of its closed list only: a window that names another (`cp`,
    # a shell) does not compile; one that asks for the document viewer does.
    with tempfile.TemporaryDirectory(prefix="planted-") as folder:
        path = os.path.join(folder, "program_window.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(PROGRAM_WINDOW)
        done = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-I", root, path],
                              capture_output=True, text=True, check=False)
    errors = {int(m.group(1)) for m in re.finditer(r"program_window\.cpp:(\d+):\d+: error:", done.stderr)}
    assert errors == {PROGRAM_NAMED, PROGRAM_SHELL}, \
        "the compiler takes a window that starts a program of its own, or refuses the viewer:\n" + done.stderr
    print(f"the compiler refuses each of {len(REFUSED)} ways of reading a slot's bytes, {len(RAW_WRITES)} "
          "raw writes, the commit's own writers, a window's own store::Commit outside store/ and a program "
          "started by its name, and takes the sound window")
    return 0


def main(argv):
    if argv[1:2] == ["--self-test"]:
        failed = self_test()
        if failed or len(argv) < 3:
            return failed
        return self_test_objects(os.path.abspath(argv[2]))
    build = os.path.abspath(argv[2]) if len(argv) > 2 else None

    def check_all(root):
        return check(root) + (symbol_faults(root, build) if build else [])

    return run(argv[:2], check_all, self_test,
               "line(s) handle record bytes or write files outside store/: use store::Column and store::Commit",
               "the record bytes are handled in store/ only, and every file is written through it")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
