#!/usr/bin/env python3
"""The pages of the user manual as a reader meets them.

    check_pages.py MANUAL.pdf CHAPTERS_FOLDER

- the table of contents, on the pages before the first chapter, lists every chapter and section
  of the outline, each with the page the outline opens it on;
- no line ends on « nor begins with » (the quotation marks hold to the words they enclose);
- no page ends on a table's header row, or on a title, with what follows on the next page.
"""
import html
import os
import re
import subprocess
import sys


def pdftotext(pdf, *options):
    return subprocess.run(["pdftotext", *options, pdf, "-"], capture_output=True, text=True,
                          check=True).stdout


def outline_of(pdf):
    xml = subprocess.run(["pdftohtml", "-xml", "-i", "-stdout", "-q", pdf], capture_output=True,
                         text=True, check=True).stdout
    xml = xml[xml.find("<outline>"):]
    return [(html.unescape(t).strip(), int(p))
            for p, t in re.findall(r'<item page="(\d+)">([^<]*)</item>', xml)]


def table_headers(folder):
    """The header cells of every table of the chapters."""
    headers = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".md"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            lines = f.read().split("\n")
        for above, line in zip(lines, lines[1:]):
            if re.match(r"^\s*\|(\s*:?-+:?\s*\|)+\s*$", line):
                headers.append([c.strip() for c in above.strip().strip("|").split("|")])
    return headers


def blanks(text):
    return " ".join(text.replace("\u00a0", " ").split())


def main(pdf, chapters):
    faults = []
    outline = outline_of(pdf)
    if not outline:
        return ["no outline"]
    first_chapter = outline[0][1]
    pages = pdftotext(pdf, "-layout").split("\f")
    contents = [blanks(line) for page in pages[:first_chapter - 1] for line in page.split("\n")]
    for title, page in outline:
        wanted = blanks(title) + " " + str(page)
        if wanted not in contents:
            faults.append(f"the contents do not list « {title} » at page {page}")

    for layout in ([], ["-layout"]):
        for number, page in enumerate(pdftotext(pdf, *layout).split("\f"), start=1):
            for line in page.split("\n"):
                if re.search(r"«\s*$", line) or re.match(r"^\s*»", line):
                    faults.append(f"page {number}: a quotation mark apart from its words: {line.strip()}")

    headers = table_headers(chapters)
    for number, page in enumerate(pages, start=1):
        lines = [line for line in page.split("\n") if line.strip()]
        if len(lines) < 2 or not lines[-1].strip().isdigit():
            continue
        last = lines[-2]
        for cells in headers:
            if re.search(r"\s{2,}".join(re.escape(c) for c in cells), last.strip()):
                faults.append(f"page {number} ends on the header of a table: {' | '.join(cells)}")
        if blanks(last) in (blanks(t) for t, p in outline if p == number):
            faults.append(f"page {number} ends on the title « {blanks(last)} »")
    return faults


if __name__ == "__main__":
    found = main(sys.argv[1], sys.argv[2])
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)
