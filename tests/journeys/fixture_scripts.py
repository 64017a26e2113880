"""What the fixture scripts of the journeys share: the records, built from the program's own layouts, and
loading another journey set's fixture script as a module, so that a data folder can be built on top of
another set's."""
import json
import os
import struct
import sys
import types

JOURNEYS = os.path.dirname(os.path.abspath(__file__))

# The byte layout of every record type, written from the program's record tables by
# `telmaro-layouts` (the test journey/layouts holds the two together).
with open(os.path.join(JOURNEYS, "layouts.json"), encoding="utf-8") as _layouts:
    LAYOUTS = json.load(_layouts)
_PACK = {"i16": "<h", "i32": "<i", "f32": "<f", "f64": "<d"}


def fields(kind):
    """The fields of record type `kind` (a name of layouts.json): name -> (kind, offset, width)."""
    return {name: (k, at, width) for name, k, at, width in LAYOUTS[kind]["fields"]}


def offset(kind, field):
    """Where `field` of record type `kind` begins in its slot."""
    return fields(kind)[field][1]


def slot_length(kind):
    return LAYOUTS[kind]["slot"]


def record(kind, **values):
    """One slot of record type `kind` holding `values` by field name: a text is cut to its width
    and filled with blanks, a number not given is 0, the slot beyond the record holds zeros."""
    layout = fields(kind)
    unknown = set(values) - set(layout)
    if unknown:
        raise KeyError("%s has no field %s" % (kind, ", ".join(sorted(unknown))))
    out = bytearray(slot_length(kind))
    for name, (k, at, width) in layout.items():
        value = values.get(name)
        if k == "text":
            out[at:at + width] = (value or "").encode("cp1252")[:width].ljust(width, b" ")
        else:
            out[at:at + width] = struct.pack(_PACK[k], value or 0)
    return bytes(out)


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


def write_file(path, data):
    """`data` as the file `path`, the folders on the way made."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
