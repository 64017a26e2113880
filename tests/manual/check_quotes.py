#!/usr/bin/env python3
"""Checks that what the user manual quotes of the program is what the program shows.

    check_quotes.py ROOT        check the chapters of ROOT/manual/chapitres against ROOT's sources

What counts as a quote of the program, in a chapter:
  - a text between French quotation marks, « like this »: a message, a caption, a title or an item
    of a shipped list, word for word (accents, capitals and blanks inside included);
  - a text in italics, *like this*: the caption of a button, a menu, a box or a window.
A quote may leave a part out with "…": each part must then be found, in that order, in one text of
the program. Line breaks of the chapter count as one blank. Bold (**…**) and `file names` are not
quotes. A quote is found when it stands inside one text literal of the program's sources (adjacent
literals joined, escapes decoded, the line breaks of a message box taken as blanks). The few
messages the program builds from pieces (a box's name, then the words of the message) are listed
in COMPOSED with their pieces, each of which must be a text of the program.
"""
import os
import re
import sys

# The folders holding the program's windows, messages and shipped lists (tests and benchmarks are
# not the program).
PROGRAM_FOLDERS = ["app", "register", "movements", "repro", "health", "production", "appointments",
                   "propositions", "utilities", "ui", "store", "forms", "base", "shell", "session"]

# Messages the program puts together from pieces, with the pieces it puts together.
COMPOSED = {
    # the name of the box whose figure is too long, then the message (milk control entry)
    "Qté lait : nombre incorrect": ["Qté lait", " : nombre incorrect"],
    # the file, "est", how full, the number of records and what they are (every full file)
    "Le registre est plein (32767 animaux) …": ["Le registre", "plein", "animaux"],
    "Le fichier des mouvements de lots est complet (32767 séjours) …":
        ["Le fichier des mouvements de lots", "complet", "séjours"],
    "Le fichier des lactations est plein (32767 lactations), enregistrement impossible":
        ["Le fichier des lactations", "plein", "lactations", "impossible"],
    # the count of notifications between the two halves of the question (on leaving)
    "Vous avez … notifications à expédier": ["Vous avez ", " notifications à expédier"],
    # the drive or the folder chosen for a backup, within the refusal
    "Le lecteur … n'est pas accessible en écriture": ["Le lecteur ", " n'est pas accessible en écriture"],
    "Le dossier … est dans les données du logiciel": ["Le dossier ", " est dans les données du logiciel"],
    # the file that is full, then how full (any full file)
    "… est plein (32767 …": [" est ", "plein", " ("],
    # the disk's doubt, then the journal's done mark and where it lies (a save or a start)
    "Le disque n'a pas confirmé la marque de fin de son journal":
        ["Le disque n'a pas confirmé ", "la marque de fin de son journal "],
}

LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def decode(body):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), body)


def blanks(text):
    return " ".join(text.split())


def program_texts(root):
    """Every string literal of the program's sources, adjacent literals joined."""
    texts = []
    for folder in PROGRAM_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    source = f.read()
                # Comments are not texts of the program.
                source = re.sub(r"//[^\n]*", lambda m: "" if m.group(0).count('"') % 2 == 0 else m.group(0), source)
                joined, last_end = None, -1
                for m in LITERAL.finditer(source):
                    text = decode(m.group(1))
                    if joined is not None and source[last_end:m.start()].strip() == "":
                        joined += text
                    else:
                        if joined is not None:
                            texts.append(blanks(joined))
                        joined = text
                    last_end = m.end()
                if joined is not None:
                    texts.append(blanks(joined))
    return texts


QUOTE = re.compile(r"«\s*(.*?)\s*»|(?<![*\w])\*(?!\*)([^*]+?)\*(?![*\w])", re.S)


def chapter_quotes(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"`[^`]*`", "", text)
    for m in QUOTE.finditer(text):
        quote = blanks(m.group(1) if m.group(1) is not None else m.group(2))
        line = text.count("\n", 0, m.start()) + 1
        if quote:
            yield line, quote


def found(quote, texts):
    parts = [p.strip() for p in quote.split("…") if p.strip()]
    if not parts:
        return True
    for t in texts:
        at = 0
        for p in parts:
            at = t.find(p, at)
            if at < 0:
                break
            at += len(p)
        else:
            return True
    return False


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = argv[1]
    texts = program_texts(root)
    folder = os.path.join(root, "manual", "chapitres")
    status, quotes, used = 0, 0, set()
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".md"):
            continue
        for line, quote in chapter_quotes(os.path.join(folder, name)):
            quotes += 1
            if quote in COMPOSED:
                used.add(quote)
                for piece in COMPOSED[quote]:
                    if not found(blanks(piece), texts):
                        print("%s:%d: the program has no piece « %s » of « %s »" % (name, line, piece, quote))
                        status = 1
                continue
            if not found(quote, texts):
                print("%s:%d: the program shows no « %s »" % (name, line, quote))
                status = 1
    for quote in sorted(set(COMPOSED) - used):
        print("COMPOSED lists « %s », which no chapter quotes any more" % quote)
        status = 1
    if quotes == 0:
        print("no quote found in %s: the chapters or this check lost their way" % folder)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
