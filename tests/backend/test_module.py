"""Importing the module, its constants, shared libraries and the example."""

import functools
import os
import sys

import _tundrel_backend
import pytest

from tests.backend.common import *
from tests.harness import ROOT, exported_symbols, run_python

peer = load_library(str(PEER))


def test_exports_only_its_initialiser():
    assert exported_symbols(_tundrel_backend.__file__) == {"PyInit__tundrel_backend"}


def test_constants():
    for name in ["LAZY", "NOW", "GLOBAL", "LOCAL", "NODELETE", "NOLOAD", "DEEPBIND"]:
        assert getattr(_tundrel_backend, f"RTLD_{name}") == getattr(os, f"RTLD_{name}")
    assert FFI_CDECL == FFI_DEFAULT_ABI == function(VOID).abi
    assert _tundrel_backend.__version__ == "0.9.2"


@pytest.mark.parametrize("version", ["'{}.{}0.1'", "'{}.1.0'", "'4.{1}.0'", "None"])
def test_refuses_another_interpreter(version):
    major, minor = sys.version_info[:2]
    pretended = version.format(major, minor)
    result = run_python("-c", f"import sys; sys.version = {pretended}; import _tundrel_backend")
    assert result.stderr.endswith(f"ImportError: this module was compiled for Python {major}.{minor}\n")


def test_types_are_closed():
    ints = newp(array(INT), 1)
    objects = [libc, INT, POINT.fields[0][1], NULL, ints, newp_handle(VOID_P, 0), iter(ints), buffer(ints)]
    names = ["Library", "CTypeDescr", "CField", "CData", "CDataOwn", "CDataOwnGC", "CDataIter", "buffer"]
    for each, name in zip(map(type, objects), names):
        assert repr(each) == f"<class '_tundrel_backend.{name}'>"
        pytest.raises(TypeError, each)
        pytest.raises(TypeError, object.__new__, each)
        pytest.raises(TypeError, type, "Derived", (each,), {})


def test_function_can_be_wrapped():
    wrapper = functools.wraps(libc.load_function(function(INT, INT), "abs"))(lambda: None)
    assert (wrapper.__module__, wrapper.__name__) == ("_tundrel_backend", "<cdata>")


def test_library_variables():
    assert repr(libc) == repr(load_library()) == "<clibrary '<None>'>"
    assert peer.read_variable(INT, "counter") == 7
    peer.write_variable(INT, "counter", -5)
    assert cast(INT_P, peer.load_function(VOID_P, "counter"))[0] == -5
    assert string(peer.read_variable(CHAR_P, "greeting")) == b"hello"
    peer.read_variable(array(INT, 3), "table")[1] = 20
    assert list(peer.read_variable(array(INT, 3), "table")) == [1, 20, 3]


def test_global_library_with_an_undecodable_name(tmp_path):
    compile_library(tmp_path, "int answer = 42;")
    path = os.fsdecode(bytes(tmp_path) + b"/\xff.so")
    os.rename(tmp_path / "library.so", path)
    library = load_library(path, RTLD_GLOBAL)
    assert library.read_variable(INT, "answer") == libc.read_variable(INT, "answer") == 42


def test_library_is_closed_with_its_object(tmp_path):
    library, path = compile_library(tmp_path, ""), str(tmp_path / "library.so")
    assert repr(load_library(path, RTLD_NOLOAD)) == f"<clibrary '{path}'>"
    del library
    pytest.raises(OSError, load_library, path, RTLD_NOLOAD)


def test_example():
    assert run_python(ROOT / "examples" / "call_c.py").stdout == "[2, 3, 5, 7, 11]\n17 = 3 * 5 + 2\n"


test_failures = failure_test(globals(), {
    "load_library('/no/such.so')": "OSError: cannot load library /no/such.so: /no/such.so: cannot open*",
    "load_library(5)": "TypeError: *",
    "libc.load_function(INT_P, 'abs')": "TypeError: function cdata expected, got 'int *'",
    "libc.load_function(VOID_P, 'nil')": "KeyError: function 'nil' not found in library '<None>': *",
    "libc.read_variable(INT, 'nil')": "KeyError: variable 'nil' not found in library '<None>': *",
    "libc.write_variable(INT, 'nil', 1)": "KeyError: variable 'nil' not found in library '<None>': *",
    "peer.write_variable(INT, 'counter', 'x')": "TypeError: an integer is required",
    "_tundrel_backend._testfunc(24)": "ValueError: ",
    "_tundrel_backend._testfunc(-1)": "ValueError: ",
    "_tundrel_backend._testbuff(int, 8)": "TypeError: type 'int' has no buffer procedures",
})  # fmt: skip
