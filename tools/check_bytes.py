#!/usr/bin/env python3
"""Checks that the bytes of the record files are handled in store/ only, and written through a
commit.

    tools/check_bytes.py [ROOT]     check the tree at ROOT (default: the tree holding this script)
    tools/check_bytes.py --self-test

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
- a way round the slot's type: the tests' look at its bytes (SlotPeek), a specialisation of one
  of store/'s templates (which would be its friend), a macro that opens private members.

The tests' key to the raw writes, store::RawSlots (tests/unit/support/raw_slots.h), is named in no
source outside tests/, store/ and base/ included (bench/ and tools/ too): a window that defined it
would write slots outside any commit. Only store/'s declarations that befriend it
(`struct RawSlots;`, `friend struct RawSlots;`) name it there.

The journal cannot be forgotten: every file of the data folder is written by store/, through a
commit or as one whole file replaced (store/files.h). Outside store/ (tests, benchmarks and tools
aside), the check refuses each way of writing a file around it: a file stream opened for writing
(std::ofstream, std::fstream, fopen with a writing mode), QFile or QSaveFile opened for writing or
renaming, POSIX open() with a writing flag, write or pwrite on a file descriptor, rename() and
std::filesystem::rename, a printout to a file, the commit's own writers (store::io::, whose header
store/io.h no source outside store/ and tests/ includes: the compiler refuses it too) and the
journal's put-back (store/journal.h, refused likewise). What writes outside the data folder (a printout to the PDF file the farmer chose,
the desktop's screen description) is allowed by a narrow exception naming the file, the kind of
write and why (ALLOWED_WRITES).
"""
import os
import re
import subprocess
import sys
import tempfile

from check_layers import expect_faults, folders_of, make_tree, run, sources_of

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
    (re.compile(r"\bSlotPeek\b"), "looks at a slot's bytes through the tests' peek"),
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
RAW_KEY = re.compile(r"\bRawSlots\b")
RAW_KEY_DECLARED = re.compile(r"\b(?:friend\s+)?(?:struct|class)\s+(RawSlots)\s*;")

# Each way of writing a file around store/: (kind, pattern on the code with its strings blanked, what
# it does). "fopen" reads the strings: its mode says whether it writes.
WRITES = [
    ("file stream", re.compile(r"\b(?:std\s*::\s*)?(?:w?ofstream|w?fstream|basic_o?fstream)\b"),
     "opens a file stream for writing"),
    ("fopen", re.compile(r"\b(?:std\s*::\s*)?f(?:re)?open(?:64)?\s*\([^;]*?,\s*\"[^\"]*[wa+][^\"]*\""),
     "opens a C file stream for writing"),
    ("QFile", re.compile(r"\b(?:QIODevice|QIODeviceBase|QFile|QFileDevice|QSaveFile)\s*::\s*"
                         r"(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b|\bQSaveFile\b"
                         r"|\bQFile\s*::\s*(?:rename|copy|link|resize)\b"), "writes a file through QFile"),
    ("open", re.compile(r"\b(?:open|openat|open64)\s*\([^;]*?\bO_(?:WRONLY|RDWR|CREAT|TRUNC|APPEND)\b"
                        r"|\bcreat\s*\("), "opens a file for writing"),
    ("fd write", re.compile(r"\b(?:pwrite|pwrite64|pwritev|pwritev2|writev)\s*\(|(?<![\w>])::\s*write\s*\("
                            r"|(?<![\w.>:])write\s*\(\s*(?:\w*fd\w*|\w+\s*\.\s*get\s*\(\s*\)|STD(?:OUT|ERR)_FILENO|\d+)\s*,"),
     "writes to a file descriptor"),
    ("rename", re.compile(r"(?<![\w.>:])(?:(?:std\s*::\s*)?(?:filesystem|fs)\s*::\s*|std\s*::\s*)?rename(?:at2?)?\s*\("
                          r"|(?<![\w>])::\s*rename(?:at2?)?\s*\(|\bQDir\b[^;]*?\.\s*rename\s*\("),
     "renames a file"),
    ("printout", re.compile(r"\bsetOutputFileName\s*\(|\bQPdfWriter\b"), "prints to a file"),
    ("store::io", re.compile(r"\bio\s*::\s*(?:writeAt|replaceUnsynced|truncateTo|sizeOfFile|sync|rename)\b"
                             r"|\bstore\s*::\s*io\b"), "calls the commit's own writers (store/io.h)"),
    ("putBack", re.compile(r"\b(?:Commit|journal)\s*::\s*putBack\b"), "puts a journal's steps back"),
]
# The commit's own writers and its journal's bytes, private to store/ (and its tests).
IO_HEADER = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"](?:\.\./)*(store/(?:io|journal)\.h)[>"]', re.M)
# (source, kind): why this write, outside the data folder, is not a save.
ALLOWED_WRITES = {
    ("shell/shell.cpp", "printout"): "a printout to the PDF file the farmer chose in the print dialog",
    ("shell/print_job.cpp", "printout"): "a printout to the PDF file the farmer chose",
    ("shell/shell.cpp", "QFile"):
        "the description of the screen the offscreen platform reads, in the system's temporary folder",
    ("manual/make_manual.cpp", "QFile"): "the manual's maker writes its own pictures and PDF, at build time",
    ("manual/make_manual.cpp", "printout"): "the manual's maker writes the manual's PDF, at build time",
    ("manual/pdf_outline.cpp", "QFile"): "the manual's maker adds the outline to the PDF it wrote, at build time",
    ("script/runner.cpp", "file stream"):
        "the journeys' runner plants the bytes a script gives (`file`, a folder's first-run flag) in a test folder",
    ("script/cuts.cpp", "file stream"): "the cut test puts a test folder back as it was before each replay",
    ("script/cuts.cpp", "fd write"): "the cut test's replays report through a pipe",
    ("desk/x_desktop.cpp", "fopen"): "the test desktop sends the output of the programs it starts to /dev/null",
}

# base/ knows no record (its code page and date conversions handle bytes of text); tests/, bench/
# and tools/ are never checked (check_layers.EXEMPT).
EXEMPT = {"store", "base"}
BLANKED = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blanked(text):
    """The text with comments and the insides of string and character literals turned to blanks
    (line breaks kept, so that a position keeps its line)."""
    def blank(m):
        s = m.group(0)
        if s[0] in "\"'":
            return s[0] + re.sub(r"[^\n]", " ", s[1:-1]) + s[-1]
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
    return BLANKED.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else spaces(m), text)


def write_faults(source, text, allowed_used):
    """Each line of `source` (outside store/) that writes a file around store/, but for the writes
    ALLOWED_WRITES names (each one found is added to `allowed_used`)."""
    with_strings = INCLUDE_LINE.sub(spaces, uncommented(text))
    code = INCLUDE_LINE.sub(spaces, blanked(text))
    lines = text.split("\n")
    found = {}
    for kind, pattern, what in WRITES:
        for m in pattern.finditer(with_strings if kind == "fopen" else code):
            if (source, kind) in ALLOWED_WRITES:
                allowed_used.add((source, kind))
                continue
            number = code.count("\n", 0, m.start()) + 1
            found.setdefault(number, f"{source}:{number}: {what}, around the journal (store/commit.h: "
                                     f"a save writes through store::Commit): {lines[number - 1].strip()}")
    for m in IO_HEADER.finditer(uncommented(text)):
        number = text.count("\n", 0, m.start()) + 1
        found.setdefault(number, f"{source}:{number}: includes {m.group(1)}, private to store/: "
                                 f"{lines[number - 1].strip()}")
    return [found[n] for n in sorted(found)]


def key_folders(root):
    """Every top folder of the tree but tests/ (and build trees and hidden ones)."""
    return [name for name in sorted(os.listdir(root))
            if os.path.isdir(os.path.join(root, name)) and name != "tests"
            and not name.startswith((".", "build"))]


def check(root):
    faults = []
    for folder in folders_of(root):
        if folder in EXEMPT:
            continue
        for source in sources_of(root, folder):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                faults += faults_of(source, f.read())
    for folder in key_folders(root):
        for source in sources_of(root, folder):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                faults += raw_key_faults(source, f.read())
    allowed_used = set()
    for folder in folders_of(root):
        if folder == "store":
            continue
        for source in sources_of(root, folder):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                faults += write_faults(source, f.read(), allowed_used)
    # tests/, bench/ and tools/ may use store/'s private writers; the rest of the tree may not.
    for folder in key_folders(root):
        if folder in ("store",) or folder in folders_of(root):
            continue
        for source in sources_of(root, folder):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in IO_HEADER.finditer(uncommented(text)):
                number = text.count("\n", 0, m.start()) + 1
                faults.append(f"{source}:{number}: includes {m.group(1)}, private to store/ and the tests")
    # An exception whose write is gone is removed with it.
    for source, kind in sorted(ALLOWED_WRITES):
        if os.path.exists(os.path.join(root, source)) and (source, kind) not in allowed_used:
            faults.append(f"{source}: no longer writes ({kind}): remove its exception from ALLOWED_WRITES")
    return faults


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
        "shell/print_job.cpp": "printer.setOutputFileName(path);  // the PDF the farmer chose\n",
        "tests/unit/store/io_test.cpp": ('#include "store/io.h"\nstd::ofstream out(p);\n'
                                         '(void)store::io::writeAt("a.fic", 0, b); ::rename(a, b);\n'),
        "store/commit.cpp": ('#include "store/io.h"\n(void)io::sync("", true); ::pwrite(fd, p, n, 0);\n'
                             'Commit::putBack(steps);\n'),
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
    bad["shell/print_job.cpp"] = "printer.setOutputFileName(path);\nstd::ofstream o(p);\n"
    bad["bench/w9.cpp"] = '#include "store/io.h"\nstd::ofstream o(p);\n'
    bad["shell/shell.cpp"] = "int nothing;\n"
    bad["utilities/w10.cpp"] = '#include "store/journal.h"\n(void)store::journal::putBack(steps);\n'
    faults = check(make_tree(bad, "bytes-"))
    expected = ["appointments/l.cpp:2:", "health/p.cpp:2:", "health/p.cpp:3:", "register/q.cpp:1:",
                "production/r.cpp:2:", "production/r.cpp:4:", "movements/s.cpp:1:", "movements/s.cpp:2:",
                "ui/t.cpp:1:", "ui/t.cpp:2:", "ui/t.cpp:4:", "health/e.cpp:1:", "health/e.cpp:2:", "health/g.cpp:1:",
                "movements/f.cpp:1:", "movements/j.cpp:2:", "movements/o.cpp:2:", "production/h.cpp:1:",
                "production/h.cpp:2:", "production/k.cpp:1:", "register/i.cpp:2:", "register/i.cpp:3:",
                "register/i.cpp:5:", "repro/a.cpp:2:", "repro/b.cpp:1:", "ui/c.cpp:1:", "ui/d.cpp:1:",
                "ui/n.cpp:1:", "ui/n.cpp:2:", "ui/n.cpp:3:", "utilities/m.cpp:1:", "utilities/m.cpp:2:",
                "ui/u.cpp:2:", "store/v.cpp:2:", "bench/w.cpp:1:", "tools/x.cpp:3:", "register/y.h:2:",
                "ui/w1.cpp:1:", "ui/w2.cpp:1:", "ui/w2.cpp:2:", "register/w3.cpp:2:", "register/w3.cpp:3:",
                "register/w3.cpp:4:", "health/w4.cpp:1:", "movements/w5.cpp:1:", "movements/w5.cpp:2:",
                "movements/w5.cpp:3:", "production/w6.cpp:1:", "production/w6.cpp:2:", "production/w6.cpp:3:",
                "production/w6.cpp:4:", "production/w6.cpp:5:", "utilities/w7.cpp:1:", "utilities/w7.cpp:3:",
                "utilities/w7.cpp:4:", "utilities/w7.cpp:5:", "app/w8.cpp:1:", "shell/print_job.cpp:2:",
                "bench/w9.cpp:1:", "utilities/w10.cpp:1:", "utilities/w10.cpp:2:",
                "shell/shell.cpp: no longer writes (QFile)",
                "shell/shell.cpp: no longer writes (printout)"]
    expect_faults(faults, expected, "byte")
    return self_test_compiler()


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
         "on_block": ("n += slots.count(); store::Commit commit; "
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
    # The commit's own writers and its journal's put-back: a window that includes their header
    # does not compile; store/ does.
    for header, use in (("store/io.h", 'return store::io::writeAt("Lots/Lots.fic", 0, "x").ok();'),
                        ("store/journal.h", "return store::journal::putBack({}).ok();")):
        with tempfile.TemporaryDirectory(prefix="planted-") as folder:
            path = os.path.join(folder, "writer_window.cpp")
            with open(path, "w", encoding="utf-8") as f:
                f.write(f'#include "{header}"\nint w() {{ {use} }}\n')
            outside, inside = (subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-I", root, *define, path],
                                              capture_output=True, text=True, check=False)
                               for define in ([], ["-DTELMARO_STORE_INSIDE"]))
        assert outside.returncode != 0 and "private to store/" in outside.stderr, \
            f"the compiler takes a window that includes {header}:\n" + outside.stderr
        assert inside.returncode == 0, f"{header} does not compile inside store/:\n" + inside.stderr
    print(f"the compiler refuses each of {len(REFUSED)} ways of reading a slot's bytes, {len(RAW_WRITES)} "
          "raw writes and the commit's own writers outside store/, and takes the sound window")
    return 0


def main(argv):
    return run(argv, check, self_test,
               "line(s) handle record bytes or write files outside store/: use store::Column and store::Commit",
               "the record bytes are handled in store/ only, and every file is written through it")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
