#!/usr/bin/env python3
"""Writes the data folder the health entry journeys copy: two cows, their states, the health
lists, one medicine of the catalogue and the counters of a farm that already recorded some
interventions (10 saved prescription lines, 20 interventions, 30 agenda records).
Run from this folder: python3 make_entry_fixtures.py"""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))

from fixture_scripts import ANIMAL  # noqa: E402

ETAT = [("RecNo", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 40), ("Destination", "i"),
        ("HerdType", "i"), ("State", "i"), ("Rank", "i"), ("Date", 10), ("Subject", 40),
        ("HealthDate", 10), ("Withdrawal", 10), ("R1", "i"), ("R2", "i"), ("R3", 10), ("R4", 10),
        ("R5", 40), ("R6", 40)]
MEDICINE = [("RecNo", "i"), ("Name", 40), ("Substance", 40), ("Mode", 40), ("Packaging", 40),
            ("Qty", 10), ("Unit", 10), ("Per", 20), ("Times", 10), ("Frequency", "i"),
            ("Days", 10), ("Milk", 10), ("Meat", 10), ("Milkings", 10), ("Use", "i"),
            ("Indication", 40), ("Observations", 200), ("Supplier", 40), ("Invoice", 20),
            ("Purchase", 10), ("UnitCost", 10), ("Total", 10), ("Expiry", 10), ("R1", 40),
            ("R2", 40), ("R3", 10), ("R4", 10)]
ITEM = [("Label", 40), ("Code", 4), ("Number", "i"), ("Label2", 40), ("Number2", "i")]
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


def write(folder, relative, data):
    path = os.path.join(HERE, folder, *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def items(*labels):
    return b"".join(record(ITEM, 88, Label=l, Number=i + 1) for i, l in enumerate(labels))


def entry(folder):
    shutil.rmtree(os.path.join(HERE, folder), ignore_errors=True)
    write(folder, "Init.fic", b"1\r\n")
    cows = [(1, "FR", "1234567890", "Belle", "0001 Laitières"), (2, "FR", "5555555555", "Cerise", "0001 Laitières")]
    write(folder, "Identite/Identites.fic", b"".join(
        record(ANIMAL, 1278, 1288, RecNo=n, CountryCode=c, NationalNo=no, WorkNo=n, Name=name,
               Breed="66 Prim'Holstein", ExitMarker=" ", EntryDate="01/01/2020",
               NotificationDate=UNSET, PassportDate=UNSET, BirthDate="01/01/2020", Sex="F",
               Category="Vaches laitières", Lot=lot) for n, c, no, name, lot in cows))
    write(folder, "Identite/CourIdentites.fic", b"2\r\n")
    write(folder, "Identite/Etat.fic", b"".join(
        record(ETAT, 246, RecNo=n, Shown=c + " " + no, WorkNo=n, Name=name, Date=UNSET)
        for n, c, no, name, _ in cows))
    write(folder, "Sanitaire/CourOrdo.fic", b"10\r\n")
    write(folder, "Sanitaire/CourMedic.fic", b"20\r\n")
    write(folder, "Sanitaire/CourProvOrdo.fic", b"0\r\n")
    write(folder, "Agendas/CourAgenda.fic", b"30\r\n")
    write(folder, "Propos/Sanitaire/ModeAdministration.fic", items("Injectable", "Orale"))
    write(folder, "Propos/Sanitaire/Conditionnement.fic", items("Flacon 100 ml", "Seringue"))
    write(folder, "Propos/Sanitaire/Unités.fic", items("ml", "g"))
    write(folder, "Propos/Sanitaire/UnitésPar.fic", items("animal", "100 kg"))
    write(folder, "Propos/Sanitaire/Affections.fic", items("Boiterie", "Mammite", "Vêlage avec intervention"))
    write(folder, "Propos/Sanitaire/Prophylaxie.fic", items("Vaccin FCO"))
    write(folder, "Propos/Sanitaire/PropMedic.fic", record(
        MEDICINE, 696, RecNo=1, Name="Oxytétracycline", Substance="Tétracycline", Mode="Injectable",
        Packaging="Flacon 100 ml", Qty="5", Unit="ml", Per="100 kg", Times="2", Frequency=1,
        Days="4", Milk="3", Meat="14", Milkings="6", Use=1, Indication="Boiterie",
        Purchase=UNSET, Expiry=UNSET))
    write(folder, "Propos/Sanitaire/PropSanitMedic.fic", b"1\r\n")


if __name__ == "__main__":
    entry("entry")
