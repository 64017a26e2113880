"""What the fixture scripts of the journeys share: the layout of the animal record, and loading another
journey set's fixture script as a module, so that a data folder can be built on top of another set's."""
import os
import sys
import types

JOURNEYS = os.path.dirname(os.path.abspath(__file__))

# The fields of an animal record in file order: a width in characters for a text, "i" for a 16-bit
# number.
ANIMAL = [("RecNo", "i"), ("CountryCode", 2), ("NationalNo", 20), ("WorkNo", "i"), ("Name", 40),
          ("Breed", 40), ("Destination", "i"), ("HerdType", "i"), ("EntryType", 40),
          ("ExitMarker", 1), ("EntryDate", 10), ("EntryTime", 5), ("EntryWeight", 10),
          ("IdentNotif", "i"), ("NotificationDate", 10), ("PassportFlag", "i"),
          ("PassportDate", 10), ("BirthDate", 10), ("BirthTime", 5), ("BirthWeight", 10),
          ("BirthAttendant", 40), ("BirthNote", 200), ("BirthReserved", "i"), ("BirthOrigin", 40),
          ("Sex", 3), ("CalvingEase", "i"), ("PurchaseOrigin", 40), ("Carrier", 40),
          ("Vehicle", 15), ("Invoice", 15), ("PHead", 10), ("PTotW", 10), ("PUnitW", 10),
          ("PTotP", 10), ("PUnitP", 10), ("EntryNote", 200), ("Category", 40), ("State", "i"),
          ("Lot", 40), ("Location1", 40), ("Location2", 40), ("LotSince", 10), ("LotUntil", 10),
          ("LotNote", 80), ("PhotoRef", 40), ("R1", "i"), ("R2", "i"), ("R3", 10), ("R4", 10),
          ("R5", 40), ("R6", 40)]


def load(name, relative):
    """Runs the fixture script at `relative` (from the journeys folder, with /) as the module `name`,
    without its main part, and returns it. The module is also known by `name` to later imports."""
    path = os.path.join(JOURNEYS, *relative.split("/"))
    module = types.ModuleType(name)
    module.__file__ = path
    sys.modules[name] = module
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module
