"""Storing Python objects as C values, reading them back, and casts."""

import fractions

import pytest

from tests.backend.common import *


class Integer:
    def __init__(self, value):
        self.value = value

    def __int__(self):
        return self.value


@pytest.mark.parametrize("ctype, stored, read", [
    (INT, cast(SHORT, -3), -3), (INT, cast(CHAR, 200), 200), (ULONG, Integer(2**64 - 1), 2**64 - 1),
    (BOOL, True, 1), (COLOUR, 7, 7),
    (FLOAT, 0.1, 0.10000000149011612), (DOUBLE, 3, 3.0), (DOUBLE, cast(FLOAT, -1), -1.0),
    (CHAR, b"\xff", b"\xff"), (CHAR, cast(CHAR, 65), b"A"),
    (WCHAR, "\U0001f600", "\U0001f600"), (WCHAR, cast(WCHAR, 0x20AC), "€"),
])  # fmt: skip
def test_scalars(ctype, stored, read):
    value = new(ctype, stored)[0]
    assert (value, type(value)) == (read, type(read))


def test_long_double_keeps_every_bit():
    strtold = libc.load_function(function(LONG_DOUBLE, CHAR_P, VOID_P), "strtold")
    third = strtold(b"0x1.5555555555555556p-2", NULL)
    exact = bytes.fromhex("abaaaaaaaaaaaaaafd3f000000000000")
    for value in (third, cast(LONG_DOUBLE, third), new(LONG_DOUBLE, third)[0]):
        assert buffer(new(LONG_DOUBLE, value))[:] == exact
    assert float(third) == 1 / 3


def test_pointer_compatibility():
    ints = newp(array(INT), 2)
    to_any = [(VOID_P, ints), (CHAR_P, ints + 1)]
    from_any = [(INT_P, cast(CHAR_P, 8)), (function(INT), NULL)]
    for target, value in [(INT_P, ints), *to_any, *from_any]:
        stored = new(target, value)[0]
        assert typeof(stored) is target and stored == value


@pytest.mark.parametrize("item, initializer, contents", [
    (CHAR, b"ab", b"ab\0?"), (CHAR, b"abcd", b"abcd"), (UCHAR, b"", b"\0???"), (SCHAR, (1, -1), b"\1\xff??"),
])  # fmt: skip
def test_array_store_touches_only_what_it_is_given(item, initializer, contents):
    pair = new(array(array(item, 4), 2), [b"????", b"????"])
    pair[0][0] = initializer
    assert buffer(pair)[:] == contents + b"????"


def test_wide_string_store():
    rows = newp(array(array(WCHAR, 3)), ["???", "???", "???"])
    rows[0], rows[1] = "€", "a\U0001f600c"
    assert ["".join(row) for row in rows] == ["€\0?", "a\U0001f600c", "???"]


def test_struct_initializers():
    line = new(struct(("a", POINT), ("b", POINT), ("u", UNION)), [[1], {"y": 4}, {"c": b"\5"}])
    assert list(cast(array(INT, 5), line)) == [1, 0, 0, 4, 5]
    line.a, line.b = line.b, (3,)
    assert list(cast(array(INT, 5), line)) == [0, 4, 3, 4, 5]


@pytest.mark.parametrize("ctype", [TAILED, struct(("", TAILED))])
@pytest.mark.parametrize("initializer, tail", [([1, [5, 6]], [5, 6]), ({"tail": 3}, [0, 0, 0])])
def test_array_without_length_is_sized_by_its_initializer(ctype, initializer, tail):
    record = new(ctype, initializer)
    assert typeof(record.tail) is INT_P and list(record.tail[0 : len(tail)]) == tail
    record.tail = tail
    pytest.raises(IndexError, setattr, record, "tail", tail + [0])


BITS = struct(("one", INT, 1), ("s", INT, 3), ("u", UINT, 3), ("wide", ULONG, 64), ("signed_wide", LONG, 64))


def test_bit_fields():
    bits = new(BITS, [1, cast(INT, -4), 7, 2**64 - 1, -(2**63)])
    assert (bits.one, bits.s, bits.u, bits.wide, bits.signed_wide) == (-1, -4, 7, 2**64 - 1, -(2**63))


@pytest.mark.parametrize("ctype, value, result", [
    (INT, 2**32 + 5, 5), (UCHAR, -1, 255), (SHORT, -2.9, -2), (INT, cast(DOUBLE, 7.5), 7),
    (INT, "€", 0x20AC), (INT, b"\xff", 255), (CHAR, 321, 65), (WCHAR, "A", 65),
    (LONG, 2**64 - 1, -1), (LONG, cast(VOID_P, -2), -2),
    (BOOL, 2**64, 1), (BOOL, 0.5, 1), (BOOL, 0.0, 0), (BOOL, float("nan"), 1),
    (BOOL, fractions.Fraction(1, 3), 1), (BOOL, Integer(0), 0),
    (BOOL, cast(LONG_DOUBLE, 0.25), 1), (BOOL, cast(INT, 0), 0), (BOOL, cast(VOID_P, 256), 1),
    (DOUBLE, cast(CHAR, b"A"), 65.0), (DOUBLE, b"\xff", 255.0), (FLOAT, "A", 65.0),
    (FLOAT, cast(INT, -3), -3.0), (DOUBLE, cast(LONG_DOUBLE, 1.5), 1.5), (LONG_DOUBLE, 2, 2.0),
])  # fmt: skip
def test_cast(ctype, value, result):
    cdata = cast(ctype, value)
    assert typeof(cdata) is ctype and type(result)(cdata) == result


def test_cast_to_pointer():
    assert [address(cast(INT_P, each)) for each in (-1, 9.9, cast(SHORT, 16))] == [2**64 - 1, 9, 16]


POINTER_CELL = new(INT_P)
NESTED_TAIL = struct(("inner", TAILED))
BIG_ENDIAN_BITS = struct(("a", INT, 3), flags=BIG_ENDIAN | PACKED)
MUST_BE = "TypeError: initializer for ctype "
OUTSIDE = "outside the range allowed by the bit field width:"

test_failures = failure_test(globals(), {
    "new(INT, 2.0)": "TypeError: an integer is required",
    "new(UINT, cast(DOUBLE, 2))": "TypeError: an integer is required",
    "new(INT, '1')": "TypeError: an integer is required",
    "new(INT, Integer(2.0))": "TypeError: integer conversion failed",
    "new(INT, NULL)": "TypeError: int() not supported on cdata 'void *'",
    "new(ULONG, -2**70)": "OverflowError: can't convert negative number to unsigned",
    "new(BOOL, 2)": "OverflowError: integer 2 does not fit '_Bool'",
    "new(DOUBLE, 'x')": "TypeError: *",
    "new(CHAR, b'ab')": MUST_BE + "'char' must be a bytes of length 1, not bytes",
    "new(WCHAR, 'ab')": MUST_BE + "'wchar_t' must be a unicode string of length 1, not str",
    "POINTER_CELL[0] = None": MUST_BE + "'int *' must be a cdata pointer, not NoneType",
    "POINTER_CELL[0] = cast(INT, 0)": MUST_BE + "'int *' must be a pointer or array, not cdata 'int'",
    "POINTER_CELL[0] = newp(new_pointer_type(INT))":
        MUST_BE + "'int *' must be a pointer to same type, not cdata 'int *'",
    "newp(array(INT, 1), [1, 2])": "IndexError: too many initializers for 'int[1]' (got 2)",
    "newp(array(CHAR, 2), b'abc')":
        "IndexError: initializer bytes is too long for 'char[2]' (got 3 characters)",
    "newp(array(WCHAR, 2), 'abc')":
        "IndexError: initializer unicode is too long for 'wchar_t[2]' (got 3 characters)",
    "newp(array(CHAR), 'a')": MUST_BE + "'char[]' must be a bytes or list or tuple, not str",
    "newp(array(WCHAR), b'a')": MUST_BE + "'wchar_t[]' must be a unicode or list or tuple, not bytes",
    "newp(array(INT), b'a')": MUST_BE + "'int[]' must be a list or tuple, not bytes",
    "new(POINT, [1, 2, 3])": "ValueError: too many initializers for 'struct s' (got 3)",
    "new(POINT, {(1, 2): 1})": "KeyError: (1, 2)",
    "new(POINT, 1)": MUST_BE + "'struct s' must be a list or tuple or dict or struct-cdata, not int",
    "new(TAILED, 1)": MUST_BE + "'struct s' must be a list or tuple or dict, not int",
    "new(UNION, [1, 2])":
        "ValueError: initializer for 'union u': 2 items given, but only one supported (use a dict if needed)",
    "new(TAILED, [1, -1])": "ValueError: negative array length",
    "new(TAILED, [1, 2**61 - 1])": "OverflowError: array size would overflow a Py_ssize_t",
    "new(NESTED_TAIL, [[1, [2]]])": "IndexError: too many initializers for 'int[]' (got 1)",
    "newp(array(TAILED), [[1, [2]]])": "IndexError: too many initializers for 'int[]' (got 1)",
    "new(BITS).one = 2": f"OverflowError: value 2 {OUTSIDE} -1 <= x <= 1",
    "new(BITS).s = 4": f"OverflowError: value 4 {OUTSIDE} -4 <= x <= 3",
    "new(BITS).s = -5": f"OverflowError: value -5 {OUTSIDE} -4 <= x <= 3",
    "new(BITS).wide = -1": f"OverflowError: value -1 {OUTSIDE} 0 <= x <= {2**64 - 1}",
    "new(BITS).wide = 2**64": "OverflowError: *",
    "new(BITS).signed_wide = 2**63": "OverflowError: *",
    "new(BITS).u = 1.0": "TypeError: an integer is required",
    "new(BIG_ENDIAN_BITS).a = 1": "NotImplementedError: *",
    "cast(POINT, 0)": "TypeError: cannot cast to ctype 'struct s'",
    "cast(array(INT), 0)": "TypeError: cannot cast to ctype 'int[]'",
    "cast(INT, 'AB')": "TypeError: cannot cast unicode string of length 2 to ctype 'int'",
    "cast(CHAR, b'')": MUST_BE + "'char' must be a bytes of length 1, not bytes",
    "cast(INT_P, None)": "TypeError: an integer is required",
    "cast(DOUBLE, NULL)": "TypeError: cannot cast ctype 'void *' to ctype 'double'",
    "cast(DOUBLE, b'12')": "TypeError: cannot cast bytes object to ctype 'double'",
    "cast(DOUBLE, [])": "TypeError: *",
    "cast(BOOL, [])": "TypeError: integer/float expected",
    "cast(BOOL, Integer('1'))": "TypeError: integer/float conversion failed",
})  # fmt: skip
