#!/usr/bin/env python3
"""Writes the data folders the milk journeys copy: eight animals, their states and lactations and
eight milk controls (the sixth deleted); in milk_ages the controls hold ages in days, in months,
in years and none.
Run from this folder: python3 make_fixtures.py"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "register2", "data"))
from make_fixtures import animal  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", ".."))
from fixture_scripts import offset, record, write_file  # noqa: E402

AGE = offset("MilkControlRecord", "Age")


def with_age(control_data, age):
    """The control with its age text (10 characters) replaced."""
    return control_data[:AGE] + age.encode("cp1252").ljust(10, b" ") + control_data[AGE + 10:]


def etat(n, name, state=0, rank=0, date="", herd=0, subject="", health="", withdrawal=""):
    return record("EtatRecord", RecNo=n, ShownNationalNo="FR %010d" % n, WorkNo=n, Name=name,
                  HerdType=herd, LactationState=state, LactationRank=rank, LactationDate=date,
                  HealthSubject=subject, HealthDate=health, MilkWithdrawalEnd=withdrawal)


def lacta(n, cow, rank, last_no, last_date, calving, cumulated):
    return record("LactationRecord", RecNo=n, ShownNationalNo="FR %010d" % cow, LactationNo=rank,
                  LastControlNo=last_no, LastControlDate=last_date, CalvingDate=calving,
                  EndDate=last_date, CumulatedQuantity=cumulated)


def control(n, cow, work, name, calving, rank, start, date, days, no, qty, cum, yield_,
            fat="", cells=""):
    return record("MilkControlRecord", RecNo=n, ShownNationalNo="FR %010d" % cow, WorkNo=work, Name=name,
                  Age="3 ans", CalvingDate=calving, LactationNo=rank, PeriodStart=start,
                  ControlDate=date, PeriodDays=days, ControlNo=no, Quantity=qty, CumulatedQuantity=cum,
                  DailyYield=yield_, FatRate=fat, CellCount=cells, AnimalsInControl=1)


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


def milk_herd(folder="milk", calved_again=False, ages=None):
    animals = [
        animal(1, "0000000001", "Aline", "F", birth="01/01/2020", WorkNo=12),
        animal(2, "0000000002", "Bella", "F", birth="01/01/2021", WorkNo=345),
        animal(3, "0000000003", "Cora", "F", birth="01/01/2021"),
        animal(4, "0000000004", "Dina", "F", birth="01/01/2021", herd=1),
        animal(5, "0000000005", "Emma", "F", birth="01/01/2021", exit_marker="B"),
        animal(6, "0000000006", "Fanny", "F", birth="01/01/2019", lot="0002 Laitières"),
        animal(7, "0000000007", "Gina", "F", birth="01/12/2023"),
        animal(8, "0000000008", "Hera", "F", birth="01/01/2022"),
    ]
    states = [
        etat(1, "Aline", 1, 2, "22/05/2023"),
        etat(2, "Bella", 1, 1, "01/12/2023", subject="Mammite aiguë", health="10/03/2024",
             withdrawal="20/03/2024"),
        etat(3, "Cora", -1, 1, ""),
        etat(4, "Dina", 1, 1, "01/01/2024", herd=1),
        etat(5, "Emma", 1, 1, "01/01/2024"),
        etat(6, "Fanny", 1, 3, "01/02/2024", subject="Boiterie", health="01/01/2024",
             withdrawal="00/00/0000"),
        etat(7, "Gina", 1, 1, "15/02/2024"),
        etat(8, "Hera", 0, 0, ""),
    ]
    lactations = [
        lacta(1, 1, 2, 4, "20/08/2023", "22/05/2023", "3000"),
        lacta(2, 2, 1, 2, "10/02/2024", "01/12/2023", "2200"),
        lacta(3, 6, 3, 1, "01/03/2024", "01/02/2024", "3000"),
        lacta(4, 7, 1, 0, "", "15/02/2024", ""),
    ]
    if calved_again:
        # Fanny calved again on 10/03/2024 before any control of her new lactation.
        lactations.append(lacta(5, 6, 4, 0, "", "10/03/2024", ""))
    controls = [
        control(1, 1, 12, "Aline", "22/05/2023", 2, "22/05/2023", "20/06/2023", 29, 1, "900", "900", "20"),
        control(2, 1, 12, "Aline", "22/05/2023", 2, "20/06/2023", "20/07/2023", 30, 2, "1000", "1900", "25"),
        control(3, 1, 12, "Aline", "22/05/2023", 2, "20/07/2023", "10/08/2023", 21, 3, "600", "2500", "30",
                fat="41.25", cells="12345"),
        control(4, 2, 345, "Bella", "01/12/2023", 1, "01/12/2023", "10/01/2024", 40, 1, "1200", "1200", "30"),
        control(5, 1, 12, "Aline", "22/05/2023", 2, "10/08/2023", "20/08/2023", 10, 4, "500", "3000", "25"),
        record("MilkControlRecord", RecNo=6, ShownNationalNo="@@@", Name="Effacée"),
        control(7, 6, 6, "Fanny", "01/02/2024", 3, "01/02/2024", "01/03/2024", 29, 1, "3000", "3000", "103"),
        control(8, 2, 345, "Bella", "01/12/2023", 1, "10/01/2024", "10/02/2024", 31, 2, "1000", "2200", "32"),
    ]
    if ages:
        controls = [with_age(c, age) for c, age in zip(controls, ages)]
    write(folder, "Init.fic", b"1\r\n")
    write(folder, "ExplAdmin.fic",
          '"GAEC des Prés","035123456","Martin","Le Bourg","35000","Rennes",,,,,,"FR35123456",,,,,,,\r\n'
          .encode("cp1252"))
    write(folder, "Propos/Paramètres/Affichages.fic", b"1,10,1,1,68,1,0,0,8\r\n")
    write(folder, "Propos/Animaux/PropLait.fic", b"280,330,15,200,400,800,305,20\r\n")
    write(folder, "Propos/Animaux/PerfLait.fic",
          b"".join(record("ReferenceListRecord", Label=label, Number=i + 1)
                   for i, label in enumerate(["Mamelle", "Traite", "Vélage"])))
    write(folder, "Identite/Identites.fic", b"".join(animals))
    write(folder, "Identite/CourIdentites.fic", b"8\r\n")
    write(folder, "Identite/Etat.fic", b"".join(states))
    write(folder, "Production/Lacta.fic", b"".join(lactations))
    write(folder, "Production/CourLacta.fic", b"%d\r\n" % len(lactations))
    write(folder, "Production/Lait.fic", b"".join(controls))
    write(folder, "Production/CourLait.fic", b"8\r\n")


if __name__ == "__main__":
    milk_herd()
    milk_herd("milk_calved_again", calved_again=True)
    milk_herd("milk_ages", ages=["3 ans", "105 jours", "38 mois", "2.5 ans", "", "", "5 mois", "150 jours"])
