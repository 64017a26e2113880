#!/usr/bin/env python3
"""Writes the data folder the group weighing journeys copy: three calves born 41, 41 and 40 kg,
weighed together, beside the standard curve and aptitudes of the meat journeys.
Run from this folder: python3 make_fixtures.py"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
from fixture_scripts import load, record, write_file  # noqa: E402

meat = load("meat_fixtures", "meat/data/make_fixtures.py")


def write(folder, relative, data):
    write_file(os.path.join(HERE, folder, *relative.split("/")), data)


def group():
    calves = [(1, "0000000101", "Écho", "05/03/2024", "41"),
              (2, "0000000102", "Fanfan", "01/03/2024", "41"),
              (3, "0000000103", "Gaspard", "24/02/2024", "40")]
    animals = [meat.animal(n, number, name, "M", category="Veaux", birth=birth, BirthWeight=weight)
               for n, number, name, birth, weight in calves]
    write("group", "Init.fic", b"1\r\n")
    write("group", "Identite/Identites.fic", b"".join(animals))
    write("group", "Identite/CourIdentites.fic", b"3\r\n")
    write("group", "Production/CourViande.fic", b"0\r\n")
    curve = [("001", 40, 1000), ("030", 70, 1000), ("090", 130, 1000), ("120", 160, 1000)]
    write("group", "Propos/Animaux/CroissViande.fic",
          b"".join(record("ReferenceListRecord", Label=a, Number=w, Number2=g) for a, w, g in curve))
    write("group", "Propos/Animaux/PerfViande.fic",
          b"".join(record("ReferenceListRecord", Label=t) for t in ["Muscle", "Squelette"]))
    write("group", "Propos/Paramètres/ViandeParamètres.fic", b",".join([b"1"] * 18) + b"\r\n")


if __name__ == "__main__":
    group()
