#!/usr/bin/env python3
"""Writes the data folder the meat journeys copy: four animals and their weighings.
Run from this folder: python3 make_fixtures.py"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "register2", "data"))
from make_fixtures import ANIMAL, animal, record  # noqa: E402

WEIGHING = [("RecNo", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 20), ("Category", 40),
            ("Lot", 40), ("Aptitude", 40), ("Level", "i"), ("R1", 200), ("R2", 20),
            ("WeighingDate", 10), ("AgeDays", "i"), ("BirthWeight", 10), ("TotalWeight", 10),
            ("GroupSize", "i"), ("Weight", 10), ("DailyGain", 10), ("DailyGainDeviation", 10),
            ("GainSinceBirth", 10), ("WeightDeviation", 10), ("Observation", 200),
            ("TargetDailyGain", 10), ("TargetDate", 10), ("WeightAtTargetDate", 10),
            ("TargetWeight", 10), ("TargetWeightDate", 10), ("R3", "i"), ("R4", "i"), ("R5", 10),
            ("R6", 10), ("R7", 40), ("R8", 40)]


def weighing(n, shown, work, name, date, age, weight, birth="40", gmq="", lot=""):
    return record(WEIGHING, 824, 824, RecNo=n, Shown=shown, WorkNo=work, Name=name,
                  Category="Broutards", Lot=lot, WeighingDate=date, AgeDays=age,
                  BirthWeight=birth, TotalWeight=weight, GroupSize=1, Weight=weight,
                  DailyGain=gmq, TargetDate="__/__/____", TargetWeightDate="__/__/____")


LOT = [("RecNo", "i"), ("CurStayNo", "i"), ("LotNo", "i"), ("Name", 40), ("Location1", 40),
       ("Location2", 40), ("Since", 10), ("Until", 10), ("Note", 200), ("Reserved1", "i"),
       ("Reserved2", 10), ("Reserved3", 40)]

LIST = [("Label", 40), ("Code", 4), ("Number", "i"), ("Label2", 40), ("Number2", "i")]


def with_field(rec, layout, name, text):
    """The record with one text field replaced."""
    at = 0
    for field, kind in layout:
        width = 2 if kind == "i" else kind
        if field == name:
            value = text.encode("cp1252")[:width]
            return rec[:at] + value + b" " * (width - len(value)) + rec[at + width:]
        at += width
    raise KeyError(name)


def write(folder, path, data):
    full = os.path.join(HERE, folder, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def meat_herd():
    animals = [
        animal(1, "0000000001", "Alpha", "F", category="Génisses", birth="06/12/2023", herd=0),
        animal(2, "0000000002", "Bravo", "M", category="Broutards", birth="15/09/2023", herd=1,
               lot="0003 Prés"),
        animal(3, "0000000003", "Charlie", "M", category="Broutards", birth="01/01/2023", herd=1,
               exit_marker="B"),
        animal(4, "0000000042", "Delta", "M", category="Broutards", birth="04/12/2023", herd=1),
    ]
    animals[0] = with_field(animals[0], ANIMAL, "BirthWeight", "40")
    # The fourth animal carries work number 42 (after its number, code and national number).
    animals[3] = animals[3][:24] + struct.pack("<h", 42) + animals[3][26:]
    weighings = [
        weighing(1, "FR 0000000001", 1, "Alpha", "06/12/2023", 1, "40"),
        weighing(2, "FR 0000000002", 2, "Bravo", "10/03/2023", 30, "70"),
        weighing(3, "FR 0000000001", 1, "Alpha", "01/03/2024", 86, "140", gmq="1162"),
        weighing(4, "@@@", 0, "", "01/03/2024", 0, "99"),
        weighing(5, "FR 0000000002", 9, "Bravo", "01/02/2024", 186, "150", gmq="591"),
        weighing(6, "FR 0000000042", 42, "Delta", "14/03/2024", 101, "200", gmq="1584"),
    ]
    write("meat", "Init.fic", b"1\r\n")
    write("meat", "Identite/Identites.fic", b"".join(animals))
    write("meat", "Identite/CourIdentites.fic", b"4\r\n")
    write("meat", "Production/Viande.fic", b"".join(weighings))
    write("meat", "Production/CourViande.fic", b"6\r\n")
    curve = [("001", 40, 1000), ("030", 70, 1000), ("090", 130, 1000), ("120", 160, 1000)]
    write("meat", "Propos/Animaux/CroissViande.fic",
          b"".join(record(LIST, 88, 88, Label=a, Number=w, Number2=g) for a, w, g in curve))
    write("meat", "Propos/Animaux/PerfViande.fic",
          b"".join(record(LIST, 88, 88, Label=t) for t in ["Muscle", "Squelette"]))
    # Lots 1 and 3; slot 2 was never written.
    lots = [record(LOT, 398, 398, RecNo=n, CurStayNo=n, LotNo=n, Name=name, Location1="Pré",
                   Since="01/01/2024", Until="__/__/____") for n, name in [(1, "Génisses"), (3, "Prés")]]
    write("meat", "Identite/Lots.fic", lots[0] + b"\0" * 398 + lots[1])
    write("meat", "Identite/CourLots.fic", b"3\r\n")
    write("meat", "Propos/Paramètres/ViandeParamètres.fic", b",".join([b"1"] * 18) + b"\r\n")


if __name__ == "__main__":
    meat_herd()
