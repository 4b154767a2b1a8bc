"""The modules of the build under test, never the interpreter's own of the same names."""

import functools

from examples.load_by_file import load
from tests.harness import BUILD


@functools.cache
def built(file, name=None, folder="pymodules"):
    path = BUILD / folder / f"{file}.so"
    module = load(path, name)
    assert module.__file__ == str(path)
    return module


def probe():
    return built("probe", folder="tests/pymodules")
