"""What the fixture scripts of the journeys share: loading another journey set's fixture script as a
module, so that a data folder can be built on top of another set's."""
import os
import sys
import types

JOURNEYS = os.path.dirname(os.path.abspath(__file__))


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
