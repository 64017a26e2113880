#!/usr/bin/env python3
"""Writes the data folders the reproduction register journeys copy: a small herd with its
events of several years, and a female whose calving is deleted.
Run from this folder: python3 make_fixtures.py"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))

from fixture_scripts import offset, record, slot_length, write_file  # noqa: E402

KINDS = ["", "Chaleurs", "Insémination", "Saillie", "Transplantation", "Retour", "Gestation",
         "Avortement", "Tarissement", "Vêlage", "Autre Repro"]
UNSET = "__/__/____"


def animal(n, country, number, name, sex="F", birth="01/01/2020", herd=0, exit_marker=" ",
           category="Vaches", lot="Lot A"):
    return record("AnimalRecord", RecNo=n, CountryCode=country, NationalNo=number, WorkNo=n,
                  Name=name, Breed="66 Prim'Holstein", HerdType=herd, ExitMarker=exit_marker,
                  EntryDate=birth, NotificationDate=UNSET, PassportDate=UNSET, BirthDate=birth,
                  Sex=sex, Category=category, Lot=lot)


def event(n, a, shown, kind, date, check=UNSET, due=UNSET, rank=0, medic=0, observation=""):
    return record("ReproRecord", RecNo=n, AnimalKey=a, ShownNationalNo=shown, WorkNo=a, Name="x",
                  Lot="Lot A", Category="Vaches", EventKind=kind, EventLabel=KINDS[kind],
                  CalvingRank=rank, EventDate=date, CheckDate=check, DueDate=due, MedicRecNo=medic,
                  Observation=observation)


def deleted_event():
    """A deleted event: its shown number marked, every other byte zero."""
    out = bytearray(slot_length("ReproRecord"))
    at = offset("ReproRecord", "ShownNationalNo")
    out[at:at + 20] = b"@@@".ljust(20)
    return bytes(out)


def ancestors(rows=(), deleted=False):
    """The fields of a pedigree's fourteen ancestors, from (breed, number, name, herd book) rows;
    a deleted pedigree holds zeros."""
    out = {}
    for k in range(14):
        breed, number, name, herd_book = rows[k] if k < len(rows) else ("", "", "", 0)
        if deleted:
            breed, number, name = "\0" * 40, "\0" * 20, "\0" * 40
        out.update({"Ancestors[%d].Breed" % k: breed, "Ancestors[%d].NationalNo" % k: number,
                    "Ancestors[%d].Name" % k: name, "Ancestors[%d].HerdBookFlag" % k: herd_book})
    return out


def list_item(label, number):
    return record("ReferenceListRecord", Label=label, Code="\0" * 4, Number=number)


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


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
      record("EtatRecord", RecNo=1, ShownNationalNo="FR 1000000001", WorkNo=1, Name="Belle",
             LactationState=1, LactationRank=3, LactationDate="10/01/2024"))
counted("calving", "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
    event(1, 1, "FR 1000000001", 9, "10/01/2024", rank=3),
    event(2, 1, "FR 1000000001", 1, "15/02/2024", check="07/03/2024", rank=3),
])
counted("calving", "Production/Lacta.fic", "Production/CourLacta.fic", [
    record("LactationRecord", RecNo=1, ShownNationalNo="FR 1000000001", LactationNo=2,
           CalvingDate="10/05/2022", EndDate="01/03/2023", PlannedDryOffDate="11/03/2023"),
    record("LactationRecord", RecNo=2, ShownNationalNo="FR 1000000001", LactationNo=3,
           CalvingDate="10/01/2024", PlannedDryOffDate="10/11/2024"),
])
counted("calving", "Agendas/Agenda.fic", "Agendas/CourAgenda.fic", [
    record("AgendaRecord", RecNo=1, Date="10/11/2024", Module="Repro", SourceRecNo=0,
           Subject="Tarissement", Animal="FR 1000000001"),
    record("AgendaRecord", RecNo=2, Date="07/03/2024", Module="Repro", SourceRecNo=2, Subject="Chaleurs",
           Animal="FR 1000000001"),
    record("AgendaRecord", RecNo=3, Date="10/11/2024", Module="Repro", SourceRecNo=0,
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
      record("EtatRecord", RecNo=1, ShownNationalNo="FR 1000000001", WorkNo=1, Name="Belle",
             LactationState=-1, LactationRank=2))
counted("dried", "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
    event(1, 1, "FR 1000000001", 9, "10/05/2023", rank=2),
    event(2, 1, "FR 1000000001", 8, "01/02/2024", rank=2),
])
counted("dried", "Production/Lacta.fic", "Production/CourLacta.fic", [
    record("LactationRecord", RecNo=1, ShownNationalNo="FR 1000000001", LactationNo=2,
           LastControlNo=3, LastControlDate="10/01/2024", CalvingDate="10/05/2023",
           EndDate="01/02/2024", PlannedDryOffDate="10/03/2024", CumulatedQuantity="5200"),
])
