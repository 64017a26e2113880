#!/usr/bin/env python3
"""Writes the data folders the reproduction register journeys copy: a small herd with its
events of several years, and a female whose calving is deleted.
Run from this folder: python3 make_fixtures.py"""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))

from fixture_scripts import ANIMAL  # noqa: E402

REPRO = [("RecNo", "i"), ("AnimalKey", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 20),
         ("Lot", 40), ("Category", 40), ("Kind", "i"), ("Label", 40), ("Rank", "i"),
         ("Event", 10), ("Check", 10), ("Due", 10), ("BullNo", 20), ("BullName", 40),
         ("BullBreed", 40), ("Practitioner", 40), ("Observation", 200), ("CalfNo", "i"),
         ("Ease", "i"), ("Medic", "i"), ("Ordo", "i"), ("R3", "i"), ("R4", "i"), ("R5", 10),
         ("R6", 10), ("R7", 40), ("R8", 40)]
ETAT = [("RecNo", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 40), ("Destination", "i"),
        ("HerdType", "i"), ("State", "i"), ("Rank", "i"), ("Date", 10), ("Subject", 40),
        ("HealthDate", 10), ("Withdrawal", 10), ("R1", "i"), ("R2", "i"), ("R3", 10), ("R4", 10),
        ("R5", 40), ("R6", 40)]
LACTA = [("RecNo", "i"), ("Shown", 20), ("No", "i"), ("LastNo", "i"), ("LastDate", 10),
         ("Calving", 10), ("End", 10), ("Planned", 10), ("Total", 10), ("R1", 10)]
AGENDA = [("RecNo", "i"), ("Date", 10), ("Module", 20), ("Source", "i"), ("Subject", 40),
          ("Animal", 40), ("Lot", 40), ("Note", 120)]
KINDS = ["", "Chaleurs", "Insémination", "Saillie", "Transplantation", "Retour", "Gestation",
         "Avortement", "Tarissement", "Vêlage", "Autre Repro"]
UNSET = "__/__/____"


def record(layout, length, slot=None, **values):
    out = b""
    for name, kind in layout:
        v = values.get(name)
        if kind == "i":
            out += struct.pack("<h", v or 0)
        else:
            text = (v or "").encode("cp1252")[:kind]
            out += text + b" " * (kind - len(text))
    assert len(out) == length, (len(out), length)
    return out + b"\0" * ((slot or length) - length)


def animal(n, country, number, name, sex="F", birth="01/01/2020", herd=0, exit_marker=" ",
           category="Vaches", lot="Lot A"):
    return record(ANIMAL, 1278, 1288, RecNo=n, CountryCode=country, NationalNo=number, WorkNo=n,
                  Name=name, Breed="66 Prim'Holstein", HerdType=herd, ExitMarker=exit_marker,
                  EntryDate=birth, NotificationDate=UNSET, PassportDate=UNSET, BirthDate=birth,
                  Sex=sex, Category=category, Lot=lot)


def event(n, a, shown, kind, date, check=UNSET, due=UNSET, rank=0, medic=0, observation=""):
    return record(REPRO, 652, RecNo=n, AnimalKey=a, Shown=shown, WorkNo=a, Name="x", Lot="Lot A",
                  Category="Vaches", Kind=kind, Label=KINDS[kind], Rank=rank, Event=date,
                  Check=check, Due=due, Medic=medic, Observation=observation)


def deleted_event():
    return b"\0" * 4 + b"@@@" + b" " * 17 + b"\0" * 628


def write(folder, relative, data):
    path = os.path.join(HERE, folder, *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def base(folder):
    shutil.rmtree(os.path.join(HERE, folder), ignore_errors=True)
    write(folder, "Init.fic", b"1\r\n")
    write(folder, "Propos/Paramètres/ReproParamètres.fic", b",".join([b"1"] * 18) + b"\r\n")
    write(folder, "Agendas/CourAgenda.fic", b"0\r\n")
    write(folder, "Production/CourLacta.fic", b"0\r\n")


def counted(folder, path, counter, records):
    write(folder, path, b"".join(records))
    write(folder, counter, b"%d\r\n" % len(records))


# A herd of four females and a bull with events over three years.
base("herd")
counted("herd", "Identite/Identites.fic", "Identite/CourIdentites.fic", [
    animal(1, "FR", "1000000001", "Belle", birth="01/01/2020"),
    animal(2, "BE", "2000000002", "Alma", birth="15/09/2023", category="Génisses"),
    animal(3, "FR", "3000000003", "Taureau", sex="M"),
    animal(4, "FR", "4000000004", "Partie", exit_marker="V"),
    animal(5, "FR", "5000000005", "Allaitante", herd=1),
])
counted("herd", "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
    event(1, 1, "FR 1000000001", 9, "10/05/2022", rank=2),
    event(2, 1, "FR 1000000001", 2, "01/02/2023", check="22/02/2023", due="10/11/2023"),
    event(3, 1, "FR 1000000001", 6, "01/04/2023", due="10/11/2023"),
    event(4, 5, "FR 5000000005", 1, "10/02/2024", check="01/03/2024", medic=3),
    event(5, 1, "FR 1000000001", 8, "20/01/2024", observation="Tarie"),
    event(6, 2, "BE 2000000002", 10, "20/02/2024"),
    event(7, 3, "FR 3000000003", 1, "20/02/2024", check="10/03/2024"),
    deleted_event(),
    event(9, 1, "FR 1000000001", 10, "01/01/2021", rank=2, observation="Saisie tardive"),
    event(10, 4, "FR 4000000004", 1, "21/02/2024", check="13/03/2024"),
])

# A female in lactation whose calving is deleted: her heat stays, with its reminder.
base("calving")
counted("calving", "Identite/Identites.fic", "Identite/CourIdentites.fic", [
    animal(1, "FR", "1000000001", "Belle"),
])
write("calving", "Identite/Etat.fic",
      record(ETAT, 246, RecNo=1, Shown="FR 1000000001", WorkNo=1, Name="Belle", State=1, Rank=3,
             Date="10/01/2024"))
counted("calving", "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
    event(1, 1, "FR 1000000001", 9, "10/01/2024", rank=3),
    event(2, 1, "FR 1000000001", 1, "15/02/2024", check="07/03/2024", rank=3),
])
counted("calving", "Production/Lacta.fic", "Production/CourLacta.fic", [
    record(LACTA, 86, RecNo=1, Shown="FR 1000000001", No=2, Calving="10/05/2022",
           End="01/03/2023", Planned="11/03/2023"),
    record(LACTA, 86, RecNo=2, Shown="FR 1000000001", No=3, Calving="10/01/2024",
           Planned="10/11/2024"),
])
counted("calving", "Agendas/Agenda.fic", "Agendas/CourAgenda.fic", [
    record(AGENDA, 274, RecNo=1, Date="10/11/2024", Module="Repro", Source=0,
           Subject="Tarissement", Animal="FR 1000000001"),
    record(AGENDA, 274, RecNo=2, Date="07/03/2024", Module="Repro", Source=2, Subject="Chaleurs",
           Animal="FR 1000000001"),
    record(AGENDA, 274, RecNo=3, Date="10/11/2024", Module="Repro", Source=0,
           Subject="Tarissement", Animal="FR 9999999999"),
])

# Fifty events of one female, for a printed register of two pages.
base("fifty")
write("fifty", "ExplAdmin.fic",
      '"GAEC des Prés","035123456","Martin","Le Bourg","35000","Rennes",,,,,,"FR35123456",,,,,,,\r\n'
      .encode("cp1252"))
counted("fifty", "Identite/Identites.fic", "Identite/CourIdentites.fic", [
    animal(1, "FR", "1000000001", "Belle"),
])
counted("fifty", "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
    event(n, 1, "FR 1000000001", 10, "%02d/02/2024" % (1 + n % 28),
          observation="Une observation de trente car") for n in range(1, 51)
])

# A dried-off female: her drying-off is deleted first, then the calving that opened her lactation.
base("dried")
counted("dried", "Identite/Identites.fic", "Identite/CourIdentites.fic", [
    animal(1, "FR", "1000000001", "Belle"),
])
write("dried", "Identite/Etat.fic",
      record(ETAT, 246, RecNo=1, Shown="FR 1000000001", WorkNo=1, Name="Belle", State=-1, Rank=2))
counted("dried", "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
    event(1, 1, "FR 1000000001", 9, "10/05/2023", rank=2),
    event(2, 1, "FR 1000000001", 8, "01/02/2024", rank=2),
])
counted("dried", "Production/Lacta.fic", "Production/CourLacta.fic", [
    record(LACTA, 86, RecNo=1, Shown="FR 1000000001", No=2, LastNo=3, LastDate="10/01/2024",
           Calving="10/05/2023", End="01/02/2024", Planned="10/03/2024", Total="5200"),
])
