#!/usr/bin/env python3
"""The tables of the user manual across its pages.

    check_tables.py TELMARO_MANUAL

Lays out, with the manual's own program, a chapter whose long table runs over several pages,
its rows three lines high and its first rows low on a page; then checks the PDF: every row
stands whole on one page, and every page the table runs onto shows its header above its rows.
"""
import os
import re
import subprocess
import sys
import tempfile

ROWS = 45


def chapter():
    filler = ("Un paragraphe qui fait descendre le tableau dans sa page, pour que le bas de la "
              "page tombe au milieu de ses lignes. ") * 6
    lines = ["# Les tableaux", "", filler, "", "| Ligne | Contenu de la ligne |", "|---|---|"]
    for i in range(1, ROWS + 1):
        words = " ".join(f"L{i:02d}{c}" for c in "abcdefghijklmnopqrstuv")
        lines.append(f"| L{i:02d} | {words} |")
    return "\n".join(lines) + "\n"


def main(program):
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "chapitres"))
        with open(os.path.join(folder, "chapitres", "01-tableaux.md"), "w", encoding="utf-8") as f:
            f.write(chapter())
        pdf = os.path.join(folder, "tableaux.pdf")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        made = subprocess.run([program, folder, pdf], capture_output=True, text=True, env=env)
        if made.returncode != 0:
            return [f"the manual was not made: {made.stderr.strip()}"]
        pages = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True,
                               check=True).stdout.split("\f")
    where = {}
    table_pages = []
    for number, page in enumerate(pages, start=1):
        found = re.findall(r"\bL(\d\d)[a-v]\b", page)
        for row in found:
            where.setdefault(int(row), set()).add(number)
        if found:
            table_pages.append(number)
            header = page.find("Contenu de la ligne")
            first = re.search(r"\bL\d\d[a-v]?\b", page)
            if header < 0 or header > first.start():
                faults.append(f"page {number} shows rows of the table without its header above them")
    for row in range(1, ROWS + 1):
        if row not in where:
            faults.append(f"row {row} is missing")
        elif len(where[row]) > 1:
            faults.append(f"row {row} is cut across pages {sorted(where[row])}")
    if len(table_pages) < 2:
        faults.append("the table does not run onto a second page")
    return faults


if __name__ == "__main__":
    found = main(sys.argv[1])
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)
