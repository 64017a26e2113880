#!/usr/bin/env python3
"""Writes the data folder the meat journeys copy: four animals and their weighings.
Run from this folder: python3 make_fixtures.py"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "register2", "data"))
from make_fixtures import animal  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", ".."))
from fixture_scripts import record, write_file  # noqa: E402


def weighing(n, shown, work, name, date, age, weight, birth="40", gmq="", lot=""):
    return record("WeighingRecord", RecNo=n, ShownNationalNo=shown, WorkNo=work, Name=name,
                  Category="Broutards", Lot=lot, WeighingDate=date, AgeDays=age,
                  BirthWeight=birth, TotalWeight=weight, GroupSize=1, Weight=weight,
                  DailyGain=gmq, TargetDate="__/__/____", TargetWeightDate="__/__/____")


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


def meat_herd():
    animals = [
        animal(1, "0000000001", "Alpha", "F", category="Génisses", birth="06/12/2023", herd=0,
               BirthWeight="40"),
        animal(2, "0000000002", "Bravo", "M", category="Broutards", birth="15/09/2023", herd=1,
               lot="0003 Prés"),
        animal(3, "0000000003", "Charlie", "M", category="Broutards", birth="01/01/2023", herd=1,
               exit_marker="B"),
        animal(4, "0000000042", "Delta", "M", category="Broutards", birth="04/12/2023", herd=1,
               WorkNo=42),
    ]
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
          b"".join(record("ReferenceListRecord", Label=a, Number=w, Number2=g) for a, w, g in curve))
    write("meat", "Propos/Animaux/PerfViande.fic",
          b"".join(record("ReferenceListRecord", Label=t) for t in ["Muscle", "Squelette"]))
    # Lots 1 and 3; slot 2 was never written.
    lots = [record("LotRecord", RecNo=n, CurStayNo=n, LotNo=n, Name=name, Location1="Pré",
                   Since="01/01/2024", Until="__/__/____") for n, name in [(1, "Génisses"), (3, "Prés")]]
    write("meat", "Identite/Lots.fic", lots[0] + b"\0" * 398 + lots[1])
    write("meat", "Identite/CourLots.fic", b"3\r\n")
    write("meat", "Propos/Paramètres/ViandeParamètres.fic", b",".join([b"1"] * 18) + b"\r\n")


if __name__ == "__main__":
    meat_herd()
