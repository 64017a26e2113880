#!/usr/bin/env python3
"""Checks that every message box of the program has its row in the chapter of the messages.

    check_messages.py ROOT      check ROOT/manual/chapitres/11-messages.md against ROOT's sources

The program's messages are read from its sources: the text handed to a message box (`MsgBox`, and
the shell's `tell` after a printout). Where that text is a variable, the check follows it: to its
value (a constant, or the variable set a few lines above), or, when it is the parameter of a
function or of a lambda that shows it (`RefuseSave(text)`), to every call of that function. A
text put together from pieces (a name, a number, a path) keeps its pieces of the program's own
words; what the program fills in at run time is a gap. A few messages are made whole by a function
of their own, from tables or from what happened; MADE_BY lists them with the words each begins
with, and any other text the check cannot follow makes it fail, so that a new message never goes
unseen.

A row of a table of the chapter covers a message when one of the quotes of its first column,
« like this », is the beginning of the message or of one of its lines: the quote's words, in the
order of the message, the first of them where that line begins (unless the quote begins with "…"),
and "…" for what the quote leaves out (a gap, or words). Every row's last column, what to do, must
say something.
"""
import os
import re
import sys

PROGRAM_FOLDERS = ["app", "register", "movements", "repro", "health", "production", "appointments",
                   "propositions", "utilities", "ui", "store", "forms", "base", "shell", "session"]

# The functions that show a message box with the text of their first argument.
MESSAGE_BOXES = ["MsgBox", "tell"]

# Messages built from a table, or from words the check cannot follow: for each (file, the text
# handed to the message box or to the function that shows it), the beginnings of the messages it
# shows, "…" standing for what the program fills in.
MADE_BY = {
    # a required box of an address book's card left empty: the words of the book's layout
    ("propositions/address_book_window.cpp", "missing"): [
        "Veuillez renseigner l'Intitulé et la référence (N° exploitation)", "Veuillez renseigner l'Intitulé",
        "Veuillez compléter la fiche"],
    # a building's intervention saved before its building or its intervention is picked
    ("health/sanitaire_bat_enr.cpp", "picks[i].refusal"): ["Veuillez compléter la fiche (Bâtiment)",
                                                           "Veuillez compléter la fiche (Intervention)"],
    # a save refused by the disk, or a full file: the file, "est plein" and how many it holds
    ("ui/save_failure.cpp", "NotSavedText(result, detail, refused)"): [
        "ENREGISTREMENT IMPOSSIBLE", "Le registre est plein (32767 animaux) …",
        "Le fichier des mouvements de lots est complet (32767 séjours) …", "… est plein (32767 …"],
    # a search that found nothing: what was asked, then "Rien en fichier"
    ("ui/narrowing_search.cpp", "rows.said + rows.nothingFound"): ["…\rRien en fichier",
                                                                   "…\rRien en fichier pour cette période"],
}

HOLE = "\0"
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8|L|u|U)?"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|::|->|'
                   r'[A-Za-z_]\w*|\d[\w.]*|\s+|.', re.S)
BLANKED = re.compile(r'//[^\n]*|/\*.*?\*/|(?:u8)?"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}
DECLARED = re.compile(r"^(?:const\s+)?[\w:<>]+(?:\s*[&*]+\s*|\s+)\w+(?:\s*=.*)?$", re.S)
CONVERTERS = {"QStringLiteral", "QString", "std::string", "std::string_view", "tr", "QObject::tr"}


def tokens(src, start=0):
    for m in TOKEN.finditer(src, start):
        t = m.group(0)
        if t.isspace() or t.startswith("//") or t.startswith("/*"):
            continue
        yield m.start(), t


def is_literal(t):
    return t.endswith('"') and '"' in t[:-1]


def literal_text(t):
    body = t[t.index('"') + 1:-1]
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), body)


def arguments(src, start):
    """The arguments of a call whose opening parenthesis ends just before `start`, as token lists."""
    args, current, depth = [], [], 0
    for _, t in tokens(src, start):
        if t in "([{":
            depth += 1
        elif t in ")]}":
            if depth == 0:
                if current or args:
                    args.append(current)
                return args
            depth -= 1
        elif t == "," and depth == 0:
            args.append(current)
            current = []
            continue
        current.append(t)
    return args


def split_top(toks, sep):
    parts, current, depth = [], [], 0
    for t in toks:
        if t in "([{":
            depth += 1
        elif t in ")]}":
            depth -= 1
        if t == sep and depth == 0:
            parts.append(current)
            current = []
        else:
            current.append(t)
    parts.append(current)
    return parts


def spelled(toks):
    out = ""
    for t in toks:
        if out and (re.match(r"\w", t) or t.startswith('"')) and re.search(r"[\w\"]$", out):
            out += " "
        out += t
    return out


class Program:
    def __init__(self, root):
        self.root = root
        self.files = {}
        for folder in PROGRAM_FOLDERS:
            for dirpath, _, names in os.walk(os.path.join(root, folder)):
                for name in sorted(names):
                    if name.endswith((".cpp", ".h")):
                        path = os.path.join(dirpath, name)
                        with open(path, encoding="utf-8") as f:
                            self.files[os.path.relpath(path, root)] = f.read()
        # The sources with comments and texts blanked, where calls are looked for.
        self.code = {path: BLANKED.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), src)
                     for path, src in self.files.items()}
        self.problems = []
        self.seen_calls = set()

    # ---- the text of an expression ----------------------------------------------------------

    def messages(self, toks, where, depth=0):
        """The messages an expression may give: each a text with HOLE for what is filled in at run
        time. None when the expression holds none of the program's words."""
        if depth > 6:
            return None
        # cond ? a : b
        question = split_top(toks, "?")
        if len(question) == 2:
            branches = split_top(question[1], ":")
            if len(branches) == 2:
                found = []
                for b in branches:
                    got = self.messages(b, where, depth)
                    if got is None:
                        return None
                    found += got
                return found
        texts = [("", None)]
        any_words = False
        for operand in split_top(toks, "+"):
            got = self.operand(operand, where, depth)
            if got is None:
                texts = [(t + HOLE, site) for t, site in texts]
            else:
                any_words = True
                texts = [(t + g, site or gsite) for t, site in texts for g, gsite in got]
        return texts if any_words else None

    def operand(self, toks, where, depth):
        if toks and all(is_literal(t) for t in toks):
            return [(re.sub(r"%\d", HOLE, "".join(literal_text(t) for t in toks)), None)]
        head = "".join(toks[:3]) if toks[:3] == ["std", "::", "string"] else (toks[0] if toks else "")
        skip = 3 if head == "std::string" else 1
        if head in CONVERTERS and len(toks) > skip and toks[skip] == "(":
            inner, level = [], 0
            for t in toks[skip + 1:]:
                if t in "([{":
                    level += 1
                elif t in ")]}":
                    if level == 0:
                        break
                    level -= 1
                inner.append(t)
            return self.messages(inner, where, depth + 1)
        if len(toks) == 1 and re.match(r"[A-Za-z_]\w*$", toks[0]):
            return self.variable(toks[0], where, depth)
        call = spelled(toks)
        m = re.match(r"(?:\w+::)*(\w+)\(.*\)$", call, re.S)
        if m and toks[-1] == ")" and self.closes_at_end(toks):
            return self.returned(m.group(1), depth)
        # A sentence asked of an object (`store::Place(file).notRead(reason)`): what the method returns.
        level, last = 0, None
        for i, t in enumerate(toks):
            if t in "([{":
                level += 1
            elif t in ")]}":
                level -= 1
            elif t == "." and level == 0:
                last = i
        if last is not None and toks[-1] == ")" and self.closes_at_end(toks[last + 1:]):
            m = re.match(r"(\w+)\(.*\)$", spelled(toks[last + 1:]), re.S)
            if m:
                return self.returned(m.group(1), depth)
        return None

    @staticmethod
    def closes_at_end(toks):
        level = 0
        for i, t in enumerate(toks):
            if t in "([{":
                level += 1
            elif t in ")]}":
                level -= 1
                if level == 0 and i != len(toks) - 1:
                    return False
        return True

    def returned(self, function, depth):
        """The texts a function of the program returns; None when it is not one of its own."""
        for path, code in self.code.items():
            for m in re.finditer(r"^[A-Za-z][^\n;{}]*?\b%s\s*\([^;{]*?\)\s*(?:const\s*)?\{" % re.escape(function),
                                 code, re.M):
                level, end = 0, len(code)
                for i in range(m.end() - 1, len(code)):
                    if code[i] == "{":
                        level += 1
                    elif code[i] == "}":
                        level -= 1
                        if level == 0:
                            end = i
                            break
                found = []
                for r in re.finditer(r"\breturn\b", code[m.end():end]):
                    at = m.end() + r.end()
                    value = []
                    for _, t in tokens(self.files[path], at):
                        if t == ";":
                            break
                        value.append(t)
                    got = self.messages(value, (path, at), depth + 1)
                    if got is None:
                        return None
                    found += got
                return found or None
        return None

    def function_start(self, src, at):
        """Where the function enclosing position `at` begins (a definition starts at the line's
        first column)."""
        starts = [m.start() for m in re.finditer(r"^[A-Za-z][^\n;]*$", src[:at], re.M)
                  if not src[m.start():].startswith(("namespace", "public", "private", "protected",
                                                      "class", "struct", "enum", "using", "template"))]
        return starts[-1] if starts else 0

    def variable(self, name, where, depth):
        path, at = where
        src = self.files[path]
        begin = self.function_start(src, at)
        region = src[begin:at]
        # A variable set above, in the function: its value, or its values.
        sets = list(re.finditer(r"\b%s\s*(?:\[\s*\])?\s*=(?!=)" % re.escape(name), region))
        sets += list(re.finditer(r"\b%s\s*\{(?=\s*\")" % re.escape(name), region))
        if sets:
            found = []
            for m in sets:
                value = []
                for _, t in tokens(src, begin + m.end()):
                    if t == ";":
                        break
                    value.append(t)
                if value and value[-1] == "}" and src[begin + m.end() - 1] == "{":
                    value = value[:-1]
                if value in (["nullptr"], ["{", "}"], []):
                    continue  # no message yet
                got = self.messages(value, (path, begin + m.start()), depth + 1)
                if got is None:
                    return None
                found += got
            return found or None
        # A parameter of a lambda or of the function: the texts its callers hand it.
        for m in reversed(list(re.finditer(r"(\w+)\s*=\s*\[[^\]]*\]\s*\(([^()]*)\)", region))):
            index = self.parameter_index(m.group(2), name)
            if index is not None:
                return self.callers(m.group(1), index, path, depth)
        header = src[begin:src.find("{", begin)]
        m = re.search(r"([\w:]+)\s*\(([^()]*)\)[^()]*$", header, re.S)
        if m:
            index = self.parameter_index(m.group(2), name)
            if index is not None:
                return self.callers(m.group(1).split("::")[-1], index, None, depth)
        # A constant of the program.
        for other, text in self.files.items():
            m = re.search(r"\b%s\s*(?:\[\s*\])?\s*(?:=|\{)\s*(?=(?:u8)?\")" % re.escape(name), text)
            if m:
                value = []
                for _, t in tokens(text, m.end()):
                    if not is_literal(t):
                        break
                    value.append(t)
                return self.messages(value, (other, m.start()), depth + 1)
        return None

    @staticmethod
    def parameter_index(params, name):
        for i, p in enumerate(params.split(",")):
            p = p.strip()
            if DECLARED.match(p) and re.search(r"\b%s\s*(?:=.*)?$" % re.escape(name), p, re.S):
                return i
        return None

    def callers(self, function, index, only_in, depth):
        found = []
        for path, src in self.files.items():
            if only_in and path != only_in:
                continue
            for m in re.finditer(r"(?<![\w.])%s\s*\(" % re.escape(function), self.code[path]):
                args = arguments(src, m.end())
                if index >= len(args) or DECLARED.match(spelled(args[index])):
                    continue
                line = src.count("\n", 0, m.start()) + 1
                found += [(g, (p, l)) for g, p, l in self.message_of(args[index], path, m.start(), depth + 1)]
        return found

    # ---- every message ------------------------------------------------------------------------

    def message_of(self, arg, path, at, depth=0):
        """The messages of one argument handed to a message box, with where it stands."""
        line = self.files[path].count("\n", 0, at) + 1
        key = (path, "".join(arg))
        made = {(p, re.sub(r"\s", "", e)): (p, e) for p, e in MADE_BY}
        if key in made:
            self.seen_calls.add(made[key])
            return [(b.replace("…", HOLE), path, line) for b in MADE_BY[made[key]]]
        got = self.messages(arg, (path, at), depth)
        if got is None:
            self.problems.append("%s:%d: the check cannot tell what the message « %s » says: list it in MADE_BY"
                                 % (path, line, spelled(arg)))
            return []
        return [(g, *(site or (path, line))) for g, site in got]

    def all_messages(self):
        found = []
        for path, src in self.files.items():
            for m in re.finditer(r"(?<![\w.])(%s)\s*\(" % "|".join(MESSAGE_BOXES), self.code[path]):
                args = arguments(src, m.end())
                if not args or DECLARED.match(spelled(args[0])):
                    continue  # the message box itself, declared
                found += self.message_of(args[0], path, m.start())
        for key in sorted(set(MADE_BY) - self.seen_calls):
            self.problems.append("MADE_BY lists « %s » of %s, which no message box shows any more" % (key[1], key[0]))
        return found


def blanks(text):
    return " ".join(text.split())


def shown(message):
    """A message as the chapter would quote it: gaps as "…"."""
    return re.sub(r"…(\s*…)+", "…", blanks(message.replace(HOLE, " … ")))


def covers(quote, message):
    """Whether a quote of the chapter is the beginning of the message, or of one of its lines."""
    parts = [blanks(p) for p in quote.split("…")]
    lines = re.sub(r"[\r\n]+", "\n", message.replace(HOLE, " " + HOLE + " ")).split("\n")
    text = "\n".join(blanks(line) for line in lines)
    if not any(parts):
        return False
    for start in [0] + [m.end() for m in re.finditer("\n", text)]:
        at = start
        for i, part in enumerate(p for p in parts if p):
            found = text.find(part, at)
            if found < 0 or (i == 0 and parts[0] and found != start):
                break
            at = found + len(part)
        else:
            return True
    return False


QUOTE = re.compile(r"«\s*(.*?)\s*»", re.S)


def chapter_rows(path):
    """The rows of the chapter's tables: (line, quotes of the first column, what to do)."""
    rows = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        if not line.startswith("|") or re.match(r"^\|[-| :]+\|$", line):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if cells[0] == "message":
            continue
        rows.append((number, [blanks(q) for q in QUOTE.findall(re.sub(r"`[^`]*`", "", cells[0]))],
                     cells[-1] if len(cells) > 2 else ""))
    return rows


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = argv[1]
    chapter = os.path.join(root, "manual", "chapitres", "11-messages.md")
    program = Program(root)
    messages = program.all_messages()
    rows = chapter_rows(chapter)
    status = 0
    for problem in program.problems:
        print(problem)
        status = 1
    for number, _, todo in rows:
        if not todo:
            print("11-messages.md:%d: the row says nothing of what to do" % number)
            status = 1
    told = set()
    for message, path, line in messages:
        if message in told:
            continue
        told.add(message)
        if not any(covers(q, message) for _, quotes, _ in rows for q in quotes):
            print("%s:%d: chapter 11 has no row for the message « %s »" % (path, line, shown(message)))
            status = 1
    if len(told) < 20 or len(rows) < 20:
        print("only %d messages and %d rows found: the chapter or this check lost their way" % (len(told), len(rows)))
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
