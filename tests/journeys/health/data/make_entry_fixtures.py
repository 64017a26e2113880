#!/usr/bin/env python3
"""Writes the data folder the health entry journeys copy: two cows, their states, the health
lists, one medicine of the catalogue and the counters of a farm that already recorded some
interventions (10 saved prescription lines, 20 interventions, 30 agenda records).
Run from this folder: python3 make_entry_fixtures.py"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))

from fixture_scripts import record, write_file  # noqa: E402

UNSET = "__/__/____"


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


def items(*labels):
    return b"".join(record("ReferenceListRecord", Label=l, Number=i + 1) for i, l in enumerate(labels))


def entry(folder):
    shutil.rmtree(os.path.join(HERE, folder), ignore_errors=True)
    write(folder, "Init.fic", b"1\r\n")
    cows = [(1, "FR", "1234567890", "Belle", "0001 Laitières"), (2, "FR", "5555555555", "Cerise", "0001 Laitières")]
    write(folder, "Identite/Identites.fic", b"".join(
        record("AnimalRecord", RecNo=n, CountryCode=c, NationalNo=no, WorkNo=n, Name=name,
               Breed="66 Prim'Holstein", ExitMarker=" ", EntryDate="01/01/2020",
               NotificationDate=UNSET, PassportDate=UNSET, BirthDate="01/01/2020", Sex="F",
               Category="Vaches laitières", Lot=lot) for n, c, no, name, lot in cows))
    write(folder, "Identite/CourIdentites.fic", b"2\r\n")
    write(folder, "Identite/Etat.fic", b"".join(
        record("EtatRecord", RecNo=n, ShownNationalNo=c + " " + no, WorkNo=n, Name=name,
               LactationDate=UNSET)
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
        "MedicineRecord", RecNo=1, ProductName="Oxytétracycline", ActiveSubstance="Tétracycline",
        AdministrationMode="Injectable", Packaging="Flacon 100 ml", DoseQty="5", DoseUnit="ml",
        DosePer="100 kg", TimesPerDay="2", FrequencyMode=1, FrequencyDays="4",
        MilkWithdrawalDays="3", MeatWithdrawalDays="14", MilkingsDiscarded="6", Use=1,
        Indication="Boiterie", PurchaseDate=UNSET, ExpiryDate=UNSET))
    write(folder, "Propos/Sanitaire/PropSanitMedic.fic", b"1\r\n")


if __name__ == "__main__":
    entry("entry")
