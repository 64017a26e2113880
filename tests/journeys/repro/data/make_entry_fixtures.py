#!/usr/bin/env python3
"""Writes the data folder the event entry journeys copy: two females on 01/04/2005, one of them
in lactation, a catalogue of bulls (one deleted), the breeds, an ear-tag stock and the herd
reference values. Run from this folder: python3 make_entry_fixtures.py"""
import struct

from make_fixtures import ETAT, LACTA, animal, base, counted, record, write

ENTRY = "entry"


def text(value, width):
    data = value.encode("cp1252")[:width]
    return data + b" " * (width - len(data))


def i16(value):
    return struct.pack("<h", value)


def ancestor(breed="", number="", name="", herd_book=0):
    return text(breed, 40) + i16(herd_book) + text(number, 20) + text(name, 40)


def list_item(label, number):
    return text(label, 40) + b"\0" * 4 + i16(number) + text("", 40) + i16(0)


def bull(n, name, country, number, breed, origin=""):
    out = (i16(n) + text(name, 40) + text(country, 2) + text(number, 15) + text(breed, 40) +
           i16(0) + text(origin, 40) + i16(0) + i16(0) + text("", 40) + text("", 40) +
           ancestor() + i16(0) + ancestor() * 13 + text("", 200) + i16(0) + i16(0) +
           text("", 10) * 2 + text("", 40) * 2)
    assert len(out) == 1959
    return out + b"\0" * 108


def genealogy(n, shown, work, name, dam=None, note="", herd_book=0):
    slots = [ancestor()] * 14
    if dam:
        slots[0] = ancestor(*dam)
    out = (i16(n) + text(shown[:10], 10) + i16(work) + text(name, 40) + i16(herd_book) + slots[0] +
           i16(0) + b"".join(slots[1:]) + text(note, 200) + i16(0) + i16(0) + text("", 10) * 2 +
           text("", 40) * 2)
    assert len(out) == 1790
    return out + b"\0" * 4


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
      record(ETAT, 246, RecNo=1, Shown="FR 1000000001", WorkNo=1, Name="Belle", State=0, Rank=0) +
      record(ETAT, 246, RecNo=2, Shown="FR 2000000002", WorkNo=2, Name="Alma", State=1, Rank=1,
             Date="10/06/2004"))
write(ENTRY, "Identite/Généa.fic",
      genealogy(1, "FR 1000000001", 1, "Belle", dam=("Prim'Holstein", "FR0999999999", "Mère", 1),
                note="Bonne laitière", herd_book=1) +
      genealogy(2, "FR 2000000002", 2, "Alma"))
counted(ENTRY, "Production/Lacta.fic", "Production/CourLacta.fic", [
    record(LACTA, 86, RecNo=1, Shown="FR 2000000002", No=1, Calving="10/06/2004",
           Planned="11/04/2005"),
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
