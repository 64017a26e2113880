#!/usr/bin/env python3
"""Writes the example farm the manual's pictures show (manual/ferme/data): the GAEC de la Haie, a
dairy herd of twenty animals with their pedigrees, lots, calvings, inseminations, lactations,
milk controls, weighings and health interventions, as they stand on 20/03/2024.
Run from anywhere: python3 manual/ferme/make_farm.py"""
import datetime
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "data")
TODAY = datetime.date(2024, 3, 20)

# The records' fields in file order: a width in characters for a text, "i" for a 16-bit number.
# The animal record's layout is the one the journeys' fixture scripts share.
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "journeys"))
from fixture_scripts import ANIMAL  # noqa: E402
EXIT = [("RecNo", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 40), ("Breed", 40),
        ("ExitType", 40), ("Destination", 40), ("ExitDate", 10), ("ExitTime", 5), ("Carrier", 40),
        ("Vehicle", 15), ("Head", 10), ("Live", 10), ("Carcass", 10), ("Price", 10),
        ("Invoice", 15), ("Grade", 10), ("Score", 10), ("Notified", "i"), ("NotifDate", 10),
        ("PassportFlag", "i"), ("PassportDate", 10), ("Note", 200), ("R1", "i"), ("R2", "i"),
        ("R3", 10), ("R4", 10), ("R5", 40), ("R6", 40)]
ANCESTOR = [("Breed", 40), ("HerdBook", "i"), ("NationalNo", 20), ("Name", 40)]
ETAT = [("RecNo", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 40), ("Destination", "i"),
        ("HerdType", "i"), ("LactationState", "i"), ("LactationRank", "i"), ("LactationDate", 10),
        ("HealthSubject", 40), ("HealthDate", 10), ("MilkWithdrawalEnd", 10), ("R1", "i"),
        ("R2", "i"), ("R3", 10), ("R4", 10), ("R5", 40), ("R6", 40)]
LOT = [("RecNo", "i"), ("CurStayNo", "i"), ("LotNo", "i"), ("Name", 40), ("Location1", 40),
       ("Location2", 40), ("Since", 10), ("Until", 10), ("Note", 200), ("R1", "i"), ("R2", 10),
       ("R3", 40)]
ANIMAL_LOT = [("RecNo", "i"), ("Shown", 20), ("Lot", 40), ("Kind", 1), ("Date", 10),
              ("Location1", 40), ("Location2", 40), ("R1", "i"), ("R2", 10), ("R3", 40)]
REPRO = [("RecNo", "i"), ("AnimalKey", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 20),
         ("Lot", 40), ("Category", 40), ("EventKind", "i"), ("EventLabel", 40),
         ("CalvingRank", "i"), ("EventDate", 10), ("CheckDate", 10), ("DueDate", 10),
         ("BullNationalNo", 20), ("BullName", 40), ("BullBreed", 40), ("Practitioner", 40),
         ("Observation", 200), ("CalfNo", "i"), ("CalvingEase", "i"), ("MedicRecNo", "i"),
         ("OrdoRecNo", "i"), ("R3", "i"), ("R4", "i"), ("R5", 10), ("R6", 10), ("R7", 40),
         ("R8", 40)]
LACTA = [("RecNo", "i"), ("Shown", 20), ("LactationNo", "i"), ("LastControlNo", "i"),
         ("LastControlDate", 10), ("CalvingDate", 10), ("EndDate", 10), ("PlannedDryOff", 10),
         ("Cumulated", 10), ("R1", 10)]
MILK = [("RecNo", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 20), ("Age", 10), ("Lot", 40),
        ("AnimalsInControl", "i"), ("CalvingDate", 10), ("LactationNo", "i"), ("PeriodStart", 10),
        ("ControlDate", 10), ("PeriodDays", "i"), ("ControlNo", "i"), ("Reference", 10),
        ("Controller", 40), ("CowsControlled", "i"), ("CowsLactating", "i"), ("CowsExcluded", "i"),
        ("DaysExcluded", "i"), ("CowsDry", "i"), ("Quantity", 10), ("Cumulated", 10),
        ("DailyYield", 10), ("FatRate", 10), ("ProteinRate", 10), ("Germs", 10), ("CellCount", 10),
        ("Spores", 10), ("Lipolysis", 10), ("Inhibitors", 10), ("MastitisDate", 10), ("R1", 10),
        ("Observation", 300), ("R2", "i"), ("R3", "i"), ("R4", 10), ("R5", 10), ("R6", 40),
        ("R7", 40)]
WEIGHING = [("RecNo", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 20), ("Category", 40),
            ("Lot", 40), ("Aptitude", 40), ("Level", "i"), ("R1", 200), ("R2", 20),
            ("WeighingDate", 10), ("AgeDays", "i"), ("BirthWeight", 10), ("TotalWeight", 10),
            ("GroupSize", "i"), ("Weight", 10), ("DailyGain", 10), ("DailyGainDeviation", 10),
            ("GainSinceBirth", 10), ("WeightDeviation", 10), ("Observation", 200),
            ("TargetDailyGain", 10), ("TargetDate", 10), ("WeightAtTargetDate", 10),
            ("TargetWeight", 10), ("TargetWeightDate", 10), ("R3", "i"), ("R4", "i"), ("R5", 10),
            ("R6", 10), ("R7", 40), ("R8", 40)]
MEDIC = [("RecNo", "i"), ("AnimalKey", "i"), ("Shown", 20), ("WorkNo", "i"), ("Name", 40),
         ("Lot", 40), ("InterventionDate", 10), ("InterventionKind", "i"), ("Practitioner", 40),
         ("Affection", 40), ("PrescriptionNo", 20), ("Cost", 10), ("Analyses", 200),
         ("Observation", 200), ("TreatmentStart", 10), ("TreatmentEnd", 10), ("Recall", 10),
         ("MilkWithdrawalDays", 10), ("MeatWithdrawalDays", 10), ("MilkingsDiscarded", 10),
         ("R1", 40), ("R2", 40), ("R3", 10), ("R4", 10)]
MEDICINE = [("ProductName", 40), ("ActiveSubstance", 40), ("AdministrationMode", 40),
            ("Packaging", 40), ("DoseQty", 10), ("DoseUnit", 10), ("DosePer", 20),
            ("TimesPerDay", 10), ("FrequencyMode", "i"), ("FrequencyDays", 10),
            ("MilkWithdrawalDays", 10), ("MeatWithdrawalDays", 10), ("MilkingsDiscarded", 10),
            ("Use", "i"), ("Indication", 40), ("Observations", 200), ("Supplier", 40),
            ("Invoice", 20), ("PurchaseDate", 10), ("UnitCost", 10), ("TotalQty", 10),
            ("ExpiryDate", 10)]
AGENDA = [("RecNo", "i"), ("Date", 10), ("Module", 20), ("SourceRecNo", "i"), ("Subject", 40),
          ("Animal", 40), ("Lot", 40), ("Note", 120)]
ORDO = ([("RecNo", "i"), ("PrescriptionNo", 20)] + MEDICINE +
        [("TreatmentStart", 10), ("TreatmentEnd", 10), ("RecallDate", 10), ("R1", 40), ("R2", 40),
         ("R3", 10), ("R4", 10)])


def record(layout, length, slot, **values):
    out = b""
    for name, kind in layout:
        v = values.get(name)
        if kind == "i":
            out += struct.pack("<h", v or 0)
        else:
            text = (v or "").encode("cp1252")[:kind]
            out += text + b" " * (kind - len(text))
    assert len(out) == length, (len(out), length)
    return out + b"\0" * (slot - length)


def d(text):
    return datetime.datetime.strptime(text, "%d/%m/%Y").date()


def f(date):
    return date.strftime("%d/%m/%Y")


PH, NO = "66 Prim' Holstein", "56 Normande"
HERD = "5342"  # the farm's part of the national numbers
# Bulls of the artificial insemination centres: number, name, breed, (dam, sire) as names only.
BULLS = {
    "Hélios": ("5096312478", NO, ("Jonquille", "Récital")),
    "Olympe": ("2998127734", PH, ("Lady", "Mascotte")),
    "Tarot": ("5097003321", NO, ("Fauvette", "Ulm")),
    "Fidèle": ("3597441210", PH, ("Ondine", "Baron")),
}
# The herd: work number, name, breed, sex, birth, category, lot, dam (work number or a name of
# an outside cow), sire (a bull of BULLS), entry.
COWS, HEIFERS, CALVES = "0001 Vaches laitières", "0002 Génisses", "0003 Veaux"
HERD_ROWS = [
    (4501, "Marguerite", NO, "F", "12/03/2017", "Vaches laitières", COWS, "Rosalie", "Tarot", "A"),
    (4512, "Églantine", PH, "F", "02/04/2018", "Vaches laitières", COWS, "Gardénia", "Olympe", "A"),
    (4523, "Capucine", PH, "F", "20/02/2018", "Vaches laitières", COWS, "Gardénia", "Fidèle", "N"),
    (4534, "Noisette", NO, "F", "08/09/2019", "Vaches laitières", COWS, 4501, "Hélios", "N"),
    (4545, "Pâquerette", NO, "F", "17/10/2019", "Vaches laitières", COWS, 4501, "Tarot", "N"),
    (4556, "Violette", PH, "F", "03/01/2020", "Vaches laitières", COWS, 4512, "Fidèle", "N"),
    (4567, "Câline", PH, "F", "26/02/2020", "Vaches laitières", COWS, 4523, "Olympe", "N"),
    (4578, "Bergamote", NO, "F", "11/11/2020", "Vaches laitières", COWS, 4534, "Tarot", "N"),
    (4589, "Framboise", PH, "F", "30/12/2020", "Vaches laitières", COWS, 4512, "Olympe", "N"),
    (4590, "Mirabelle", NO, "F", "14/01/2021", "Vaches laitières", COWS, 4545, "Hélios", "N"),
    (4601, "Réglisse", PH, "F", "05/02/2023", "Génisses 1 à 2 ans", HEIFERS, 4556, "Olympe", "N"),
    (4612, "Olive", NO, "F", "10/03/2023", "Génisses 1 à 2 ans", HEIFERS, 4545, "Hélios", "N"),
    (4623, "Praline", PH, "F", "22/04/2022", "Génisses 1 à 2 ans", HEIFERS, 4523, "Fidèle", "N"),
    (4634, "Cerise", PH, "F", "14/05/2022", "Génisses 1 à 2 ans", HEIFERS, 4567, "Olympe", "N"),
    (4645, "Prunelle", PH, "F", "08/01/2024", "Génisses < 1 an", CALVES, 4589, "Fidèle", "N"),
    (4656, "Caramel", NO, "M", "21/01/2024", "Bovins viande < 1 an", CALVES, 4578, "Hélios", "N"),
    (4667, "Vanille", NO, "F", "15/02/2024", "Génisses < 1 an", CALVES, 4590, "Tarot", "N"),
    (4678, "Ulysse", PH, "M", "02/03/2024", "Bovins viande < 1 an", CALVES, 4512, "Olympe", "N"),
    (4689, "Tonnerre", NO, "M", "19/06/2019", "Taureaux", HEIFERS, "Fauvette", "Hélios", "A"),
    (4700, "Bijou", PH, "M", "03/11/2023", "Bovins viande < 1 an", CALVES, 4556, "Fidèle", "N"),
]
PLACES = {COWS: ("Prairie du Moulin", "Stabulation libre"),
          HEIFERS: ("Pré des Saules", "Hangar des génisses"),
          CALVES: ("", "Nurserie")}
LOT_SINCE = {COWS: "01/11/2023", HEIFERS: "15/11/2023", CALVES: "01/01/2024"}
ENTRY = {"N": "N  Entrée Naissance", "A": "A  Entrée Achat"}
SUPPLIER = "EARL du Bocage"


def number(work):
    return HERD + "%02d" % (work // 10000) + "%04d" % (work % 10000)


def shown(work):
    return "FR " + number(work)


ROWS = {row[0]: row for row in HERD_ROWS}
NO_OF = {row[0]: i + 1 for i, row in enumerate(HERD_ROWS)}


def parents(key):
    """(dam, sire) of an animal of the herd, a bull or an outside cow: each (breed, number, name)
    or None."""
    if key in ROWS:
        _, _, breed, _, _, _, _, dam, sire, _ = ROWS[key]
        dam_entry = ((ROWS[dam][2], number(dam), ROWS[dam][1]) if dam in ROWS
                     else (breed, "", dam))
        bull = BULLS[sire]
        return dam_entry, (bull[1], bull[0], sire)
    if key in BULLS:
        number_, breed, (dam, sire) = BULLS[key]
        return (breed, "", dam), (breed, "", sire)
    return None, None


def pedigree(work):
    """The fourteen ancestor slots: slot 0 the dam, 1 the sire, the parents of slot s at 2s+2
    and 2s+3."""
    slots = [None] * 14
    keys = [None] * 14
    dam, sire = parents(work)
    slots[0], slots[1] = dam, sire
    keys[0] = ROWS[work][7]
    keys[1] = ROWS[work][8]
    for s in range(6):
        if slots[s] is None or keys[s] is None:
            continue
        pd, ps = parents(keys[s])
        if 2 * s + 3 < 14:
            slots[2 * s + 2], slots[2 * s + 3] = pd, ps
            if keys[s] in ROWS:
                keys[2 * s + 2], keys[2 * s + 3] = ROWS[keys[s]][7], ROWS[keys[s]][8]
            elif keys[s] in BULLS:
                keys[2 * s + 2], keys[2 * s + 3] = None, None
    return slots


def genea(n, work):
    _, name, *_ = ROWS[work]
    out = struct.pack("<h", n) + shown(work)[:10].encode().ljust(10) + struct.pack("<h", work)
    out += name.encode("cp1252").ljust(40) + struct.pack("<h", 0)

    def ancestor(entry):
        breed, num, nm = entry or ("", "", "")
        return (breed.encode("cp1252").ljust(40) + struct.pack("<h", 1 if num else 0) +
                num.encode().ljust(20) + nm.encode("cp1252").ljust(40))
    slots = pedigree(work)
    out += ancestor(slots[0]) + struct.pack("<h", 2) + b"".join(ancestor(s) for s in slots[1:])
    out += b" " * 200 + b"\0\0\0\0" + b" " * 100
    assert len(out) == 1790, len(out)
    return out + b"\0" * 4


def write(relative, data):
    path = os.path.join(OUT, *relative.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def counter(relative, n):
    write(relative, b"%d\r\n" % n)


# The cows' lactations: work number, calving rank, calving date (the calf's work number or None),
# state (1 in milk, -1 dry), daily yields of the monthly controls since the calving.
LACTATIONS = [
    (4501, 5, "12/10/2023", None, 1, [31.5, 29.8, 27.2, 26.0, 24.1]),
    (4512, 4, "02/03/2024", 4678, 1, []),
    (4523, 4, "05/11/2023", None, 1, [36.2, 35.0, 33.4, 31.9]),
    (4534, 3, "25/04/2023", None, -1, [28.0, 27.1, 25.3, 23.8, 21.0, 18.6, 15.2]),
    (4545, 3, "20/09/2023", None, 1, [30.4, 29.0, 27.7, 26.3, 25.0, 23.9]),
    (4556, 2, "03/11/2023", 4700, 1, [33.1, 32.4, 30.8, 29.5]),
    (4567, 2, "15/12/2023", None, 1, [34.0, 33.2, 31.7]),
    (4578, 2, "21/01/2024", 4656, 1, [27.9, 27.0]),
    (4589, 1, "08/01/2024", 4645, 1, [29.3, 28.8]),
    (4590, 1, "15/02/2024", 4667, 1, [24.6]),
]
# The agenda: date, module, subject, animal, lot, note (the events' reminders are added to it).
REMINDERS = [
    ("12/03/2024", "Sanitaire", "Traitement", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("13/03/2024", "Sanitaire", "Traitement", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("14/03/2024", "Sanitaire", "Traitement", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("15/03/2024", "Sanitaire", "Rémanence", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("16/03/2024", "Sanitaire", "Rémanence", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("17/03/2024", "Sanitaire", "Rémanence", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("18/03/2024", "Sanitaire", "Rémanence", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("19/03/2024", "Sanitaire", "Rémanence", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("20/03/2024", "Sanitaire", "Rémanence", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("21/03/2024", "Sanitaire", "Rémanence", "FR 5342004523 4523 Capucine", COWS, "Mammite"),
    ("19/03/2024", "Sanitaire", "Rappel", "FR 5342004523 4523 Capucine", COWS, "Contrôle du quartier"),
    ("22/03/2024", "Identification", "Entrée", "FR 5342004678 4678 Ulysse", CALVES, "Notifier la naissance"),
    ("27/03/2024", "Divers", "Divers", "", "", "Livraison d'aliment"),
    ("02/04/2024", "Mouvements", "Divers", "", COWS, "Mise à l'herbe, Prairie du Moulin"),
    ("10/04/2024", "Lait", "Divers", "", COWS, "Contrôle laitier"),
    ("15/04/2024", "Viande", "Divers", "", CALVES, "Pesée des veaux"),
]
CONTROL_DAYS = ["15/11/2023", "13/12/2023", "16/01/2024", "14/02/2024", "13/03/2024",
                "15/10/2023", "14/09/2023", "16/08/2023", "12/07/2023", "14/06/2023"]


def main():
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    write("Init.fic", b"1\r\n")
    write("ExplAdmin.fic",
          '"GAEC de la Haie","053123456","Lebreton","La Haie Bérard","53200","Château-Gontier",,,,,,"FR53421234",,,,,,,\r\n'
          .encode("cp1252"))
    write("Propos/Paramètres/Affichages.fic", b"1,10,1,1,68,1,0,0,8\r\n")

    animals, exits, genealogies, states, lot_entries = [], [], [], [], []
    lactation_of = {row[0]: row for row in LACTATIONS}
    for n, (work, name, breed, sex, birth, category, lot, dam, sire, entry) in enumerate(HERD_ROWS, 1):
        sold = work == 4700
        place1, place2 = PLACES[lot]
        bought = entry == "A"
        entry_date = "14/04/2019" if work == 4501 else "20/05/2019" if bought else birth
        animals.append(record(
            ANIMAL, 1278, 1288, RecNo=n, CountryCode="FR", NationalNo=number(work), WorkNo=work,
            Name=name, Breed=breed, Destination=1 if sex == "M" and category != "Taureaux" else 0,
            HerdType=0, EntryType=ENTRY[entry], ExitMarker="E" if sold else " ",
            EntryDate=entry_date, EntryTime="", EntryWeight="",
            IdentNotif=0 if work in (4678, 4667) else 1,
            NotificationDate="__/__/____" if work in (4678, 4667) else entry_date,
            PassportDate="__/__/____", BirthDate=birth,
            BirthWeight="42" if sex == "M" else "38" if not bought else "",
            BirthOrigin="" if bought else "GAEC de la Haie", Sex=sex,
            PurchaseOrigin=SUPPLIER if bought else "", Category=category, Lot=lot,
            Location1=place1, Location2=place2, LotSince=LOT_SINCE[lot]))
        exits.append(record(
            EXIT, 657, 657, RecNo=n, Shown=shown(work), WorkNo=work, Name=name, Breed=breed,
            ExitType="E  Sortie Elevage ou Vente" if sold else "",
            Destination="SARL Bretagne Veaux" if sold else "",
            ExitDate="15/12/2023" if sold else "__/__/____", Notified=1 if sold else 0,
            NotifDate="18/12/2023" if sold else "__/__/____", PassportDate="__/__/____",
            Live="58" if sold else "", Price="320" if sold else ""))
        genealogies.append(genea(n, work))
        lact = lactation_of.get(work)
        states.append(record(
            ETAT, 246, 246, RecNo=n, Shown=shown(work), WorkNo=work, Name=name,
            Destination=1 if sex == "M" and category != "Taureaux" else 0, HerdType=0,
            LactationState=lact[4] if lact else 0, LactationRank=lact[1] if lact else 0,
            LactationDate=lact[2] if lact else "",
            HealthSubject="Mammite" if work == 4523 else "",
            HealthDate="12/03/2024" if work == 4523 else "",
            MilkWithdrawalEnd="21/03/2024" if work == 4523 else ""))
        lot_entries.append((shown(work), lot, LOT_SINCE[lot], place1, place2))
    count = len(HERD_ROWS)
    write("Identite/Identites.fic", b"".join(animals))
    counter("Identite/CourIdentites.fic", count)
    write("Identite/Sorties.fic", b"".join(exits))
    write("Identite/Généa.fic", b"".join(genealogies))
    write("Identite/Etat.fic", b"".join(states))

    # The lots, their stays (the cows went out to grass in the spring, then in for the winter).
    lots = [(1, "Vaches laitières", COWS), (2, "Génisses", HEIFERS), (3, "Veaux", CALVES)]
    stays = [
        (1, "Vaches laitières", "Prairie du Moulin", "Stabulation libre", "01/04/2023", "31/10/2023"),
        (2, "Génisses", "Pré des Saules", "", "15/04/2023", "14/11/2023"),
        (1, "Vaches laitières", "Prairie du Moulin", "Stabulation libre", "01/11/2023", ""),
        (2, "Génisses", "Pré des Saules", "Hangar des génisses", "15/11/2023", ""),
        (3, "Veaux", "", "Nurserie", "01/01/2024", ""),
    ]
    current = {1: 3, 2: 4, 3: 5}
    write("Identite/Lots.fic", b"".join(
        record(LOT, 398, 398, RecNo=no, CurStayNo=current[no], LotNo=no, Name=name,
               Location1=PLACES[label][0], Location2=PLACES[label][1], Since=LOT_SINCE[label])
        for no, name, label in lots))
    counter("Identite/CourLots.fic", len(lots))
    write("Identite/MvtLots.fic", b"".join(
        record(LOT, 398, 398, RecNo=i, CurStayNo=i, LotNo=no, Name=name, Location1=l1,
               Location2=l2, Since=since, Until=until)
        for i, (no, name, l1, l2, since, until) in enumerate(stays, 1)))
    counter("Identite/CourMvtLots.fic", len(stays))
    write("Identite/AnimLots.fic", b"".join(
        record(ANIMAL_LOT, 205, 205, RecNo=i, Shown=s, Lot=lot, Kind="E", Date=date,
               Location1=l1, Location2=l2)
        for i, (s, lot, date, l1, l2) in enumerate(lot_entries, 1)))
    counter("Identite/CourAnimLots.fic", len(lot_entries))

    # Reproduction: each cow's calving, then an insemination for the cows calved long enough ago.
    events, lactations, controls = [], [], []
    for work, rank, calving, calf, state, yields in LACTATIONS:
        n = NO_OF[work]
        name = ROWS[work][1]
        sire = ROWS[calf][8] if calf else ("Hélios" if ROWS[work][2] == NO else "Fidèle")
        events.append(dict(AnimalKey=n, Shown=shown(work), WorkNo=work, Name=name, Lot=COWS,
                           Category="Vaches laitières", EventKind=9, EventLabel="Vêlage",
                           CalvingRank=rank, EventDate=calving, CalfNo=NO_OF.get(calf, 0),
                           CalvingEase=1))
        calved = d(calving)
        if (TODAY - calved).days > 80:
            # Noisette, dry since January, is due to calve now.
            service = calved + datetime.timedelta(days=55 if work == 4534 else 75)
            bull = "Olympe" if ROWS[work][2] == PH else "Tarot"
            events.append(dict(AnimalKey=n, Shown=shown(work), WorkNo=work, Name=name, Lot=COWS,
                               Category="Vaches laitières", EventKind=2, EventLabel="Insémination",
                               CalvingRank=rank, EventDate=f(service),
                               CheckDate=f(service + datetime.timedelta(days=21)),
                               DueDate=f(service + datetime.timedelta(days=282)),
                               BullNationalNo=BULLS[bull][0], BullName=bull,
                               BullBreed=BULLS[bull][1], Practitioner="Coopérative d'insémination"))
        if state == -1:
            events.append(dict(AnimalKey=n, Shown=shown(work), WorkNo=work, Name=name, Lot=COWS,
                               Category="Vaches laitières", EventKind=8, EventLabel="Tarissement",
                               CalvingRank=rank, EventDate="25/01/2024"))
        # Its lactation and its monthly controls.
        days = sorted((d(c) for c in CONTROL_DAYS if d(c) > calved))[:len(yields)]
        total, start = 0, calved
        for no, (day, y) in enumerate(zip(days, yields), 1):
            period = (day - start).days
            total += round(period * y)
            controls.append(dict(Shown=shown(work), WorkNo=work, Name=name,
                                 Age="%d ans" % ((TODAY - d(ROWS[work][4])).days // 365), Lot=COWS,
                                 AnimalsInControl=9, CalvingDate=calving, LactationNo=rank,
                                 PeriodStart=f(start), ControlDate=f(day), PeriodDays=period,
                                 ControlNo=no, Controller="Contrôle laitier Mayenne",
                                 Quantity="%d" % round(period * y), Cumulated="%d" % total,
                                 DailyYield="%.1f" % y, FatRate="%.1f" % (39.5 + no * 0.6),
                                 ProteinRate="%.1f" % (31.8 + no * 0.4),
                                 CellCount="%d" % (410 if work == 4523 and no == 4 else 95 + 12 * no)))
            start = day
        lactations.append(dict(Shown=shown(work), LactationNo=rank, LastControlNo=len(days),
                               LastControlDate=f(days[-1]) if days else "", CalvingDate=calving,
                               EndDate=f(days[-1]) if days else "",
                               PlannedDryOff=f(calved + datetime.timedelta(days=305)),
                               Cumulated="%d" % total if days else ""))
    # The reminders of the events: the heat to watch three weeks after an insemination, the
    # calving due, the drying off two months before.
    for e in events:
        animal = "%s %04d %s" % (e["Shown"], e["WorkNo"], e["Name"])
        if e["EventKind"] == 2:
            REMINDERS.append((e["CheckDate"], "Repro", "Chaleurs", animal, COWS, ""))
            due = d(e["DueDate"])
            REMINDERS.append((e["DueDate"], "Repro", "Vêlage", animal, COWS, ""))
            REMINDERS.append((f(due - datetime.timedelta(days=60)), "Repro", "Tarissement", animal,
                              COWS, ""))
    events.sort(key=lambda e: d(e["EventDate"]))
    write("Sanitaire/Repro.fic", b"".join(record(REPRO, 652, 652, RecNo=i, **e)
                                           for i, e in enumerate(events, 1)))
    counter("Sanitaire/CourRepro.fic", len(events))
    write("Production/Lacta.fic", b"".join(record(LACTA, 86, 86, RecNo=i, **l)
                                            for i, l in enumerate(lactations, 1)))
    counter("Production/CourLacta.fic", len(lactations))
    controls.sort(key=lambda c: d(c["ControlDate"]))
    write("Production/Lait.fic", b"".join(record(MILK, 716, 716, RecNo=i, **c)
                                           for i, c in enumerate(controls, 1)))
    counter("Production/CourLait.fic", len(controls))

    REMINDERS.sort(key=lambda r: d(r[0]))
    write("Agendas/Agenda.fic", b"".join(
        record(AGENDA, 274, 274, RecNo=i, Date=date, Module=module, Subject=subject, Animal=animal,
               Lot=lot, Note=note)
        for i, (date, module, subject, animal, lot, note) in enumerate(REMINDERS, 1)))
    counter("Agendas/CourAgenda.fic", len(REMINDERS))
    # The note of the day.
    write("Agendas/20240320.rtf",
          b"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
          b"\\pard\\f0\\fs20 \\b Mercredi\\b0\\par\r\n"
          b"Capucine : quartier arri\\'e8re gauche \\'e0 revoir ce soir, lait jet\\'e9 jusqu'au 21.\\par\r\n"
          b"Appeler l'ins\\'e9minateur pour Framboise (chaleurs ce matin).\\par\r\n"
          b"Commander 3 tonnes de correcteur azot\\'e9.\\par\r\n}")

    # The weighing of the heifers and calves on 01/03/2024.
    weighings = []
    for work, weight in [(4601, 352), (4612, 331), (4623, 448), (4634, 436), (4645, 76),
                         (4656, 74), (4667, 52)]:
        _, name, _, sex, birth, category, lot, *_ = ROWS[work]
        age = (datetime.date(2024, 3, 1) - d(birth)).days
        birth_weight = 42 if sex == "M" else 38
        gain = (weight - birth_weight) / age * 1000
        weighings.append(record(
            WEIGHING, 824, 824, RecNo=len(weighings) + 1, Shown=shown(work), WorkNo=work,
            Name=name, Category=category, Lot=lot, WeighingDate="01/03/2024", AgeDays=age,
            BirthWeight="%d" % birth_weight, TotalWeight="%d" % weight, GroupSize=1,
            Weight="%d" % weight, DailyGain="%d" % round(gain),
            GainSinceBirth="%d" % (weight - birth_weight)))
    write("Production/Viande.fic", b"".join(weighings))
    counter("Production/CourViande.fic", len(weighings))

    # Health: the herd's prophylaxis in January, and Capucine's mastitis with its prescription.
    medic, ordo = [], []
    for work in [w for w, *_ in LACTATIONS] + [4601, 4612, 4623, 4634, 4689]:
        _, name, _, _, _, _, lot, *_ = ROWS[work]
        medic.append(dict(AnimalKey=NO_OF[work], Shown=shown(work), WorkNo=work, Name=name,
                          Lot=lot, InterventionDate="16/01/2024", InterventionKind=0,
                          Practitioner="Cabinet vétérinaire du Haut-Anjou",
                          Affection="Prophylaxie IBR", PrescriptionNo="", Cost="4.50"))
    medic.append(dict(AnimalKey=NO_OF[4523], Shown=shown(4523), WorkNo=4523, Name="Capucine",
                      Lot=COWS, InterventionDate="12/03/2024", InterventionKind=1,
                      Practitioner="Cabinet vétérinaire du Haut-Anjou", Affection="Mammite",
                      PrescriptionNo="2024-0312", Cost="38.00",
                      Observation="Quartier arrière gauche, lait grumeleux",
                      TreatmentStart="12/03/2024", TreatmentEnd="14/03/2024", Recall="19/03/2024",
                      MilkWithdrawalDays="7", MeatWithdrawalDays="4", MilkingsDiscarded="14"))
    ordo.append(dict(PrescriptionNo="2024-0312", ProductName="Injecteur intramammaire",
                     ActiveSubstance="Céfalexine, kanamycine", AdministrationMode="Intramammaire",
                     Packaging="Injecteur", DoseQty="1", DoseUnit="injecteur", DosePer="quartier",
                     TimesPerDay="2", MilkWithdrawalDays="5", MeatWithdrawalDays="10",
                     MilkingsDiscarded="10", Use=1, Indication="Mammite clinique",
                     TreatmentStart="12/03/2024", TreatmentEnd="13/03/2024"))
    ordo.append(dict(PrescriptionNo="2024-0312", ProductName="Anti-inflammatoire injectable",
                     ActiveSubstance="Kétoprofène", AdministrationMode="Intramusculaire",
                     Packaging="Flacon 100 ml", DoseQty="3", DoseUnit="ml", DosePer="100 kg",
                     TimesPerDay="1", MilkWithdrawalDays="0", MeatWithdrawalDays="4", Use=1,
                     Indication="Inflammation", TreatmentStart="12/03/2024",
                     TreatmentEnd="14/03/2024"))
    write("Sanitaire/Medic.fic", b"".join(record(MEDIC, 788, 788, RecNo=i, **m)
                                           for i, m in enumerate(medic, 1)))
    counter("Sanitaire/CourMedic.fic", len(medic))
    write("Sanitaire/OrdoMedic.fic", b"".join(record(ORDO, 746, 746, RecNo=i, **o)
                                               for i, o in enumerate(ordo, 1)))
    counter("Sanitaire/CourOrdo.fic", len(ordo))


if __name__ == "__main__":
    main()
