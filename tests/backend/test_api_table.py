"""The conversion table, called by slot number as a binding module does."""

import ctypes
from ctypes import c_char_p, c_int, c_int64, c_ssize_t, c_uint, c_uint64, c_void_p, py_object

import pytest
from _tundrel_backend import _C_API

from tests.backend.common import *

capsule_pointer = ctypes.PYFUNCTYPE(c_void_p, py_object, c_char_p)(("PyCapsule_GetPointer", ctypes.pythonapi))
TABLE = (c_void_p * 25).from_address(capsule_pointer(_C_API, b"tundrel"))


def slot(number, result, *arguments):
    return ctypes.PYFUNCTYPE(result, *arguments)(TABLE[number])


char_from_object = slot(9, c_int, py_object)
pointer_to_object = slot(10, py_object, c_void_p, py_object)
pointer_from_object = slot(11, c_void_p, py_object, py_object)
struct_layout_to_list = slot(12, py_object, c_void_p)
char_to_object = slot(15, py_object, ctypes.c_char)
convert_to_object = slot(16, py_object, c_void_p, py_object)
convert_from_object = slot(17, c_int, c_void_p, py_object, py_object)
struct_copy_to_object = slot(18, py_object, c_void_p, py_object)
wchar_from_object = slot(19, c_int, py_object)
wchar_to_object = slot(20, py_object, c_int)
long_double_from_object = slot(21, ctypes.c_longdouble, py_object)
bool_from_object = slot(22, ctypes.c_bool, py_object)
prepare_pointer_argument = slot(23, c_ssize_t, py_object, py_object, c_void_p)
fill_array_from_object = slot(24, c_int, c_void_p, py_object, py_object)

CELL = new(VOID_P)
AT = address(CELL)


@pytest.mark.parametrize("number, result", enumerate([c_int] * 5 + [c_uint, c_int64, c_uint64], 1))
def test_integer_slots(number, result):
    convert, bits, signed = slot(number, result, py_object), 8 << (number - 1) // 2, number % 2
    low, high = (-(2 ** (bits - 1)), 2 ** (bits - 1) - 1) if signed else (0, 2**bits - 1)
    assert [convert(low), convert(high), convert(cast(SHORT, 5))] == [low, high, 5]
    pytest.raises(TypeError, convert, 2.0)
    pytest.raises(OverflowError, convert, low - 1)
    error = pytest.raises(OverflowError, convert, high + 1)
    name = f"{bits}-bit int" if signed else f"{bits}-bit unsigned int"
    assert bits == 64 or str(error.value) == f"integer {high + 1} does not fit '{name}'"


def test_failing_slots_return_minus_one():
    failed_result = ctypes.PyDLL(PEER).failed_result
    for number in [*range(1, 10), 19]:
        assert failed_result(c_void_p(TABLE[number]), py_object(None), ctypes.pythonapi.PyErr_Clear) == -1


def test_scalar_slots():
    assert TABLE[0] is None
    assert (char_from_object(b"\xff"), char_to_object(b"\xff")) == (255, b"\xff")
    assert (wchar_from_object("€"), wchar_to_object(0x20AC)) == (0x20AC, "€")
    assert (long_double_from_object(1), long_double_from_object(cast(LONG_DOUBLE, 0.5))) == (1.0, 0.5)
    assert (bool_from_object(0), bool_from_object(True)) == (False, True)
    assert struct_layout_to_list((c_ssize_t * 5)(8, 0, 4, -1, 9)) == [8, 0, 4]


def test_value_slots():
    assert convert_from_object(AT, POINT, [3, 4]) == 0
    view, copy = convert_to_object(AT, POINT), struct_copy_to_object(AT, POINT)
    view.x = 1
    assert (convert_to_object(AT, COLOUR), copy.x, copy.y) == (1, 3, 4)

    cdata = pointer_to_object(64, INT_P)
    assert typeof(cdata) is INT_P and pointer_from_object(cdata, INT_P) == 64
    with open(__file__) as file:
        stream = pointer(new_struct_type("struct _IO_FILE"))
        assert pointer_from_object(file, stream) == address(cast(stream, file))


def test_pointer_argument_slots():
    text = b"abc"
    assert prepare_pointer_argument(pointer(UCHAR), text, AT) == 0
    assert address(CELL[0]) == ctypes.cast(text, c_void_p).value
    cases = [(INT_P, [1, 2, 3]), (INT_P, ()), (pointer(WCHAR), "abc")]
    assert [prepare_pointer_argument(*case, AT) for case in cases] == [12, 1, 16]
    ints = newp(array(INT), 3)
    assert fill_array_from_object(address(ints), INT_P, (1, 2, 3)) == 0 and list(ints) == [1, 2, 3]


def test_errno_slots():
    restore, save = (ctypes.CFUNCTYPE(None, use_errno=True)(TABLE[number]) for number in (13, 14))
    set_errno(5)
    restore()
    ctypes.set_errno(ctypes.get_errno() + 1)
    save()
    assert get_errno() == 6


HUGE_P = pointer(array(CHAR, 2**62))
NOT_A_CTYPE = "TypeError: expected a 'ctype' object"

test_failures = failure_test(globals(), {
    "bool_from_object(2)": "OverflowError: integer 2 does not fit '_Bool'",
    "struct_copy_to_object(AT, UNION)": "TypeError: return type is not a struct or is opaque",
    "struct_copy_to_object(AT, OPAQUE)": "TypeError: return type is not a struct or is opaque",
    "prepare_pointer_argument(HUGE_P, [0, 0], AT)": "OverflowError: array size would overflow a Py_ssize_t",
    "prepare_pointer_argument(VOID_P, [], AT)":
        "TypeError: initializer for ctype 'void *' must be a cdata pointer, not list",
    "pointer_to_object(0, None)": NOT_A_CTYPE,
    "pointer_from_object(NULL, None)": NOT_A_CTYPE,
    "convert_to_object(AT, None)": NOT_A_CTYPE,
    "convert_from_object(AT, None, 0)": NOT_A_CTYPE,
    "struct_copy_to_object(AT, None)": NOT_A_CTYPE,
    "prepare_pointer_argument(None, NULL, AT)": NOT_A_CTYPE,
    "fill_array_from_object(AT, None, [])": NOT_A_CTYPE,
    "pointer_to_object(0, INT)": "TypeError: expected a pointer ctype, got 'int'",
    "fill_array_from_object(AT, INT, [1])": "TypeError: expected a pointer ctype, got 'int'",
})  # fmt: skip
