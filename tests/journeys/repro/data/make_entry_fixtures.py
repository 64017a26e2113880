#!/usr/bin/env python3
"""Writes the data folder the event entry journeys copy: two females on 01/04/2005, one of them
in lactation, a catalogue of bulls (one deleted), the breeds, an ear-tag stock and the herd
reference values. Run from this folder: python3 make_entry_fixtures.py"""
from make_fixtures import ancestors, animal, base, counted, list_item, record, write

ENTRY = "entry"


def bull(n, name, country, number, breed, origin=""):
    return record("ReproducerRecord", RecNo=n, Name=name, Country=country, NationalNo=number,
                  Breed=breed, Origin=origin, **ancestors())


def genealogy(n, shown, work, name, dam=None, note="", herd_book=0):
    return record("GenealogyRecord", RecNo=n, ShownNationalNo=shown[:10], WorkNo=work, Name=name,
                  Reserved0=herd_book, Note=note, **ancestors([dam] if dam else []))


base(ENTRY)
write(ENTRY, "Propos/Animaux/PropLait.fic", b"280,365,15,250,300,400,305,20\r\n")
write(ENTRY, "Propos/Paramètres/Affichages.fic", b"0,10,0,0,0,0,0,0,0\r\n")
write(ENTRY, "Propos/Animaux/Races.fic", list_item("Prim'Holstein", 1) + list_item("Normande", 2))
write(ENTRY, "Propos/Animaux/Boucles.fic",
      list_item("5000000001", 1) + list_item("5000000002", 2) + list_item("5000000003", 3))
counted(ENTRY, "Identite/Identites.fic", "Identite/CourIdentites.fic", [
    animal(1, "FR", "1000000001", "Belle", birth="01/01/2000"),
    animal(2, "FR", "2000000002", "Alma", birth="01/01/2001"),
])
write(ENTRY, "Identite/Etat.fic",
      record("EtatRecord", RecNo=1, ShownNationalNo="FR 1000000001", WorkNo=1, Name="Belle") +
      record("EtatRecord", RecNo=2, ShownNationalNo="FR 2000000002", WorkNo=2, Name="Alma",
             LactationState=1, LactationRank=1, LactationDate="10/06/2004"))
write(ENTRY, "Identite/Généa.fic",
      genealogy(1, "FR 1000000001", 1, "Belle", dam=("Prim'Holstein", "FR0999999999", "Mère", 1),
                note="Bonne laitière", herd_book=1) +
      genealogy(2, "FR 2000000002", 2, "Alma"))
counted(ENTRY, "Production/Lacta.fic", "Production/CourLacta.fic", [
    record("LactationRecord", RecNo=1, ShownNationalNo="FR 2000000002", LactationNo=1,
           CalvingDate="10/06/2004", PlannedDryOffDate="11/04/2005"),
])
counted(ENTRY, "Propos/Animaux/PropReproMâles.fic", "Propos/Animaux/PropAnimReproMâles.fic", [
    bull(1, "Taureau C", "FR", "3000000003", "Prim'Holstein", "Inconnu"),
    bull(2, "Taureau A", "FR", "3000000001", "Prim'Holstein"),
    bull(3, "@@@", "FR", "3000000000", "Normande"),
    bull(4, "Taureau B", "FR", "3000000002", "Charolaise"),
])
write(ENTRY, "Propos/Animaux/PropAnimReproFem.fic", b"0\r\n")
for counter in ("Sanitaire/CourRepro.fic", "Production/CourViande.fic", "Identite/CourAnimLots.fic",
                "Identite/CourLots.fic"):
    write(ENTRY, counter, b"0\r\n")
