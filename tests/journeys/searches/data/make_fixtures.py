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
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
JOURNEYS = os.path.join(HERE, "..", "..")


sys.path.insert(0, JOURNEYS)
from fixture_scripts import load as load_script  # noqa: E402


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
MEDIC = [("RecNo", "i"), ("AnimalKey", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 40),
         ("Lot", 40), ("Date", 10), ("Kind", "i"), ("Practitioner", 40), ("Affection", 40),
         ("PrescriptionNo", 20), ("Cost", 10), ("Analyses", 200), ("Observation", 200),
         ("TreatmentStart", 10), ("TreatmentEnd", 10), ("Recall", 10), ("MilkDays", 10),
         ("MeatDays", 10), ("Milkings", 10), ("R1", 40), ("R2", 40), ("R3", 10), ("R4", 10)]
CARD_LENGTH = 568


def path(folder, relative):
    return os.path.join(HERE, folder, *relative.split("/"))


def write(folder, relative, data):
    full = path(folder, relative)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def read(folder, relative):
    with open(path(folder, relative), "rb") as f:
        return f.read()


def text(value, width):
    b = value.encode("cp1252")[:width]
    return b + b" " * (width - len(b))


def patch(folder, relative, slot, recno, offset, value, width):
    """Writes a text field of record `recno` (1-based) of a record file."""
    data = bytearray(read(folder, relative))
    at = (recno - 1) * slot + offset
    data[at:at + width] = text(value, width)
    write(folder, relative, bytes(data))


def lots(folder, named):
    """named: {lot number: name}; the counter holds the highest."""
    highest = max(named)
    slots = [b"\0" * 398] * highest
    for n, name in named.items():
        slots[n - 1] = (struct.pack("<hhh", n, 0, n) + text(name, 40) + text("Pré " + name, 40) +
                        text("Étable", 40) + text("01/01/2024", 10) + text(UNSET, 10) + text("", 200) +
                        b"\0\0" + text("", 50))
    write(folder, "Identite/Lots.fic", b"".join(slots))
    write(folder, "Identite/CourLots.fic", b"%d\r\n" % highest)


def copy(source, folder):
    shutil.rmtree(os.path.join(HERE, folder), ignore_errors=True)
    shutil.copytree(os.path.join(JOURNEYS, *source.split("/")), os.path.join(HERE, folder))


def offset(layout, field):
    at = 0
    for name, kind in layout:
        if name == field:
            return at
        at += 2 if kind == "i" else kind
    raise KeyError(field)


# Where the fields patched below lie.
ANIMAL_SLOT, MILK_SLOT, REPRO_SLOT = 1288, 716, 652
ANIMAL_LOT = offset(base.ANIMAL, "Lot")
ANIMAL_BIRTH_ORIGIN = offset(base.ANIMAL, "BirthOrigin")
ANIMAL_PURCHASE_ORIGIN = offset(base.ANIMAL, "PurchaseOrigin")
MILK_LOT = offset(milk.MILK, "Lot")
MILK_MASTITIS = offset(milk.MILK, "MastitisDate")
WEIGHING_SLOT, WEIGHING_TARGET_DATE = 824, offset(meat.WEIGHING, "TargetWeightDate")
REPRO_LOT = 46  # after RecNo, AnimalKey, the shown number (20), WorkNo and the name (20)


def milk_lots():
    milk.milk_herd("milk")
    lots("milk", {1: "Prairie", 2: "Laitières", 3: "Taries"})
    # Bella (animal 2) and her controls 4 and 8 are in lot 3.
    patch("milk", "Identite/Identites.fic", ANIMAL_SLOT, 2, ANIMAL_LOT, "0003 Taries", 40)
    for n in (4, 8):
        patch("milk", "Production/Lait.fic", MILK_SLOT, n, MILK_LOT, "0003 Taries", 40)
    # Mastitis dates on two controls; the others have none.
    patch("milk", "Production/Lait.fic", MILK_SLOT, 2, MILK_MASTITIS, "10/03/2024", 10)
    patch("milk", "Production/Lait.fic", MILK_SLOT, 7, MILK_MASTITIS, "01/03/2024", 10)


def meat_targets():
    copy("meat/data/meat", "meat")
    # Target dates on two weighings; the others have none.
    patch("meat", "Production/Viande.fic", WEIGHING_SLOT, 3, WEIGHING_TARGET_DATE, "10/05/2024", 10)
    patch("meat", "Production/Viande.fic", WEIGHING_SLOT, 5, WEIGHING_TARGET_DATE, "01/04/2024", 10)


def repro_lots():
    copy("repro/data/herd", "repro")
    lots("repro", {1: "Lot A", 2: "Génisses", 3: "Vaches"})
    # Belle (animal 1) and her events 1, 2, 3, 5 and 9 are in lot 3.
    patch("repro", "Identite/Identites.fic", ANIMAL_SLOT, 1, ANIMAL_LOT, "0003 Vaches", 40)
    for n in (1, 2, 3, 5, 9):
        patch("repro", "Sanitaire/Repro.fic", REPRO_SLOT, n, REPRO_LOT, "0003 Vaches", 40)


def health_lots():
    folder = "health"
    shutil.rmtree(os.path.join(HERE, folder), ignore_errors=True)
    cows = [(1, "1234567890", "Belle", "0001 Laitières"), (2, "5555555555", "Cerise", "0002 Génisses"),
            (3, "3333333333", "Dahlia", "0001 Laitières")]
    animals = [(no, name, base.record(base.ANIMAL, 1278, 1288, RecNo=n, CountryCode="FR", NationalNo=no,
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
        base.record(MEDIC, 788, 788, RecNo=n, AnimalKey=cow, Shown="FR " + cows[cow - 1][1], WorkNo=cow,
                    Name=cows[cow - 1][2], Lot=lot, Date=date, Kind=1, Affection=affection,
                    TreatmentStart=date, TreatmentEnd=date, Recall=UNSET)
        for n, cow, lot, date, affection in interventions))
    write(folder, "Sanitaire/CourMedic.fic", b"%d\r\n" % len(interventions))
    lots(folder, {1: "Laitières", 2: "Génisses"})


def origins():
    folder = "origins"
    copy("lotlists/data/lots", folder)
    # Rosette (1) was bought at the market, Bleuet (2) born at a breeder's, Dahlia (8) bought from
    # that same breeder; the others have no origin.
    patch(folder, "Identite/Identites.fic", ANIMAL_SLOT, 1, ANIMAL_PURCHASE_ORIGIN, "Marché de Rennes", 40)
    patch(folder, "Identite/Identites.fic", ANIMAL_SLOT, 2, ANIMAL_BIRTH_ORIGIN, "GAEC Martin", 40)
    patch(folder, "Identite/Identites.fic", ANIMAL_SLOT, 8, ANIMAL_PURCHASE_ORIGIN, "GAEC Martin", 40)
    cards = ["GAEC Martin", "Marché de Rennes"]
    write(folder, "Propos/Admin/PropFournAnim.fic", b"".join(
        (struct.pack("<h", n) + text(title, 40)).ljust(CARD_LENGTH, b" ")
        for n, title in enumerate(cards, start=1)))
    write(folder, "Propos/Admin/PropTiersFournAnim.fic", b"%d\r\n" % len(cards))


if __name__ == "__main__":
    milk_lots()
    meat_targets()
    repro_lots()
    health_lots()
    origins()
