#!/usr/bin/env python3
"""Writes the data folder of the journey of a calving typed again after its journal was refused: a
female in lactation as the program left her when the power went during the save of her calving,
right after the calf's record was written beyond the animal counter. The folder holds that record
(the calf "FR 3512340033 Pivoine" at slot 2, the counter still 1) and the save's journal at the data
root, as the program writes it, one byte of its counted piece changed (a byte of the dam's record
it keeps): the start refuses it.

Run from this folder: python3 make_refused_fixtures.py
Checked against the program: python3 make_refused_fixtures.py --check FOLDER, FOLDER being what the
program itself left in a copy of this herd (the calf's record and the journal taken out) when its
calving, typed through the windows as the journey types it but with 40 kg, on 10/03/2024 at 10:00,
was cut right after the calf's record (store::injectFault(store::Fault::Cut, 3, EIO) around the click
that saves it): its files, and the steps and sums of its journal once this nonce is put in, must be
this folder's byte for byte."""
import os
import sys
import zlib

from make_fixtures import animal, base, counted, event, record, write

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = "refused"
NONCE = "0c0ffee5eed1dea5"
JOURNAL = "Journal-%s.jnl" % NONCE
SECTOR = 4096
DAM = "FR 1000000001"
WORDS = ("le vêlage du 10/03/2024 de Belle (FR 1000000001) et son veau Pivoine (FR 3512340033), "
         "fenêtre « Entrée d'un animal (Naissance) », le 10/03/2024 à 10:00")


def herd(folder):
    """The female before her calving: in lactation since 10/01/2024, a heat since then, her reminders."""
    base(folder)
    write(folder, "Propos/Paramètres/Affichages.fic", b"0,10,0,0,0,0,0,0,0\r\n")
    write(folder, "Propos/Animaux/Boucles.fic", b"")
    counted(folder, "Identite/Identites.fic", "Identite/CourIdentites.fic", [
        animal(1, "FR", "1000000001", "Belle"),
    ])
    write(folder, "Identite/Etat.fic",
          record("EtatRecord", RecNo=1, ShownNationalNo=DAM, WorkNo=1, Name="Belle",
                 LactationState=1, LactationRank=3, LactationDate="10/01/2024"))
    write(folder, "Identite/Généa.fic",
          record("GenealogyRecord", RecNo=1, ShownNationalNo=DAM[:10], WorkNo=1, Name="Belle"))
    write(folder, "Identite/Sorties.fic",
          record("ExitRecord", RecNo=1, ShownNationalNo=DAM, WorkNo=1, Name="Belle", ExitDate="__/__/____",
                 ExitNotificationDate="__/__/____", PassportDate="__/__/____"))
    counted(folder, "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
        event(1, 1, DAM, 9, "10/01/2024", rank=3),
        event(2, 1, DAM, 1, "15/02/2024", check="07/03/2024", rank=3),
    ])
    counted(folder, "Production/Lacta.fic", "Production/CourLacta.fic", [
        record("LactationRecord", RecNo=1, ShownNationalNo=DAM, LactationNo=2,
               CalvingDate="10/05/2022", EndDate="01/03/2023", PlannedDryOffDate="11/03/2023"),
        record("LactationRecord", RecNo=2, ShownNationalNo=DAM, LactationNo=3,
               CalvingDate="10/01/2024", PlannedDryOffDate="10/11/2024"),
    ])
    counted(folder, "Agendas/Agenda.fic", "Agendas/CourAgenda.fic", [
        record("AgendaRecord", RecNo=1, Date="10/11/2024", Module="Repro", SourceRecNo=0,
               Subject="Tarissement", Animal=DAM),
        record("AgendaRecord", RecNo=2, Date="07/03/2024", Module="Repro", SourceRecNo=2, Subject="Chaleurs",
               Animal=DAM),
    ])


def calf():
    """The calf's record as the calving writes it: born on 10/03/2024, 40 kg, an easy calving."""
    return record("AnimalRecord", RecNo=2, CountryCode="FR", NationalNo="3512340033", WorkNo=33, Name="Pivoine",
                  EntryType="N Entrée Naissance", EntryDate="10/03/2024", EntryTime="__:__",
                  NotificationDate="10/03/2024", PassportDate="10/03/2024", BirthDate="10/03/2024",
                  BirthTime="__:__", BirthWeight="40", Sex="F", CalvingEase=1, PurchaseHeadCount="1",
                  Category="Génisses < 1 an", LotSince="__/__/____")


# ---- the journal, as the program writes it ----------------------------------------------------
# Its head "JOURNAL TELMARO 5 <nonce> <count> <sum>" alone in the first sector, its mark "MARQUE
# <nonce> <state> <sum>" alone in the second, then its piece "LOT <length> <sum> <line sum>" and the
# steps it keeps: each sum a CRC-32, those of the piece after the nonce's.

def crc(data, seed=0):
    return zlib.crc32(data, seed) & 0xFFFFFFFF


def sector(line):
    return line.ljust(SECTOR - 1, b" ") + b"\n"


def head(nonce, count):
    text = b"JOURNAL TELMARO 5 %s %08x" % (nonce.encode(), count)
    mark = b"MARQUE %s %08x" % (nonce.encode(), 0)
    return sector(b"%s %08x\n" % (text, crc(text))) + sector(b"%s %08x\n" % (mark, crc(mark)))


def text(data):
    return b"%d\n%s" % (len(data), data)


def encode_step(step):
    kind, path = step[0], step[1].encode("utf-8")
    if kind == "L":
        return b"L %d %d\n" % (step[2], step[3]) + text(path)
    if kind == "B":
        return b"B %d\n" % step[2] + text(path) + text(step[3])
    if kind == "W":
        return b"W %d\n" % step[2] + text(path) + text(step[3])
    if kind == "N":
        return b"N\n" + text(b"") + text(step[2])
    raise ValueError(kind)


def journal(steps, nonce):
    """A journal of `steps` in one piece, counted."""
    body = b"".join(encode_step(s) for s in steps) + b"FIN\n"
    seed = crc(nonce.encode())
    line = b"LOT %d %08x" % (len(body), crc(body, seed))
    return head(nonce, 1) + b"%s %08x\n" % (line, crc(line, seed)) + body


def calving_steps(folder):
    """What the calving keeps before its first write, in its order: the length and the bytes of each
    file it writes records to (only the length of one not there yet), and its counters whole."""
    def path(relative):
        return os.path.join(HERE, folder, *relative.split("/"))

    def records(relative):
        if not os.path.exists(path(relative)):
            return [("L", relative, 0, 0)]
        with open(path(relative), "rb") as f:
            data = f.read()
        return [("L", relative, 1, len(data)), ("B", relative, 0, data)]

    def whole(relative):
        if not os.path.exists(path(relative)):
            return [("W", relative, 0, b"")]
        with open(path(relative), "rb") as f:
            return [("W", relative, 1, f.read())]

    steps = [("N", "", WORDS.encode("utf-8"))]
    for relative in ("Identite/Identites.fic", "Identite/Etat.fic", "Identite/Généa.fic", "Identite/Sorties.fic",
                     "Identite/AnimLots.fic", "Production/Viande.fic"):
        steps += records(relative)
    for relative in ("Identite/CourAnimLots.fic", "Production/CourViande.fic", "Identite/CourIdentites.fic",
                     "Identite/CourAnimal.fic"):
        steps += whole(relative)
    for relative in ("Agendas/Agenda.fic", "Sanitaire/Repro.fic", "Production/Lacta.fic",
                     "Propos/Animaux/PropReproFem.fic"):
        steps += records(relative)
    for relative in ("Sanitaire/CourRepro.fic", "Production/CourLacta.fic", "Agendas/CourAgenda.fic",
                     "Propos/Animaux/PropAnimReproFem.fic", "Propos/Animaux/Boucles.fic"):
        steps += whole(relative)
    return steps


def damaged(data):
    """`data` with one byte of the dam's record it keeps changed ("Belle" read "Bemle")."""
    kept = data.index(b"\x01\x00FR1000000001", 2 * SECTOR)
    at = data.index(b"Belle", kept) + 2
    return data[:at] + bytes([data[at] ^ 0x01]) + data[at + 1:]


def refused():
    herd(FOLDER)
    whole_journal = journal(calving_steps(FOLDER), NONCE)
    with open(os.path.join(HERE, FOLDER, "Identite", "Identites.fic"), "ab") as f:
        f.write(calf())
    write(FOLDER, JOURNAL, damaged(whole_journal))
    return whole_journal


# ---- the check against what the program left -----------------------------------------------------

def decode(data):
    """The nonce and the steps of a journal of one piece (this form)."""
    nonce = data[:data.index(b"\n")].split()[3].decode()
    rest = data[2 * SECTOR:]
    body = rest[rest.index(b"\n") + 1:]
    assert body.endswith(b"FIN\n")
    body = body[:-4]
    steps = []

    def line():
        nonlocal body
        first, _, body = body.partition(b"\n")
        return first

    def counted_text():
        nonlocal body
        n = int(line())
        out, body = body[:n], body[n:]
        return out

    while body:
        tag = line().split()
        relative = counted_text().decode("utf-8")
        numbers = [int(n) for n in tag[1:]]
        kind = tag[0].decode()
        steps.append((kind, relative, *numbers) + (() if kind == "L" else (counted_text(),)))
    return nonce, steps


def check(left, whole_journal):
    def files(top):
        """Every file under `top` by its path, the journal and the folder's lock aside."""
        out = {}
        for root, _, names in os.walk(top):
            for name in names:
                if not name.startswith("Journal-") and name != ".telmaro.lock":
                    with open(os.path.join(root, name), "rb") as f:
                        out[os.path.relpath(os.path.join(root, name), top)] = f.read()
        return out

    mine, theirs = files(os.path.join(HERE, FOLDER)), files(left)
    ok = mine == theirs
    for relative in sorted(set(mine) | set(theirs)):
        if mine.get(relative) != theirs.get(relative):
            print("differs:", relative)
    journals = [n for n in os.listdir(left) if n.startswith("Journal-")]
    with open(os.path.join(left, journals[0]), "rb") as f:
        real = f.read()
    nonce, steps = decode(real)
    if journal(steps, nonce) != real:
        print("the journal is not written as the program writes it")
        ok = False
    if journal(steps, NONCE) != whole_journal:
        print("the journal keeps other steps than the program's")
        ok = False
    print("same as the program's" if ok else "not the program's")
    return ok


if __name__ == "__main__":
    kept = refused()
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        sys.exit(0 if check(sys.argv[2], kept) else 1)
