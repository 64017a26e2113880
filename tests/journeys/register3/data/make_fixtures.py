#!/usr/bin/env python3
"""Writes the data folders the deletion journeys copy: three cows, the first two each with a health
intervention, a reproduction event and their reminders in the agenda, beside an appointment; and the
same three cows without their animal file, where the journey of an unreadable register puts a folder.
Run from this folder: python3 make_fixtures.py"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from fixture_scripts import load, record, write_file  # noqa: E402

register = load("register_fixtures", "register2/data/make_fixtures.py")


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


def agenda(n, date, module, source, subject, animal):
    return record("AgendaRecord", RecNo=n, Date=date, Module=module, SourceRecNo=source, Subject=subject,
                  Animal=animal)


def reminders():
    cows = [(1, "1000000011", "Rosette"), (2, "1000000012", "Pâquerette"), (3, "1000000013", "Violette")]
    write("reminders", "Init.fic", b"1\r\n")
    write("reminders", "Identite/Identites.fic",
          b"".join(register.animal(n, number, name, "F", category="Vaches") for n, number, name in cows))
    write("reminders", "Identite/Sorties.fic",
          b"".join(register.exit_record(n, number, name) for n, number, name in cows))
    write("reminders", "Identite/Généa.fic",
          b"".join(register.genea(n, number, name) for n, number, name in cows))
    write("reminders", "Identite/CourIdentites.fic", b"3\r\n")
    # One intervention and one reproduction event for each of the first two cows.
    write("reminders", "Sanitaire/Medic.fic", b"".join(
        record("MedicRecord", RecNo=n, AnimalKey=n, ShownNationalNo="FR " + number) for n, number, _ in cows[:2]))
    write("reminders", "Sanitaire/CourMedic.fic", b"2\r\n")
    write("reminders", "Sanitaire/Repro.fic", b"".join(
        record("ReproRecord", RecNo=n, AnimalKey=n, ShownNationalNo="FR " + number) for n, number, _ in cows[:2]))
    write("reminders", "Sanitaire/CourRepro.fic", b"2\r\n")
    entries = [
        agenda(1, "20/03/2024", "Sanitaire", 1, "Rappel", "FR 1000000011"),
        agenda(2, "20/03/2024", "Sanitaire", 2, "Rappel", "FR 1000000012"),
        agenda(3, "25/03/2024", "Repro", 1, "Vêlage", "FR 1000000011"),
        agenda(4, "25/03/2024", "Repro", 2, "Chaleurs", "FR 1000000012"),
        # An appointment typed for the first cow: not a reminder of its acts.
        agenda(5, "20/03/2024", "Divers", 0, "Rendez-vous", "FR 1000000011"),
    ]
    write("reminders", "Agendas/Agenda.fic", b"".join(entries))
    write("reminders", "Agendas/CourAgenda.fic", b"5\r\n")
    write("reminders", "Propos/Paramètres/Affichages.fic", b"1,10,1,1,68,1,0,0,8\r\n")


def unread():
    """Three cows whose animal file is missing: the journey makes a folder of that name, a file the
    disk cannot read."""
    cows = [(1, "1000000011", "Rosette"), (2, "1000000012", "Pâquerette"), (3, "1000000013", "Violette")]
    write("unread", "Init.fic", b"1\r\n")
    write("unread", "Identite/Sorties.fic",
          b"".join(register.exit_record(n, number, name) for n, number, name in cows))
    write("unread", "Identite/Généa.fic",
          b"".join(register.genea(n, number, name) for n, number, name in cows))
    write("unread", "Identite/CourIdentites.fic", b"3\r\n")
    write("unread", "Propos/Paramètres/Affichages.fic", b"1,10,1,1,68,1,0,0,8\r\n")
    write("unread", "Propos/Animaux/Catégories.fic",
          record("ReferenceListRecord", Label="Vaches laitières", Code="\0" * 4, Number=1))


if __name__ == "__main__":
    reminders()
    unread()
