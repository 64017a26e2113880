#!/usr/bin/env python3
"""Writes the data folder of the calf pedigree journey: a dam on 01/04/2005 with her own pedigree
and several services (one of another female, one deleted, the last one of bull B), a catalogue of
bulls where a deleted entry still carries bull B's number before his live entry, and the breeds,
ear tags and reference values a calving needs. Run from this folder: python3 make_calf_fixtures.py"""
from make_fixtures import ancestors, animal, base, counted, list_item, record, write

CALF = "calf"


def bull(n, name, number, breed, rows=(), rank=0, deleted_pedigree=False):
    return record("ReproducerRecord", RecNo=n, Name=name, Country="FR", NationalNo=number,
                  Breed=breed, HerdBook=1, CalvingRank=rank, **ancestors(rows, deleted_pedigree))


def genealogy(n, shown, work, name, rows=(), rank=0, note=""):
    return record("GenealogyRecord", RecNo=n, ShownNationalNo=shown[:10], WorkNo=work, Name=name,
                  DamCalvingRank=rank, Note=note, **ancestors(rows))


def service(n, a, shown, kind, date, bull_no, bull_name, bull_breed):
    labels = {1: "Chaleurs", 2: "Insémination", 3: "Saillie", 4: "Transplantation"}
    return record("ReproRecord", RecNo=n, AnimalKey=a, ShownNationalNo=shown, WorkNo=a, Name="x",
                  Lot="Lot A", Category="Vaches", EventKind=kind, EventLabel=labels[kind],
                  EventDate=date, CheckDate="__/__/____", DueDate="__/__/____",
                  BullNationalNo=bull_no, BullName=bull_name, BullBreed=bull_breed)


base(CALF)
write(CALF, "Propos/Animaux/PropLait.fic", b"280,365,15,250,300,400,305,20\r\n")
write(CALF, "Propos/Paramètres/Affichages.fic", b"0,10,0,0,0,0,0,0,0\r\n")
write(CALF, "Propos/Animaux/Races.fic", list_item("Prim'Holstein", 1) + list_item("Normande", 2))
write(CALF, "Propos/Animaux/Boucles.fic", list_item("5000000009", 1))
counted(CALF, "Identite/Identites.fic", "Identite/CourIdentites.fic", [
    animal(1, "FR", "1000000001", "Belle", birth="01/01/2000"),
    animal(2, "FR", "2000000002", "Alma", birth="01/01/2001"),
])
write(CALF, "Identite/Etat.fic",
      record("EtatRecord", RecNo=1, ShownNationalNo="FR 1000000001", WorkNo=1, Name="Belle",
             LactationRank=1) +
      record("EtatRecord", RecNo=2, ShownNationalNo="FR 2000000002", WorkNo=2, Name="Alma",
             LactationRank=1))
# Belle's pedigree: her parents and grandparents, and a great-grandparent the calf never sees.
write(CALF, "Identite/Généa.fic",
      genealogy(1, "FR 1000000001", 1, "Belle", [
          ("Prim'Holstein", "FR 0900000001", "Mamie", 1),
          ("Normande", "FR 0900000002", "Papi", 0),
          ("Prim'Holstein", "FR 0800000001", "Arrière-grand-mère M", 0),
          ("Prim'Holstein", "FR 0800000002", "Arrière-grand-père M", 1),
          ("Normande", "FR 0800000003", "Arrière-grand-mère P", 1),
          ("Normande", "FR 0800000004", "Arrière-grand-père P", 0),
          ("Montbéliarde", "FR 0700000001", "Trop loin", 1),
      ], rank=2, note="Bonne laitière") +
      genealogy(2, "FR 2000000002", 2, "Alma"))
counted(CALF, "Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", [
    service(1, 1, "FR 1000000001", 2, "01/06/2004", "FR 3000000001", "Taureau A", "Prim'Holstein"),
    service(2, 1, "FR 1000000001", 3, "01/07/2004", "FR 3000000002", "Taureau B", "Normande"),
    service(3, 2, "FR 2000000002", 2, "01/08/2004", "FR 3000000001", "Taureau A", "Prim'Holstein"),
    record("ReproRecord", AnimalKey=1, ShownNationalNo="@@@", EventKind=2, EventDate="01/08/2004",
           BullNationalNo="FR 3000000009", BullName="Effacé", BullBreed="Charolaise"),
    service(5, 1, "FR 1000000001", 1, "01/09/2004", "", "", ""),
])
counted(CALF, "Propos/Animaux/PropReproMâles.fic", "Propos/Animaux/PropAnimReproMâles.fic", [
    bull(1, "@@@", "3000000002", "Charolaise", deleted_pedigree=True),
    bull(2, "Taureau B", "3000000002", "Normande", [
        ("Normande", "FR 0600000001", "Grand-mère B", 1),
        ("Normande", "FR 0600000002", "Grand-père B", 0),
        ("Normande", "FR 0500000001", "AGM B1", 0),
        ("Normande", "FR 0500000002", "AGP B1", 1),
        ("Charolaise", "FR 0500000003", "AGM B2", 1),
        ("Charolaise", "FR 0500000004", "AGP B2", 0),
    ], rank=5),
    bull(3, "Taureau A", "3000000001", "Prim'Holstein"),
])
write(CALF, "Propos/Animaux/PropAnimReproFem.fic", b"0\r\n")
for counter in ("Production/CourViande.fic", "Identite/CourAnimLots.fic", "Identite/CourLots.fic"):
    write(CALF, counter, b"0\r\n")
