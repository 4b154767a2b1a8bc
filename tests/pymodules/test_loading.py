"""What each shared object exports, and loading one by its file name."""

import sys
import types

import pytest

from examples.load_by_file import load
from tests.harness import BUILD, exported_symbols, run_python
from tests.pymodules.built import built

INTERFACES = {
    "_bisect": ("bisect bisect_left bisect_right insort insort_left insort_right", ""),
    "_crypt": ("crypt", ""),
    "_fanload": ("", "PyInit__fanload_foo PyInit__fanload_bar"),
    "_md5": ("md5", ""),
    "_multiprocessing": ("SemLock flags", "SemLockType BufferTooShort ProcessError mp_SetError"),
    "grp": ("getgrall getgrgid getgrnam struct_group", ""),
}


@pytest.mark.parametrize("name", INTERFACES)
def test_interface(name):
    attributes, symbols = INTERFACES[name]
    module = built(name)
    assert [key for key in dir(module) if not key.startswith("__")] == attributes.split()
    assert exported_symbols(module.__file__) == {f"PyInit_{name}", *symbols.split()}


def test_three_modules_from_one_file():
    for name in ["_fanload", "_fanload_foo", "_fanload_bar"]:
        module = built("_fanload", name)
        assert (module.__name__, module.__doc__) == (name, f"{name} doc")


def test_loading_leaves_a_namesake_alone(monkeypatch):
    namesake = types.ModuleType("_md5")
    monkeypatch.setitem(sys.modules, "_md5", namesake)
    for _ in range(2):
        assert load(BUILD / "pymodules" / "_md5.so").md5
    assert sys.modules["_md5"] is namesake and not hasattr(namesake, "md5")


def test_multiprocessing_needs_its_package():
    script = """
import sys
from examples.load_by_file import load
sys.modules["multiprocessing"] = None
load(sys.argv[1])
"""
    result = run_python("-c", script, BUILD / "pymodules" / "_multiprocessing.so")
    assert "ModuleNotFoundError: import of multiprocessing halted" in result.stderr
