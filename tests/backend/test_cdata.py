"""What a cdata does: items, slices, arithmetic, comparison, text, and the memory that it owns."""

import weakref

import pytest

from tests.backend.common import *


def test_items_and_arithmetic():
    ints = newp(array(INT), [10, 11, 12, 13])
    middle = 1 + ints + 1
    assert typeof(middle) is INT_P
    assert (middle[-1], (middle - 2)[0], middle - ints, (ints + 0) - middle) == (11, 10, 2, -2)
    assert cast(VOID_P, middle) - 8 == ints
    assert cast(INT_P, 1) - cast(INT_P, 8) == -1
    assert rawaddressof(INT_P, ints, 12)[0] == 13


def test_slices():
    ints = newp(array(INT), list(range(6)))
    part = (ints + 3)[-2:1]
    assert (list(part), sizeof(part), typeof(part)) == ([1, 2, 3], 12, typeof(ints[0:0]))
    ints[2:5] = part
    ints[0:2] = (n for n in (8, 9))
    assert list(ints) == [8, 9, 1, 2, 3, 5]

    text = newp(array(CHAR), b"....")
    text[1:3] = b"ab"
    assert string(text) == b".ab."


def test_comparison_is_of_addresses():
    low, high = cast(INT_P, 8), cast(CHAR_P, -8)
    assert low < high and low <= low and high > low and low != high and low != 8
    assert {low: 1}[cast(VOID_P, 8)] == 1
    assert cast(INT, 1) != cast(INT, 1)
    assert low and cast(INT, 0) and not NULL


def test_iterator_keeps_its_array():
    assert list(iter(newp(array(SHORT), [1, 2]))) == [1, 2]
    assert len(list(newp(array(array(INT, 0), 3)))) == 3


def test_array_field_of_length_zero_is_a_pointer():
    record = new(struct(("rest", array(INT, 0)), ("first", INT)), {"first": 5})
    assert typeof(record.rest) is INT_P and record.rest[0] == 5


def test_struct_outlives_its_pointer():
    owner = new(POINT, [1, 2])
    point, alive = owner[0], weakref.ref(owner)
    assert owner[0] is point
    del owner
    assert alive() is None and point.y == 2


@pytest.mark.parametrize("ctype", [
    LONG_DOUBLE, struct(("a", LONG_DOUBLE)), struct(("a", INT), size=256, alignment=256),
])  # fmt: skip
def test_storage_is_aligned(ctype):
    owners = [make() for make in (lambda: new(ctype), lambda: newp(array(ctype), 3)) for _ in range(8)]
    assert {address(each) % alignof(ctype) for each in owners} == {0}
    assert not any(b"".join(buffer(each)[:] for each in owners))


@pytest.mark.parametrize("expression, text", {
    "cast(INT, -5)": "'int' -5",
    "cast(CHAR, 65)": "'char' b'A'",
    "cast(LONG_DOUBLE, 1.5)": "'long double' 1.500000E+00",
    "cast(COLOUR, 1)": "'enum colour' 1: GREEN",
    "cast(COLOUR, 9)": "'enum colour' 9",
    "NULL": "'void *' NULL",
    "cast(pointer(POINT), 0xab0)[0]": "'struct s &' 0xab0",
    "cast(INT_P, 16)[1:3]": "'int[]' sliced length 2",
    "new(SHORT)": "'short *' owning 2 bytes",
    "newp(array(WCHAR), 'ab')": "'wchar_t[]' owning 12 bytes",
    "new(POINT)[0]": "'struct s' owning 8 bytes",
    "newp_handle(VOID_P, [1])": "'void *' handle to [1]",
    "callback(function(INT), int)": "'int(*)()' calling <class 'int'>",
    "from_buffer(array(CHAR), buffer(new(INT)))": "'char[]' buffer len 4 from '_tundrel_backend.buffer' object",
}.items())  # fmt: skip
def test_repr(expression, text):
    assert repr(eval(expression)) == f"<cdata {text}>"


@pytest.mark.parametrize("cdata, maximum, result", [
    (newp(array(CHAR, 9), b"ab\0c"), -1, b"ab"), (newp(array(CHAR, 9), b"ab"), 1, b"a"),
    (newp(array(UCHAR, 2), b"ab"), -1, b"ab"), (newp(array(CHAR, 2), b"ab"), 99, b"ab"),
    (new(CHAR, b"a"), -1, b"a"), (new(UCHAR, 97), -1, b"a"),
    (newp(array(WCHAR), "a€"), -1, "a€"), (newp(array(WCHAR, 2), "a€"), 99, "a€"),
    (newp(array(WCHAR), "a€"), 1, "a"),
    (cast(CHAR, 0), -1, b"\0"), (cast(SCHAR, -1), -1, b"\xff"), (cast(WCHAR, "€"), -1, "€"),
    (cast(COLOUR, 1), -1, "GREEN"), (cast(COLOUR, 9), -1, "9"),
])  # fmt: skip
def test_string(cdata, maximum, result):
    assert string(cdata, maximum) == result


def test_string_of_a_pointer_that_is_not_aligned():
    record = new(struct(("c", CHAR), ("text", array(WCHAR, 40)), flags=PACKED), [b"x", "wide Ā" * 6])
    assert string(record.text + 0) == "wide Ā" * 6


INTS = newp(array(INT, 3))
NULL_INTS = cast(array(INT, 3), 0)
ELSEWHERE = cast(pointer(OPAQUE), INTS)
NULL_ACCESS = "RuntimeError: cannot dereference null pointer from cdata *"

test_failures = failure_test(globals(), {
    "newp(INT)": "TypeError: expected a pointer or array ctype, got 'int'",
    "new(OPAQUE)": "TypeError: cannot instantiate ctype 'struct opaque' of unknown size",
    "newp(array(INT), -1)": "ValueError: negative array length",
    "newp(array(INT))": "TypeError: *",
    "newp(array(INT), 2**61)": "OverflowError: array size would overflow a Py_ssize_t",
    "newp(array(CHAR), 2**63 - 1)": "MemoryError: ",
    "new(POINT)[1]": "IndexError: cdata 'struct s *' can only be indexed by 0",
    "cast(new_pointer_type(array(INT)), INTS)[1]": "IndexError: cdata 'int(*)[]' can only be indexed by 0",
    "INTS[3]": "IndexError: index too large for cdata 'int[3]' (expected 3 < 3)",
    "INTS[-1] = 0": "IndexError: negative index not supported",
    "INTS[2**64]": "IndexError: *",
    "INTS[cast(INT, 0)]": "TypeError: *",
    "cast(INT, 0)[0]": "TypeError: cdata of type 'int' cannot be indexed",
    "cast(INT, 0)[0:1]": "TypeError: cdata of type 'int' cannot be indexed",
    "ELSEWHERE[0]": "TypeError: cdata 'struct opaque' is opaque",
    "ELSEWHERE[0] = {'a': 1}": "TypeError: cdata 'struct opaque' is opaque",
    "ELSEWHERE[0:1]": "ValueError: array item of unknown size: 'struct opaque'",
    "cast(VOID_P, INTS)[0] = 0": "SystemError: convert_from_object: 'void'",
    "del INTS[0]": "TypeError: 'del x[n]' not supported for cdata objects",
    "del INTS[0:1]": "TypeError: 'del x[n]' not supported for cdata objects",
    "INTS[:2]": "IndexError: slice start must be specified",
    "INTS[1:]": "IndexError: slice stop must be specified",
    "INTS[0:2:1]": "IndexError: slice with step not supported",
    "INTS[2:1]": "IndexError: slice start > stop",
    "INTS[-1:1]": "IndexError: negative index not supported",
    "INTS[1:4]": "IndexError: index too large (expected 4 <= 3)",
    "(INTS + 0)[0:2**62]": "OverflowError: *",
    "cast(CHAR_P, INTS)[-2**63:1]": "OverflowError: *",
    "INTS[0:2] = [1]": "ValueError: need 2 values to unpack, got 1",
    "INTS[0:2] = INTS": "ValueError: got more than 2 values to unpack",
    "INTS[0:1] = (1 // n for n in (1, 0))": "ZeroDivisionError: *",
    "cast(CHAR_P, INTS)[0:2] = b'abc'": "ValueError: need a string of length 2, got 3",
    "cast(array(INT, 4), INTS)[2:4] = [1, 2]":
        "IndexError: slice of 'int[4]' passes the end of its memory (needs 8 bytes, 4 left)",
    "new(INT)[0:2] = b'ab'":
        "IndexError: slice of 'int *' passes the end of its memory (needs 8 bytes, 4 left)",
    "cast(pointer(POINT), INTS + 2)[0] = {'y': 1}":
        "IndexError: initializer for 'struct s' passes the end of its memory (needs 8 bytes, 4 left)",
    "cast(INT, 1) - 1": "TypeError: cannot add a cdata 'int' and a number",
    "ELSEWHERE + 1": "TypeError: ctype 'struct opaque *' points to items of unknown size",
    "INTS + 2**63": "OverflowError: *",
    "INTS - (INTS + 1)": "TypeError: cannot subtract cdata 'int[3]' and cdata 'int *'",
    "1 - INTS": "TypeError: unsupported operand*",
    "NULL < cast(INT, 1)": "TypeError: cannot do comparison on a primitive cdata",
    "float(cast(INT, 1))": "TypeError: float() not supported on cdata 'int'",
    "len(NULL)": "TypeError: cdata of type 'void *' has no len()",
    "iter(NULL)": "TypeError: cdata 'void *' does not support iteration",
    "del new(POINT).x": "AttributeError: cannot delete struct field",
    "new(POINT).z = 1": "AttributeError: *",
    "ELSEWHERE.x": "AttributeError: *",
    "rawaddressof(INT_P, cast(INT, 0), 0)": "TypeError: expected a cdata struct/union/array/pointer object",
    "rawaddressof(INT, INTS, 0)": "TypeError: expected a pointer ctype",
    "string(cast(CHAR_P, 0))": "RuntimeError: cannot use string() on <cdata 'char *' NULL>",
    "string(INTS)": "TypeError: string(): unexpected cdata 'int[3]' argument",
    "string(cast(BOOL, 1))": "TypeError: string(): unexpected cdata '_Bool' argument",
    "cast(INT_P, 0)[5]": NULL_ACCESS,
    "cast(INT_P, 0)[0] = 1": NULL_ACCESS,
    "cast(INT_P, 0)[1:2]": NULL_ACCESS,
    "cast(pointer(POINT), 0).y": NULL_ACCESS,
    "cast(pointer(POINT), 0).y = 1": NULL_ACCESS,
    "list(NULL_INTS)": NULL_ACCESS,
    "INTS[0:3] = NULL_INTS": NULL_ACCESS,
})  # fmt: skip
