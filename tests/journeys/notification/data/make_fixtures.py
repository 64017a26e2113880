#!/usr/bin/env python3
"""Writes the data folders the notification and career dossier journeys copy.
Run from this folder: python3 make_fixtures.py"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "register2", "data"))
from make_fixtures import ANIMAL, EXIT, GENEA, record  # noqa: E402


def write(folder, relative, data):
    path = os.path.join(HERE, folder, *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def slot(length, fields):
    """A record of `length` bytes: blanks, with (offset, value) fields; an int is 16-bit."""
    out = bytearray(b" " * length)
    for offset, value in fields:
        if isinstance(value, int):
            out[offset:offset + 2] = struct.pack("<h", value)
        else:
            out[offset:offset + len(value.encode("cp1252"))] = value.encode("cp1252")
    return bytes(out)


def text(value, width):
    return value.ljust(width)[:width]


def animal(n, number, name="", sex="F", birth="01/01/2023", entry_type="N  Entrée Naissance",
           entry_date=None, notified=0, exit_marker=" ", **kw):
    values = dict(RecNo=n, CountryCode="FR", NationalNo=number, WorkNo=n, Name=name,
                  Breed="66 Prim'Holstein", EntryType=entry_type, ExitMarker=exit_marker,
                  EntryDate=entry_date or birth, IdentNotif=notified,
                  NotificationDate="__/__/____", PassportDate="__/__/____", BirthDate=birth,
                  Sex=sex, Category="Génisses")
    values.update(kw)
    return record(ANIMAL, 1278, 1288, **values)


def exit_record(n, number, exit_type="", date="__/__/____", destination="", notified=0):
    return record(EXIT, 657, 657, RecNo=n, Shown="FR " + number, WorkNo=n, ExitType=exit_type,
                  Destination=destination, ExitDate=date, Notified=notified,
                  NotifDate="__/__/____", PassportDate="__/__/____")


def genea(n, number, dam=("", "", ""), sire=("", "", ""), rank=0, registered=0):
    base = bytearray(record(GENEA, 1790, 1794, RecNo=n, Shown=("FR " + number)[:10], WorkNo=n,
                            DamRank=rank, R1=registered))
    for offset, (breed, no, name) in ((56, dam), (160, sire)):
        block = text(breed, 40).encode("cp1252") + b"\0\0" + text(no, 20).encode("cp1252") + \
            text(name, 40).encode("cp1252")
        base[offset:offset + 102] = block
    return bytes(base)


def herd(folder, animals, counters=None):
    """animals: list of (animal bytes, exit bytes, genealogy bytes)"""
    write(folder, "Init.fic", b"1\r\n")
    write(folder, "ExplAdmin.fic",
          '"GAEC des Prés","035123456","Martin","Le Bourg","35000","Rennes",,,,,,"FR35123456",,,,,,,\r\n'
          .encode("cp1252"))
    write(folder, "Propos/Paramètres/Affichages.fic", b"1,10,1,1,68,1,0,0,8\r\n")
    write(folder, "Identite/Identites.fic", b"".join(a for a, _, _ in animals))
    write(folder, "Identite/Sorties.fic", b"".join(e for _, e, _ in animals))
    write(folder, "Identite/Généa.fic", b"".join(g for _, _, g in animals))
    write(folder, "Identite/CourIdentites.fic", b"%d\r\n" % len(animals))
    for name, count in (counters or {}).items():
        write(folder, name, b"%d\r\n" % count)


def repro(n, key, shown, kind, label, date, rank=0, bull=("", "", ""), practitioner="",
          observation="", medic=0, ordo=0):
    return slot(652, [(0, n), (2, key), (4, text(shown, 20)), (126, kind), (128, text(label, 40)),
                      (168, rank), (170, text(date, 10)), (200, text(bull[0], 20)),
                      (220, text(bull[1], 40)), (260, text(bull[2], 40)),
                      (300, text(practitioner, 40)), (340, text(observation, 200)), (544, medic),
                      (546, ordo)])


def lists():
    dam = ("66 Prim'Holstein", "FR 1000000009", "Marguerite")
    sire = ("56 Montbéliarde", "FR 2000000001", "Urbain")
    animals = [
        # 1: a calf born on 02/03/2024, twins, helped, 105 kg
        (animal(1, "1000000001", "Calinette-Rose", sex="MF", birth="02/03/2024", CalvingEase=2,
                BirthWeight="105"),
         exit_record(1, "1000000001"), genea(1, "1000000001", dam, sire, rank=3)),
        # 2: bought on 05/03/2024, not notified
        (animal(2, "3000000002", "Achetée", birth="10/10/2022", entry_type="A  Entrée Achat",
                entry_date="05/03/2024", PurchaseOrigin="  FR35111111 Marché de Rennes",
                BirthOrigin=" Ferme des Landes "),
         exit_record(2, "3000000002"), genea(2, "3000000002", dam, sire)),
        # 3, 4, 5: notified, gone to the butcher, sold, dead: their exits wait
        (animal(3, "1000000003", "Bouchère", notified=1, exit_marker="B"),
         exit_record(3, "1000000003", "B  Sortie Boucherie", "08/03/2024", "Abattoir de Vitré"),
         genea(3, "1000000003")),
        (animal(4, "1000000004", "Vendue", notified=1, exit_marker="E"),
         exit_record(4, "1000000004", "E  Sortie Elevage ou Vente", "09/03/2024", "GAEC du Val"),
         genea(4, "1000000004")),
        (animal(5, "1000000005", "Morte", notified=1, exit_marker="M"),
         exit_record(5, "1000000005", "M  Sortie Mort", "10/03/2024", "Equarrissage"),
         genea(5, "1000000005")),
        # 6: an exit whose cause is none of the form's
        (animal(6, "1000000006", "Partie", notified=1, exit_marker="Z"),
         exit_record(6, "1000000006", "Z  Sortie autre", "11/03/2024", "Voisin"),
         genea(6, "1000000006")),
        # 7: deleted, never listed
        (animal(7, "@@@", "", notified=0), exit_record(7, "@@@", "B  Sortie Boucherie", "11/03/2024"),
         genea(7, "@@@")),
        # 8: notified and present
        (animal(8, "1000000008", "Présente", notified=1), exit_record(8, "1000000008"),
         genea(8, "1000000008")),
        # 9: the dam of the calf, notified
        (animal(9, "1000000009", "Marguerite", notified=1, birth="01/03/2019"),
         exit_record(9, "1000000009"), genea(9, "1000000009")),
        # 10: bought and sold before any document: its entry line, then its exit line
        (animal(10, "1000000010", "Passante", birth="01/01/2023", entry_type="G  Entrée Négoce",
                entry_date="01/03/2024", exit_marker="T", PurchaseOrigin="Négociant Durand"),
         exit_record(10, "1000000010", "T  Sortie Négoce", "12/03/2024", "Négociant Martin"),
         genea(10, "1000000010")),
    ]
    herd("lists", animals, {"Sanitaire/CourRepro.fic": 4})
    write("lists", "Sanitaire/Repro.fic", b"".join([
        repro(1, 9, "FR 1000000009", 4, "Transplantation", "10/05/2023"),
        repro(2, 9, "FR 1000000009", 6, "Gestation", "10/07/2023"),
        repro(3, 9, "FR 1000000009", 9, "Vêlage", "02/03/2024", rank=3),
        repro(4, 9, "FR 1000000009", 1, "Chaleurs", "12/03/2024"),
    ]))


def twelve():
    animals = []
    for n in range(1, 13):
        number = "%010d" % (4000000000 + n)
        animals.append((animal(n, number, "Veau %02d" % n, birth="01/03/2024"),
                        exit_record(n, number), genea(n, number)))
    herd("twelve", animals)


def dossier():
    dam = ("66 Prim'Holstein", "FR 1000000009", "Marguerite")
    sire = ("56 Montbéliarde", "FR 2000000001", "Urbain")
    animals = [
        (animal(1, "1000000001", "Rosette", birth="01/03/2020", notified=1,
                Category="Vaches laitières", Lot="Lot 1", Location1="Stabulation",
                BirthWeight="42", BirthAttendant="Eleveur"),
         exit_record(1, "1000000001"), genea(1, "1000000001", dam, sire, rank=2, registered=1)),
        (animal(2, "1000000002", "Bouchère", birth="01/06/2021", notified=1, HerdType=1,
                Destination=1, exit_marker="B", Category="Bovins viande > 2 ans"),
         exit_record(2, "1000000002", "B  Sortie Boucherie", "08/03/2024", "Abattoir de Vitré"),
         genea(2, "1000000002")),
        (animal(3, "1000000003", "Pivoine", birth="01/01/2024", notified=1),
         exit_record(3, "1000000003"), genea(3, "1000000003")),
    ]
    herd("dossier", animals, {"Sanitaire/CourRepro.fic": 3, "Sanitaire/CourMedic.fic": 2,
                              "Production/CourLacta.fic": 1, "Production/CourPerf.fic": 1,
                              "Production/CourViande.fic": 0})
    write("dossier", "Sanitaire/Repro.fic", b"".join([
        repro(1, 1, "FR 1000000001", 2, "Insémination", "10/05/2023",
              bull=("FR 2000000001", "Urbain", "56 Montbéliarde"), practitioner="Coopérative"),
        repro(2, 1, "FR 1000000001", 9, "Vêlage", "15/02/2024", rank=3, observation="Vêlage facile"),
        repro(3, 2, "FR 1000000002", 1, "Chaleurs", "01/03/2024"),
    ]))
    write("dossier", "Sanitaire/Medic.fic", b"".join([
        slot(788, [(0, 1), (2, 1), (4, text("FR 1000000001", 20)), (106, text("20/02/2024", 10)),
                   (118, text("Dr Vétérinaire", 40)), (158, text("Mammite", 40)),
                   (198, text("12", 20)), (228, text("", 200)), (428, text("Quartier arrière", 200))]),
        # the same number under another animal number: not this animal's
        slot(788, [(0, 2), (2, 3), (4, text("FR 1000000001", 20)), (106, text("21/02/2024", 10)),
                   (158, text("Boiterie", 40))]),
    ]))
    write("dossier", "Production/Lacta.fic", slot(86, [
        (0, 1), (2, text("FR 1000000001", 20)), (22, 3), (24, 0), (26, text("10/03/2024", 10)),
        (36, text("15/02/2024", 10)), (46, text("", 10)), (66, text("1234.5", 10))]))
    write("dossier", "Production/Performances.fic", slot(380, [
        (0, 1), (2, text("FR 1000000001", 20)), (22, 1), (24, text("01/02/2024", 10)),
        (34, text("Bonne laitière", 40)), (74, 2), (76, text("Contrôle officiel", 200))]))


if __name__ == "__main__":
    lists()
    twelve()
    dossier()
