"""Loads an extension module from a file, without disturbing the interpreter's module of the same name."""

import importlib.util
import sys
from pathlib import Path


def load(path, name=None):
    """The module `name` in the shared object `path`; by default the one that the file is named after."""
    name = name or Path(path).stem
    # Loading enters the module in sys.modules, and loading it again would overwrite the module found there.
    namesake = sys.modules.pop(name, None)
    try:
        return importlib.util.module_from_spec(importlib.util.spec_from_file_location(name, path))
    finally:
        sys.modules.pop(name, None)
        if namesake:
            sys.modules[name] = namesake
