"""Calls into C: the built-in test functions, the C library, and structs by value."""

import errno
import io
import os
import threading

import pytest
from _tundrel_backend import _testfunc

from tests.backend.common import *

FILE_P = pointer(new_struct_type("FILE"))
snprintf = libc.load_function(function(INT, CHAR_P, SIZE, CHAR_P, ...), "snprintf")
fprintf = libc.load_function(function(INT, FILE_P, CHAR_P, ...), "fprintf")


def builtin(number, *signature):
    return cast(function(*signature), _testfunc(number))


def record(*types):
    return struct(*zip("abcdefgh", types))


def unpack(value):
    """A value as plain lists and numbers, which are also its initializer."""
    if not isinstance(value, CData):
        return value
    ctype = typeof(value)
    if ctype.kind == "struct":
        return [unpack(getattr(value, name)) for name, _ in ctype.fields]
    return [unpack(item) for item in value] if ctype.kind == "array" else float(value)


S7, S17, S22 = record(UCHAR, SHORT), record(INT, FLOAT), record(array(INT, 10))


@pytest.mark.parametrize("number, signature, arguments, result", [
    (0, (CHAR, CHAR, CHAR), (b"A", b"\2"), b"C"),
    (0, (SCHAR, INT, INT), (255, 256), -1),
    (1, (INT, INT, INT), (2**31 - 1, 1), -(2**31)),
    (2, (LONG, LONG, LONG), (2**40, -1), 2**40 - 1),
    (3, (DOUBLE, FLOAT, DOUBLE), (1.25, 0.1), 1.35),
    (4, (FLOAT, FLOAT, DOUBLE), (0, 0.1), 0.10000000149011612),
    (7, (INT, S7), ([200, -1000],), -800),
    (9, (INT, INT, ...), (3, cast(INT, 5), cast(SHORT, 0), cast(SCHAR, -1)), 4 - 66666666),
    (10, (S7, INT), (300,), [44, 24464]),
    (11, (record(INT, INT), INT), (3,), [3, 9]),
    (12, (record(DOUBLE), INT), (3,), [3.0]),
    (13, (record(INT, INT, INT), INT), (3,), [3, 9, 27]),
    (14, (record(FLOAT), INT), (3,), [3.0]),
    (15, (record(FLOAT, INT), INT), (3,), [3.0, 9]),
    (16, (record(FLOAT, FLOAT), INT), (3,), [3.0, -3.0]),
    (17, (S17, INT), (2**16,), [2**16, 2.0**32]),
    (18, (INT, pointer(S17)), ([[5, -1.5]],), 4),
    (19, (LONG_DOUBLE, LONG_DOUBLE, INT), (0.5, 1), 1.75),
    (20, (SHORT, pointer(S7)), (new(S7, [1, 32767]),), -32768),
    (21, (INT,) * 11, range(10), sum(n << n for n in range(10))),
    (22, (S22, S22, S22), ([tuple(range(10))], [[5, 5]]), [[-5, -4, *range(2, 10)]]),
    (23, (INT, CHAR_P), (NULL,), -42),
    (23, (INT, array(UCHAR, 1)), (b"\xfe",), -2000),
    (23, (INT, INT_P), ([],), 0),
])  # fmt: skip
def test_builtin_functions(number, signature, arguments, result):
    call = builtin(number, *signature)
    assert unpack(call(*arguments, **{})) == result
    assert_no_leak(lambda: call(*arguments), [*signature, *arguments])


def test_builtin_pointers():
    assert builtin(6, INT_P, INT_P)([1005])[0] == 5
    assert _testfunc(8) == address(libc.read_variable(VOID_P, "stderr"))


def test_variadic_arguments_are_promoted():
    text = newp(array(CHAR), 99)
    values = [cast(FLOAT, 1.5), cast(CHAR, b"x"), cast(SHORT, -2), cast(LONG, 2**40), cast(LONG_DOUBLE, 0.25)]
    snprintf(text, len(text), b"%g %c %d %ld %Lg %s", *values, newp(array(CHAR), b"end"))
    assert string(text) == b"1.5 x -2 1099511627776 0.25 end"


@pytest.mark.parametrize("length", [0, 100, 130, 10_000_000])
def test_initializers_of_any_length(length):
    wcslen = libc.load_function(function(SIZE, pointer(WCHAR)), "wcslen")
    compare = libc.load_function(function(INT, INT_P, pointer(WCHAR)), "wcscmp")
    assert wcslen("€" * length) == length
    assert compare([0x20AC] * length + [0], "€" * length) == 0


def test_python_file_as_stream(tmp_path):
    descriptors = os.listdir("/proc/self/fd")
    with open(tmp_path / "out", "wb") as file:
        file.write(b"python ")
        fprintf(file, b"c %d", cast(INT, 42))
        assert (tmp_path / "out").read_bytes() == b"python c 42"
        stream = cast(FILE_P, file)
        assert stream == cast(FILE_P, file)
    assert fprintf(stream, b"!") == 1
    del file
    assert os.listdir("/proc/self/fd") == descriptors


def test_errno_is_kept_apart_between_threads():
    add_15 = builtin(5, VOID)
    close = libc.load_function(function(INT, INT), "close")
    seen = []
    set_errno(100)
    thread = threading.Thread(target=lambda: seen.extend([get_errno(), close(-1), get_errno()]))
    thread.start()
    thread.join()
    assert not os.path.exists("/changes/errno")
    assert (add_15(), get_errno(), seen) == (None, 115, [0, -1, errno.EBADF])


BY_VALUE = {
    "char a[3];": (record(array(SCHAR, 3)), [[1, -2, 3]]),
    "float a[3];": (record(array(FLOAT, 3)), [[1.5, 2.5, 3.5]]),
    "double a; long b;": (record(DOUBLE, LONG), [0.5, -7]),
    "struct { float a; } a; struct { short a[2][2]; } b;": (
        record(record(FLOAT), record(array(array(SHORT, 2), 2))), [[0.5], [[[1, 2], [3, 4]]]]),
    "long double a;": (record(LONG_DOUBLE), [2.75]),
    "struct { long double a[1]; } a;": (record(record(array(LONG_DOUBLE, 1))), [[[2.75]]]),
    "char a; long double b;": (record(SCHAR, LONG_DOUBLE), [1, 2.75]),
    "int a[5000];": (record(array(INT, 5000)), [list(range(5000))]),
}  # fmt: skip


@pytest.mark.parametrize("members", BY_VALUE)
def test_struct_by_value_through_c_and_back(members, tmp_path):
    ctype, value = BY_VALUE[members]
    # What C sees is checked too, since a fault on the way in could cancel one on the way out.
    relay = "T seen; T relay(char c, T in, T (*f)(T, char)) { seen = f(in, c); return seen; }"
    library = compile_library(tmp_path, f"typedef struct {{ {members} }} T; {relay}")
    inner = function(ctype, ctype, CHAR)
    seen = []
    echo = callback(inner, lambda received, c: seen.append((unpack(received), c)) or received)
    result = library.load_function(function(ctype, CHAR, ctype, inner), "relay")(b"x", value, echo)
    assert (seen, unpack(result)) == ([(value, b"x")], value)
    assert unpack(library.read_variable(ctype, "seen")) == value


add = builtin(0, INT, INT, INT)
NOT_BY_VALUE = "NotImplementedError: ctype 'struct s' not supported as argument or return value "
NOT_BY_VALUE += "(it is a struct with "

test_failures = failure_test(globals(), {
    "NULL()": "TypeError: cdata 'void *' is not callable",
    "cast(typeof(add), 0)(1, 2)": "RuntimeError: cannot dereference null pointer*",
    "add(1, y=2)": "TypeError: a cdata function cannot be called with keyword arguments",
    "add(1)": "TypeError: 'int(*)(int, int)' expects 2 arguments, got 1",
    "add(1, 2**31)": "OverflowError: integer 2147483648 does not fit 'int'",
    "fprintf(NULL)": "TypeError: 'int(*)(FILE *, char *, ...)' expects at least 2 arguments, got 1",
    "fprintf(NULL, b'', NULL, 1)":
        "TypeError: argument 4 passed in the variadic part needs to be a cdata object (got int)",
    "fprintf(None, b'')": "TypeError: initializer for ctype 'FILE *' must be a cdata pointer, not NoneType",
    "fprintf(NULL, 'text')":
        "TypeError: initializer for ctype 'char *' must be a bytes or list or tuple, not str",
    "fprintf(io.BytesIO(), b'')": "UnsupportedOperation: fileno",
    "builtin(6, INT_P, INT_P)(b'abcd')":
        "TypeError: initializer for ctype 'int *' must be a cdata pointer, not bytes",
    "builtin(6, INT_P, INT_P)([0] * 200 + [None])": "TypeError: an integer is required",
    "builtin(0, INT, UNION)([])": "NotImplementedError: ctype 'union u' (size 4) not supported as argument",
    "builtin(0, UNION)()": "NotImplementedError: ctype 'union u' (size 4) not supported as return value",
    "builtin(0, INT, struct(('a', INT, 3)))([])": NOT_BY_VALUE + "bit fields)",
    "builtin(0, INT, record(TAILED))([])": NOT_BY_VALUE + "a zero-length array)",
    "builtin(0, INT, struct(('a', CHAR), ('b', INT), flags=PACKED))([])": NOT_BY_VALUE + "a layout*",
    "builtin(0, INT, struct(('a', INT), ('', LONG, 0), ('b', INT), ('c', LONG)))([])":
        NOT_BY_VALUE + "a layout*",
    "builtin(0, struct(('a', FLOAT), size=8))()": NOT_BY_VALUE + "a layout*",
    "builtin(0, struct(('a', INT), ('b', INT), alignment=8))()": NOT_BY_VALUE + "a layout*",
    "builtin(0, struct())()": NOT_BY_VALUE + "a layout*",
    "builtin(0, record(array(CHAR, 2**62)))": "MemoryError: ",
})  # fmt: skip
