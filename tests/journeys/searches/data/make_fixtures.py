#!/usr/bin/env python3
"""Writes the data folders the search and sort journeys copy, each a folder of another journey set
with what these journeys need added:
- milk: the milk herd with lots, two controls with a mastitis date and two controls of lot 3;
- meat: the meat herd with a target date on two weighings;
- repro: the reproduction herd with lots, Belle and her events in lot 3;
- health: three cows with interventions in lots 1 and 2;
- origins: the lot lists' herd with animals bought from a supplier or born at a breeder.
Run from this folder: python3 make_fixtures.py"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
JOURNEYS = os.path.join(HERE, "..", "..")


sys.path.insert(0, JOURNEYS)
from fixture_scripts import LAYOUTS, load as load_script, offset, record, slot_length, write_file  # noqa: E402


def load(name, relative):
    """Another set's fixture script, writing its folders here."""
    module = load_script(name, relative)
    module.HERE = HERE
    return module


# The milk fixtures import the register's as make_fixtures.
base = load("make_fixtures", "register2/data/make_fixtures.py")
milk = load("milk_fixtures", "milk/data/make_fixtures.py")
meat = load("meat_fixtures", "meat/data/make_fixtures.py")

UNSET = "__/__/____"


def path(folder, relative):
    return os.path.join(HERE, folder, *relative.split("/"))


def write(folder, relative, data):
    write_file(path(folder, relative), data)


def read(folder, relative):
    with open(path(folder, relative), "rb") as f:
        return f.read()


def text(value, width):
    b = value.encode("cp1252")[:width]
    return b + b" " * (width - len(b))


def patch(folder, relative, kind, recno, field, value):
    """Writes the text field `field` of record `recno` (1-based) of a file of `kind` records."""
    data = bytearray(read(folder, relative))
    at = (recno - 1) * slot_length(kind) + offset(kind, field)
    width = {name: w for name, _, _, w in LAYOUTS[kind]["fields"]}[field]
    data[at:at + width] = text(value, width)
    write(folder, relative, bytes(data))


def lots(folder, named):
    """named: {lot number: name}; the counter holds the highest."""
    highest = max(named)
    slots = [b"\0" * slot_length("LotRecord")] * highest
    for n, name in named.items():
        slots[n - 1] = record("LotRecord", RecNo=n, LotNo=n, Name=name, Location1="Pré " + name,
                              Location2="Étable", Since="01/01/2024", Until=UNSET)
    write(folder, "Identite/Lots.fic", b"".join(slots))
    write(folder, "Identite/CourLots.fic", b"%d\r\n" % highest)


def copy(source, folder):
    shutil.rmtree(os.path.join(HERE, folder), ignore_errors=True)
    shutil.copytree(os.path.join(JOURNEYS, *source.split("/")), os.path.join(HERE, folder))


def milk_lots():
    milk.milk_herd("milk")
    lots("milk", {1: "Prairie", 2: "Laitières", 3: "Taries"})
    # Bella (animal 2) and her controls 4 and 8 are in lot 3.
    patch("milk", "Identite/Identites.fic", "AnimalRecord", 2, "Lot", "0003 Taries")
    for n in (4, 8):
        patch("milk", "Production/Lait.fic", "MilkControlRecord", n, "Lot", "0003 Taries")
    # Mastitis dates on two controls; the others have none.
    patch("milk", "Production/Lait.fic", "MilkControlRecord", 2, "MastitisDate", "10/03/2024")
    patch("milk", "Production/Lait.fic", "MilkControlRecord", 7, "MastitisDate", "01/03/2024")


def meat_targets():
    copy("meat/data/meat", "meat")
    # Target dates on two weighings; the others have none.
    patch("meat", "Production/Viande.fic", "WeighingRecord", 3, "TargetWeightDate", "10/05/2024")
    patch("meat", "Production/Viande.fic", "WeighingRecord", 5, "TargetWeightDate", "01/04/2024")


def repro_lots():
    copy("repro/data/herd", "repro")
    lots("repro", {1: "Lot A", 2: "Génisses", 3: "Vaches"})
    # Belle (animal 1) and her events 1, 2, 3, 5 and 9 are in lot 3.
    patch("repro", "Identite/Identites.fic", "AnimalRecord", 1, "Lot", "0003 Vaches")
    for n in (1, 2, 3, 5, 9):
        patch("repro", "Sanitaire/Repro.fic", "ReproRecord", n, "Lot", "0003 Vaches")


def health_lots():
    folder = "health"
    shutil.rmtree(os.path.join(HERE, folder), ignore_errors=True)
    cows = [(1, "1234567890", "Belle", "0001 Laitières"), (2, "5555555555", "Cerise", "0002 Génisses"),
            (3, "3333333333", "Dahlia", "0001 Laitières")]
    animals = [(no, name, record("AnimalRecord", RecNo=n, CountryCode="FR", NationalNo=no,
                                 WorkNo=n, Name=name, Breed="66 Prim'Holstein", ExitMarker=" ",
                                 EntryDate="01/01/2020", NotificationDate=UNSET, PassportDate=UNSET,
                                 BirthDate="01/01/2020", Sex="F", Category="Vaches laitières", Lot=lot),
                base.exit_record(n, no, name)) for n, no, name, lot in cows]
    base.herd(folder, animals)
    write(folder, "Identite/Etat.fic", b"".join(
        milk.etat(n, name) for n, _, name, _ in cows))
    interventions = [
        (1, 1, "0001 Laitières", "01/03/2024", "Mammite"),
        (2, 2, "0002 Génisses", "05/03/2024", "Boiterie"),
        (3, 3, "0001 Laitières", "10/03/2024", "Boiterie"),
    ]
    write(folder, "Sanitaire/Medic.fic", b"".join(
        record("MedicRecord", RecNo=n, AnimalKey=cow, ShownNationalNo="FR " + cows[cow - 1][1], WorkNo=cow,
               Name=cows[cow - 1][2], Lot=lot, InterventionDate=date, InterventionKind=1,
               Affection=affection, TreatmentStart=date, TreatmentEnd=date, Recall=UNSET)
        for n, cow, lot, date, affection in interventions))
    write(folder, "Sanitaire/CourMedic.fic", b"%d\r\n" % len(interventions))
    lots(folder, {1: "Laitières", 2: "Génisses"})


def origins():
    folder = "origins"
    copy("lotlists/data/lots", folder)
    # Rosette (1) was bought at the market, Bleuet (2) born at a breeder's, Dahlia (8) bought from
    # that same breeder; the others have no origin.
    patch(folder, "Identite/Identites.fic", "AnimalRecord", 1, "PurchaseOrigin", "Marché de Rennes")
    patch(folder, "Identite/Identites.fic", "AnimalRecord", 2, "BirthOrigin", "GAEC Martin")
    patch(folder, "Identite/Identites.fic", "AnimalRecord", 8, "PurchaseOrigin", "GAEC Martin")
    cards = ["GAEC Martin", "Marché de Rennes"]
    write(folder, "Propos/Admin/PropFournAnim.fic", b"".join(
        record("AddressCardRecord", RecNo=n, Title=title)
        for n, title in enumerate(cards, start=1)))
    write(folder, "Propos/Admin/PropTiersFournAnim.fic", b"%d\r\n" % len(cards))


if __name__ == "__main__":
    milk_lots()
    meat_targets()
    repro_lots()
    health_lots()
    origins()
