#!/usr/bin/env python3
"""Writes the data folders the notification and career dossier journeys copy.
Run from this folder: python3 make_fixtures.py"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from fixture_scripts import record, write_file  # noqa: E402


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


def animal(n, number, name="", sex="F", birth="01/01/2023", entry_type="N  Entrée Naissance",
           entry_date=None, notified=0, exit_marker=" ", **kw):
    values = dict(RecNo=n, CountryCode="FR", NationalNo=number, WorkNo=n, Name=name,
                  Breed="66 Prim'Holstein", EntryType=entry_type, ExitMarker=exit_marker,
                  EntryDate=entry_date or birth, NotificationDate="__/__/____",
                  PassportDate="__/__/____", BirthDate=birth, Sex=sex, Category="Génisses")
    values["IdentNotifEntrée"] = notified
    values.update(kw)
    return record("AnimalRecord", **values)


def exit_record(n, number, exit_type="", date="__/__/____", destination="", notified=0):
    return record("ExitRecord", RecNo=n, ShownNationalNo="FR " + number, WorkNo=n, ExitType=exit_type,
                  ExitDestination=destination, ExitDate=date, ExitNotified=notified,
                  ExitNotificationDate="__/__/____", PassportDate="__/__/____")


def genea(n, number, dam=("", "", ""), sire=("", "", ""), rank=0, registered=0):
    parents = {}
    for k, (breed, no, name) in enumerate((dam, sire)):
        parents.update({"Ancestors[%d].Breed" % k: breed, "Ancestors[%d].NationalNo" % k: no,
                        "Ancestors[%d].Name" % k: name})
    return record("GenealogyRecord", RecNo=n, ShownNationalNo=("FR " + number)[:10], WorkNo=n,
                  DamCalvingRank=rank, Reserved1=registered, **parents)


def herd(folder, animals, counters=None):
    """animals: list of (animal bytes, exit bytes, genealogy bytes)"""
    write(folder, "Init.fic", b"1\r\n")
    write(folder, "ExplAdmin.fic",
          '"GAEC des Prés","035123456","Martin","Le Bourg","35000","Rennes",,,,,,"FR35123456",,,,,,,\r\n'
          .encode("cp1252"))
    write(folder, "Propos/Paramètres/Affichages.fic", b"1,10,1,1,68,1,0,0,8\r\n")
    write(folder, "Identite/Identites.fic", b"".join(a for a, _, _ in animals))
    write(folder, "Identite/Sorties.fic", b"".join(e for _, e, _ in animals))
    write(folder, "Identite/Généa.fic", b"".join(g for _, _, g in animals))
    write(folder, "Identite/CourIdentites.fic", b"%d\r\n" % len(animals))
    for name, count in (counters or {}).items():
        write(folder, name, b"%d\r\n" % count)


def repro(n, key, shown, kind, label, date, rank=0, bull=("", "", ""), practitioner="",
          observation="", medic=0, ordo=0):
    return record("ReproRecord", RecNo=n, AnimalKey=key, ShownNationalNo=shown, EventKind=kind,
                  EventLabel=label, CalvingRank=rank, EventDate=date, BullNationalNo=bull[0],
                  BullName=bull[1], BullBreed=bull[2], Practitioner=practitioner,
                  Observation=observation, MedicRecNo=medic, OrdoRecNo=ordo)


def lists():
    dam = ("66 Prim'Holstein", "FR 1000000009", "Marguerite")
    sire = ("56 Montbéliarde", "FR 2000000001", "Urbain")
    animals = [
        # 1: a calf born on 02/03/2024, twins, helped, 105 kg
        (animal(1, "1000000001", "Calinette-Rose", sex="MF", birth="02/03/2024", CalvingEase=2,
                BirthWeight="105"),
         exit_record(1, "1000000001"), genea(1, "1000000001", dam, sire, rank=3)),
        # 2: bought on 05/03/2024, not notified
        (animal(2, "3000000002", "Achetée", birth="10/10/2022", entry_type="A  Entrée Achat",
                entry_date="05/03/2024", PurchaseOrigin="  FR35111111 Marché de Rennes",
                BirthOrigin=" Ferme des Landes "),
         exit_record(2, "3000000002"), genea(2, "3000000002", dam, sire)),
        # 3, 4, 5: notified, gone to the butcher, sold (born on the farm), dead: their exits wait
        (animal(3, "1000000003", "Bouchère", notified=1, exit_marker="B"),
         exit_record(3, "1000000003", "B  Sortie Boucherie", "08/03/2024", "Abattoir de Vitré"),
         genea(3, "1000000003")),
        (animal(4, "1000000004", "Vendue", notified=1, exit_marker="E",
                BirthOrigin="GAEC de la Haie 53421234"),
         exit_record(4, "1000000004", "E  Sortie Elevage ou Vente", "09/03/2024", "GAEC du Val"),
         genea(4, "1000000004")),
        (animal(5, "1000000005", "Morte", notified=1, exit_marker="M"),
         exit_record(5, "1000000005", "M  Sortie Mort", "10/03/2024", "Equarrissage"),
         genea(5, "1000000005")),
        # 6: an exit whose cause is none of the form's
        (animal(6, "1000000006", "Partie", notified=1, exit_marker="Z"),
         exit_record(6, "1000000006", "Z  Sortie autre", "11/03/2024", "Voisin"),
         genea(6, "1000000006")),
        # 7: deleted, never listed
        (animal(7, "@@@", "", notified=0), exit_record(7, "@@@", "B  Sortie Boucherie", "11/03/2024"),
         genea(7, "@@@")),
        # 8: notified and present
        (animal(8, "1000000008", "Présente", notified=1), exit_record(8, "1000000008"),
         genea(8, "1000000008")),
        # 9: the dam of the calf, notified
        (animal(9, "1000000009", "Marguerite", notified=1, birth="01/03/2019"),
         exit_record(9, "1000000009"), genea(9, "1000000009")),
        # 10: bought and sold before any document: its entry line, then its exit line
        (animal(10, "1000000010", "Passante", birth="01/01/2023", entry_type="G  Entrée Négoce",
                entry_date="01/03/2024", exit_marker="T", PurchaseOrigin="Négociant Durand"),
         exit_record(10, "1000000010", "T  Sortie Négoce", "12/03/2024", "Négociant Martin"),
         genea(10, "1000000010")),
    ]
    herd("lists", animals, {"Sanitaire/CourRepro.fic": 4})
    write("lists", "Sanitaire/Repro.fic", b"".join([
        repro(1, 9, "FR 1000000009", 4, "Transplantation", "10/05/2023"),
        repro(2, 9, "FR 1000000009", 6, "Gestation", "10/07/2023"),
        repro(3, 9, "FR 1000000009", 9, "Vêlage", "02/03/2024", rank=3),
        repro(4, 9, "FR 1000000009", 1, "Chaleurs", "12/03/2024"),
    ]))


def twelve():
    animals = []
    for n in range(1, 13):
        number = "%010d" % (4000000000 + n)
        animals.append((animal(n, number, "Veau %02d" % n, birth="01/03/2024"),
                        exit_record(n, number), genea(n, number)))
    herd("twelve", animals)


def dossier():
    dam = ("66 Prim'Holstein", "FR 1000000009", "Marguerite")
    sire = ("56 Montbéliarde", "FR 2000000001", "Urbain")
    animals = [
        (animal(1, "1000000001", "Rosette", birth="01/03/2020", notified=1,
                Category="Vaches laitières", Lot="Lot 1", Location1="Stabulation",
                BirthWeight="42", BirthAttendant="Eleveur"),
         exit_record(1, "1000000001"), genea(1, "1000000001", dam, sire, rank=2, registered=1)),
        (animal(2, "1000000002", "Bouchère", birth="01/06/2021", notified=1, HerdType=1,
                Destination=1, exit_marker="B", Category="Bovins viande > 2 ans"),
         exit_record(2, "1000000002", "B  Sortie Boucherie", "08/03/2024", "Abattoir de Vitré"),
         genea(2, "1000000002")),
        (animal(3, "1000000003", "Pivoine", birth="01/01/2024", notified=1),
         exit_record(3, "1000000003"), genea(3, "1000000003")),
    ]
    herd("dossier", animals, {"Sanitaire/CourRepro.fic": 3, "Sanitaire/CourMedic.fic": 2,
                              "Production/CourLacta.fic": 1, "Production/CourPerf.fic": 1,
                              "Production/CourViande.fic": 0})
    write("dossier", "Sanitaire/Repro.fic", b"".join([
        repro(1, 1, "FR 1000000001", 2, "Insémination", "10/05/2023",
              bull=("FR 2000000001", "Urbain", "56 Montbéliarde"), practitioner="Coopérative"),
        repro(2, 1, "FR 1000000001", 9, "Vêlage", "15/02/2024", rank=3, observation="Vêlage facile"),
        repro(3, 2, "FR 1000000002", 1, "Chaleurs", "01/03/2024"),
    ]))
    write("dossier", "Sanitaire/Medic.fic", b"".join([
        record("MedicRecord", RecNo=1, AnimalKey=1, ShownNationalNo="FR 1000000001",
               InterventionDate="20/02/2024", Practitioner="Dr Vétérinaire", Affection="Mammite",
               PrescriptionNo="12", Observation="Quartier arrière"),
        # the same number under another animal number: not this animal's
        record("MedicRecord", RecNo=2, AnimalKey=3, ShownNationalNo="FR 1000000001",
               InterventionDate="21/02/2024", Affection="Boiterie"),
    ]))
    write("dossier", "Production/Lacta.fic", record(
        "LactationRecord", RecNo=1, ShownNationalNo="FR 1000000001", LactationNo=3,
        LastControlDate="10/03/2024", CalvingDate="15/02/2024", CumulatedQuantity="1234.5"))
    write("dossier", "Production/Performances.fic", record(
        "PerformanceRecord", RecNo=1, ShownNationalNo="FR 1000000001", Kind=1, Date="01/02/2024",
        Aptitude="Bonne laitière", Level=2, Observation="Contrôle officiel"))


if __name__ == "__main__":
    lists()
    twelve()
    dossier()
