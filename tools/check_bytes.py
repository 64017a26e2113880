#!/usr/bin/env python3
"""Checks that the bytes of the record files are handled in store/ only.

    tools/check_bytes.py [ROOT]     check the tree at ROOT (default: the tree holding this script)
    tools/check_bytes.py --self-test

A window reads and writes the fields of a slot through store::Column (store/column.h), never
through the codec's inner functions, a field's byte offset or a hand-written record layout. Outside
store/ (tests and benchmarks aside), a line that names one of the codec's inner parts, a field
descriptor or its offset, or that cuts a record's bytes at a number, is reported with its file and
line.
"""
import os
import re
import sys

from check_layers import expect_faults, folders_of, make_tree, run, sources_of

# What only store/ may write.
FORBIDDEN = [
    (re.compile(r"\bcodec_detail\b"), "uses the codec's inner functions"),
    (re.compile(r"\bfieldNamed\b|\bstore::Field\s*<"), "looks up a field descriptor"),
    (re.compile(r"\b\w*LittleEndian\b"), "reads or writes a number's bytes"),
    (re.compile(r"\.offset\b(?!\s*\()"), "uses a field's byte offset"),
    # A record's bytes cut at a written number: "card.substr(2, 40)", "slot.data() + 12", "raw[4]".
    (re.compile(r"\b(?:slot|bytes|card|raw|record|block)\w*\s*(?:\.substr\(\s*\d|\.data\(\)\s*\+\s*\d|\[\s*\d)"),
     "cuts a record's bytes at a written offset"),
    (re.compile(r"\bk\w*(?:Card|Record|Slot)Length\b"), "declares a record layout of its own"),
]

# base/ knows no record (its code page conversion handles bytes of text); tests/, bench/ and tools/
# are never checked (check_layers.EXEMPT).
EXEMPT = {"store", "base"}
COMMENT = re.compile(r"//.*$")


def check(root):
    faults = []
    for folder in folders_of(root):
        if folder in EXEMPT:
            continue
        for source in sources_of(root, folder):
            with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
                lines = f.read().split("\n")
            for number, line in enumerate(lines, 1):
                code = COMMENT.sub("", line)
                for pattern, what in FORBIDDEN:
                    if pattern.search(code):
                        faults.append(f"{source}:{number}: {what}: {line.strip()}")
                        break
    return faults


def self_test():
    """The check finds every kind of byte handling outside store/ and passes a sound tree."""
    sound = {
        "store/codec.h": "namespace codec_detail {}\nauto o = f.offset; auto x = fieldNamed<R>(n);\n",
        "health/register.cpp": ('static const store::Column<M> date("InterventionDate");\n'
                                "auto d = date.trimmed(slot, scratch);  // not codec_detail\n"
                                "auto t = text.substr(3, 2); auto p = rect.offset(); auto s = slots[i];\n"),
        "tests/unit/codec_test.cpp": "codec_detail::isAscii(p, 8);\n",
        "bench/b.cpp": "auto o = f.offset;\n",
    }
    assert check(make_tree(sound, "bytes-")) == [], check(make_tree(sound, "bytes-"))

    bad = dict(sound)
    bad["repro/a.cpp"] = "x;\nstore::codec_detail::decodeText(s, p, 10);\n"
    bad["repro/b.cpp"] = "static const auto& f = store::fieldNamed<R>(\"Name\");\n"
    bad["ui/c.cpp"] = "return std::bit_cast<std::int16_t>(loadLittleEndian<std::uint16_t>(p));\n"
    bad["ui/d.cpp"] = "auto t = slot.substr(f.offset, f.width);\n"
    bad["health/e.cpp"] = "constexpr std::size_t kCardLength = 568;\nauto n = card.substr(2, 40);\n"
    bad["movements/f.cpp"] = "auto n = bytes.data() + 12;\n"
    faults = check(make_tree(bad, "bytes-"))
    expected = ["health/e.cpp:1:", "health/e.cpp:2:", "movements/f.cpp:1:", "repro/a.cpp:2:",
                "repro/b.cpp:1:", "ui/c.cpp:1:", "ui/d.cpp:1:"]
    return expect_faults(faults, expected, "byte")


def main(argv):
    return run(argv, check, self_test, "line(s) handle record bytes outside store/: use store::Column",
               "the record bytes are handled in store/ only")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
