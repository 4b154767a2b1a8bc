"""The backend's functions, the types that most tests need, and the check of a failing statement."""

import functools
import gc
import sys
import tracemalloc

import pytest
from _tundrel_backend import *
from _tundrel_backend import _get_types

from tests.harness import BUILD, run_tool

CData, CTypeDescr = _get_types()
MSVC, ARM, BIG_ENDIAN, PACKED = 1, 2, 4, 8
PEER = BUILD / "tests" / "backend" / "peer.so"

# Types are compared by identity, so each is made once.
primitive = functools.cache(new_primitive_type)
pointer = functools.cache(new_pointer_type)

VOID = new_void_type()
BOOL, CHAR, WCHAR = map(primitive, ["_Bool", "char", "wchar_t"])
SCHAR, SHORT, INT, LONG = map(primitive, ["signed char", "short", "int", "long"])
UCHAR, UINT, ULONG, SIZE = map(primitive, ["unsigned char", "unsigned int", "unsigned long", "size_t"])
FLOAT, DOUBLE, LONG_DOUBLE = map(primitive, ["float", "double", "long double"])
VOID_P, CHAR_P, INT_P = map(pointer, [VOID, CHAR, INT])
NULL = cast(VOID_P, 0)

libc = load_library(None)


def array(item, length=None):
    return new_array_type(pointer(item), length)


def function(result, *arguments):
    """A function type; a last argument `...` makes it variadic."""
    return new_function_type(tuple(each for each in arguments if each is not ...), result, ... in arguments)


def struct(*fields, size=-1, alignment=-1, flags=0, union=False):
    ctype = new_union_type("union u") if union else new_struct_type("struct s")
    complete_struct_or_union(ctype, list(fields), None, size, alignment, flags)
    return ctype


def new(ctype, initializer=None):
    return newp(pointer(ctype), initializer)


def address(cdata):
    return int(cast(ULONG, cdata))


OPAQUE = new_struct_type("struct opaque")
POINT = struct(("x", INT), ("y", INT))
UNION = struct(("i", INT), ("c", CHAR), union=True)
TAILED = struct(("n", INT), ("tail", array(INT)))
COLOUR = new_enum_type("enum colour", ("RED", "GREEN", "VERT"), (0, 1, 1), UINT)


def compile_library(folder, source):
    headers = "#include <stddef.h>\n#include <stdint.h>\n#include <sys/types.h>\n"
    (folder / "library.c").write_text(headers + source)
    run_tool("gcc", "-shared", "-fPIC", "-w", "-o", folder / "library.so", folder / "library.c")
    return load_library(str(folder / "library.so"))


def assert_no_leak(action, watched):
    """Repeating the action keeps neither memory nor references to the watched ctypes and cdata."""
    watched = [each for each in watched if isinstance(each, (CData, CTypeDescr))]
    rounds = 200

    def usage():
        for _ in range(rounds):
            action()
        sys._clear_type_cache()  # keeps the names of attributes that were looked up
        gc.collect()
        return tracemalloc.get_traced_memory()[0], [sys.getrefcount(each) for each in watched]

    gc.freeze()  # spares the collector all that was there before
    tracemalloc.start()
    try:
        before, after = usage(), usage()
    finally:
        tracemalloc.stop()
        gc.unfreeze()
    assert after[1] == before[1]
    assert after[0] - before[0] < rounds * 16


def failure_test(names, table):
    """A test that each statement raises its exception, given as "Type: message", and leaks nothing.

    A message that ends with "*" only gives the beginning.
    """

    @pytest.mark.parametrize("statement", table)
    def test(statement):
        code = compile(statement, "<statement>", "exec")

        def attempt():
            try:
                exec(code, names)
            except Exception as error:
                return f"{type(error).__name__}: {error.args[0] if error.args else ''}"

        expected, outcome = table[statement], attempt()
        if expected.endswith("*") and outcome:
            outcome = outcome[: len(expected) - 1] + "*"
        assert outcome == expected
        assert_no_leak(attempt, list(names.values()))

    return test
