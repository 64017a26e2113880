#!/usr/bin/env python3
"""Writes the data folder the lot list journeys copy: four lots and a small herd spread over them
(present, exited, deleted and number-less animals).
Run from this folder: python3 make_fixtures.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "register2", "data"))
import make_fixtures as base  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from fixture_scripts import record, slot_length  # noqa: E402

base.HERE = os.path.dirname(os.path.abspath(__file__))


def lot(n, name, loc1, loc2, since="01/01/2024"):
    return record("LotRecord", RecNo=n, LotNo=n, Name=name, Location1=loc1, Location2=loc2, Since=since,
                  Until="__/__/____")


def herd_lots():
    folder = "lots"
    herd_rows = [
        # n, number, name, work, lot, birth, extra
        (1, "0000000001", "Rosette", 34, "0001 Prairie", "30/01/2024", dict(PhotoRef="rosette.jpg")),
        (2, "0000000002", "Bleuet", 7, "0001 Prairie", "17/09/2023", {}),
        (3, "0000000003", "Partie", 3, "0001 Prairie", "01/01/2022", dict(ExitMarker="B")),
        (4, "@@@", "", 0, "0001 Prairie", "", {}),
        (5, "ABC", "Sans numéro", 5, "0001 Prairie", "01/01/2022", {}),
        (6, "0000000006", "Capucine", 6, "0050 Vaches", "01/01/2020", {}),
        (7, "0000000007", "Douze", 70, "0005 12 x", "01/01/2021", {}),
        (8, "0000000008", "Dahlia", 12, "0001 Prairie", "01/06/2022", {}),
        (9, "0000000009", "Iris", 9, "0002 Génisses", "01/06/2022", {}),
    ]
    animals = []
    for n, number, name, work, lot_label, birth, extra in herd_rows:
        values = dict(RecNo=n if number != "@@@" else 0, CountryCode="FR" if number != "@@@" else "",
                      NationalNo=number, WorkNo=work, Name=name, Breed="38 Charolaise",
                      EntryType="N  Entrée Naissance", ExitMarker=" ", EntryDate=birth,
                      NotificationDate="__/__/____", PassportDate="__/__/____",
                      BirthDate=birth, Sex="F", Category="Génisses", Lot=lot_label,
                      Location1="Pré du bas" if lot_label.startswith("0001") else "Bois",
                      Location2="Stabulation" if lot_label.startswith("0001") else "Box",
                      LotSince="01/01/2024", LotUntil="__/__/____", LotNote="Au pré")
        values["IdentNotifEntrée"] = 1
        values.update(extra)
        a = record("AnimalRecord", **values)
        gone = values["ExitMarker"] != " "
        e = record("ExitRecord", RecNo=n, ShownNationalNo="FR " + number, WorkNo=work, Name=name,
                   ExitType="B  Boucherie" if gone else "", ExitDate="10/03/2024" if gone else "__/__/____",
                   ExitNotificationDate="__/__/____", PassportDate="__/__/____")
        animals.append((number, name, a, e))
    base.herd(folder, animals)
    slots = [b"\0" * slot_length("LotRecord")] * 50
    slots[0] = lot(1, "Prairie", "Pré du bas", "Stabulation")
    slots[1] = lot(2, "Génisses", "Les Saules", "Hangar")
    slots[4] = lot(5, "12 x", "Bois", "Box")
    slots[49] = lot(50, "Vaches", "Grand pré", "Étable")
    base.write(folder, "Identite/Lots.fic", b"".join(slots))
    base.write(folder, "Identite/CourLots.fic", b"50\r\n")
    base.write(folder, "Identite/AnimLots.fic", b"".join(
        record("AnimalLotRecord", RecNo=k, ShownNationalNo="FR 000000000%d" % k, Lot="0001 Prairie",
               Kind="E", Date="01/01/2024") for k in (1, 2)))
    base.write(folder, "Identite/CourAnimLots.fic", b"2\r\n")
    base.write(folder, "Propos/Paramètres/MvtsParamètres.fic",
               b"1,1,1,1,1,1,0,0,0,0,0,0,1,1,1,1,1,1,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,1\r\n")


if __name__ == "__main__":
    herd_lots()
