#!/usr/bin/env python3
"""Writes the data folders the register and planner journeys copy: a herd of 120 animals, a
small herd whose acts the deletion marks, and a herd for the exit of the program.
Run from this folder: python3 make_fixtures.py"""
import datetime
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))

from fixture_scripts import record, write_file  # noqa: E402


def animal(n, number, name, sex, category="Génisses", birth="01/01/2023", herd=0, dest=0,
           notified=1, exit_marker=" ", entry_type="N  Entrée Naissance", lot="", **fields):
    """An animal record; `fields` gives other fields or replaces these."""
    values = dict(RecNo=n, CountryCode="FR", NationalNo=number, WorkNo=n, Name=name,
                  Breed="66 Prim'Holstein", Destination=dest, HerdType=herd, EntryType=entry_type,
                  ExitMarker=exit_marker, EntryDate=birth, NotificationDate="__/__/____",
                  PassportDate="__/__/____", BirthDate=birth, Sex=sex, Category=category, Lot=lot)
    values["IdentNotifEntrée"] = notified
    values.update(fields)
    return record("AnimalRecord", **values)


def exit_record(n, number, name, date="__/__/____", notified=0):
    return record("ExitRecord", RecNo=n, ShownNationalNo="FR " + number, WorkNo=n, Name=name,
                  ExitDate=date, ExitNotified=notified, ExitNotificationDate="__/__/____",
                  PassportDate="__/__/____")


def genea(n, number, name):
    return record("GenealogyRecord", RecNo=n, ShownNationalNo=("FR " + number)[:10], WorkNo=n, Name=name)


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


def herd(folder, animals):
    """animals: list of (number, name, animal bytes, exit bytes)"""
    write(folder, "Init.fic", b"1\r\n")
    write(folder, "ExplAdmin.fic",
          '"GAEC des Prés","035123456","Martin","Le Bourg","35000","Rennes",,,,,,"FR35123456",,,,,,,\r\n'
          .encode("cp1252"))
    write(folder, "Propos/Paramètres/Affichages.fic", b"1,10,1,1,68,1,0,0,8\r\n")
    write(folder, "Identite/Identites.fic", b"".join(a for _, _, a, _ in animals))
    write(folder, "Identite/Sorties.fic", b"".join(e for _, _, _, e in animals))
    write(folder, "Identite/Généa.fic",
          b"".join(genea(i + 1, num, name) for i, (num, name, _, _) in enumerate(animals)))
    write(folder, "Identite/CourIdentites.fic", b"%d\r\n" % len(animals))


def herd120():
    animals = []
    for n in range(1, 121):
        number = "%010d" % n
        name = "Vache %03d" % n
        # 1 to 50 are females; animal 50 is kept for fattening.
        a = animal(n, number, name, "F" if n <= 50 else "M", dest=1 if n == 50 else 0)
        animals.append((number, name, a, exit_record(n, number, name)))
    herd("herd120", animals)


def acts():
    # Animals 1 and 2 share their national number; animal 3 has its own.
    herd_rows = [(1, "1000000001", "Rosette"), (2, "1000000001", "Jumelle"), (3, "1000000003", "Pivoine")]
    animals = [(num, name, animal(n, num, name, "F"), exit_record(n, num, name)) for n, num, name in herd_rows]
    herd("acts", animals)
    lot = [(1, "FR 1000000001"), (2, "FR 1000000003")]
    write("acts", "Identite/AnimLots.fic", b"".join(
        record("AnimalLotRecord", RecNo=n, ShownNationalNo=shown, Lot="0001 Lot 1", Kind="E",
               Date="01/01/2023") for n, shown in lot))
    write("acts", "Identite/CourAnimLots.fic", b"2\r\n")
    medic = [(1, 1, "FR 1000000001"), (2, 2, "FR 1000000001"), (3, 3, "FR 1000000003")]
    write("acts", "Sanitaire/Medic.fic", b"".join(
        record("MedicRecord", RecNo=n, AnimalKey=key, ShownNationalNo=shown) for n, key, shown in medic))
    write("acts", "Sanitaire/CourMedic.fic", b"3\r\n")
    write("acts", "Production/Viande.fic", b"".join(
        record("WeighingRecord", RecNo=n, ShownNationalNo=shown) for n, shown in lot))
    write("acts", "Production/CourViande.fic", b"2\r\n")


def leaving():
    today = datetime.date(2024, 3, 15)
    year_ago = (today - datetime.timedelta(days=365)).strftime("%d/%m/%Y")
    later = (today + datetime.timedelta(days=400)).strftime("%d/%m/%Y")
    herd_rows = [
        # a heifer aged 365 days, notified
        ("0000000001", "Aurore", dict(category="Génisses < 1 an", birth=year_ago)),
        # born after the reference date: no age yet
        ("0000000002", "Future", dict(category="Génisses < 1 an", birth=later)),
        # not notified, present: 1
        ("0000000003", "Bleuet", dict(notified=0)),
        # not notified, gone and its exit not notified: 2
        ("0000000004", "Capucine", dict(notified=0, exit_marker="B")),
        # notified, gone, its exit not notified: 1
        ("0000000005", "Dahlia", dict(notified=1, exit_marker="B")),
    ]
    animals = []
    for n, (num, name, kw) in enumerate(herd_rows, start=1):
        gone = kw.get("exit_marker", " ") != " "
        animals.append((num, name, animal(n, num, name, "F", **kw),
                        exit_record(n, num, name, "10/03/2024" if gone else "__/__/____")))
    herd("leaving", animals)


if __name__ == "__main__":
    herd120()
    acts()
    leaving()
