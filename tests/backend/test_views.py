"""Handles, views of Python buffers, and buffers over C memory."""

import array as arrays
import gc
import io
import weakref

import pytest
from _tundrel_backend import _testbuff

from tests.backend.common import *

CHARS = array(CHAR)


class Numbers(arrays.array):
    """Can be the object of a handle, a callable and an exporter, and can refer back."""

    __call__ = int


def test_handle_round_trip():
    value = object()
    first, second = newp_handle(VOID_P, value), newp_handle(VOID_P, value)
    travelled = cast(CHAR_P, first)
    assert address(first) == id(value) - 42
    del first
    assert from_handle(travelled) is value
    del second
    pytest.raises(RuntimeError, from_handle, travelled)


@pytest.mark.parametrize("keep", [
    lambda value: newp_handle(VOID_P, value),
    lambda value: callback(function(INT), value),
    lambda value: from_buffer(CHARS, value),
    lambda value: buffer(from_buffer(CHARS, value)),
])  # fmt: skip
@pytest.mark.parametrize("cyclic", [False, True])
def test_object_lives_as_long_as_its_keeper(keep, cyclic):
    value = Numbers("i", [1])
    keeper, alive = keep(value), weakref.ref(value)
    value.keeper = keeper if cyclic else None
    del value
    gc.collect()
    assert alive() is not None
    del keeper
    gc.collect()
    assert alive() is None


def test_view_writes_through_and_pins_its_exporter():
    numbers = arrays.array("h", [0, 0, 0])
    view = from_buffer(CHARS, memoryview(numbers)[1:])
    view[2] = b"\7"
    assert (len(view), list(numbers)) == (4, [0, 0, 7])
    pytest.raises(BufferError, numbers.append, 0)
    del view
    numbers.append(0)


@pytest.mark.parametrize("flags, contents, readonly", [
    (8, b"GTB", False), (16, b"ROB", True), (24, b"ROB", True),
])  # fmt: skip
def test_installed_exporters(flags, contents, readonly):
    exporter = type("Exporter", (), {})
    _testbuff(exporter, flags)
    assert string(from_buffer(CHARS, exporter())) == contents
    assert memoryview(exporter()).readonly == readonly


def test_buffer():
    data = buffer(newp(array(CHAR, 4), b"abcd"))
    assert (len(data), data[-1], data[1:100], data[3:1]) == (4, b"d", b"bcd", b"")
    assert list(data) == [b"a", b"b", b"c", b"d"]
    data[1:] = memoryview(data)[:3]
    data[-4] = b"z"
    assert bytes(data) == b"zabc"
    io.BytesIO(b"12").readinto(data)
    assert data[:] == b"12bc" and weakref.ref(data)() is data


INTS = newp(array(INT), 4)


def test_buffer_sizes():
    cases = [(INTS,), (INTS, 5), (INTS, 99), (INTS + 0,), (INTS + 0, 12), (NULL, 0)]
    # What is made from owned memory ends where it ends, even if its type has more room.
    cases += [(INTS + 1, 99), (cast(array(CHAR, 99), INTS),), (rawaddressof(CHAR_P, INTS, 99), 1)]
    assert [len(bytes(buffer(*case))) for case in cases] == [16, 5, 16, 4, 12, 0, 12, 16, 0]


PAIR = struct(("n", INT), ("w", array(CHAR, 4)))


@pytest.mark.parametrize("item, initializer", [
    (array(array(INT, 2), 2), [[1, 2], [3, 4]]),
    (PAIR, [7, b"wxyz"]),
    (PAIR, {"n": 7, "w": b"wxyz"}),
    (struct(("pairs", array(POINT, 2))), [[[1, 2], {"y": 4}]]),
    (struct(("n", INT), ("u", UNION)), [7, [8]]),
])  # fmt: skip
def test_store_that_would_pass_the_end_writes_nothing(item, initializer):
    size = sizeof(item)
    exporter = arrays.array("B", bytes(2 * size))
    owner = from_buffer(CHARS, memoryview(exporter)[:-1])
    items = cast(array(item, 2), owner)
    pytest.raises(IndexError, items.__setitem__, 1, initializer)
    pytest.raises(IndexError, items.__setitem__, slice(0, 2), [initializer] * 2)
    assert exporter.tobytes() == bytes(2 * size)
    items[0:1] = [initializer]
    assert exporter.tobytes() == bytes(buffer(new(item, initializer))) + bytes(size)


BYTES = buffer(INTS, 4)
RAW_STRING = "TypeError: from_buffer() cannot return the address of the raw string within a bytes*"

test_failures = failure_test(globals(), {
    "newp_handle(CHAR_P, 1)": "TypeError: needs 'void *', got 'char *'",
    "from_handle(1)": "TypeError: expected a 'cdata' object",
    "from_handle(INTS + 0)":
        "TypeError: expected a 'cdata' object with a 'void *' out of new_handle(), got 'int *'",
    "from_handle(NULL)": "RuntimeError: cannot use from_handle() on NULL pointer",
    "from_handle(new(CHAR))": "RuntimeError: cannot use from_handle() on a pointer that is not a live handle",
    "from_buffer(array(CHAR, 1), BYTES)": "TypeError: needs 'char[]', got 'char[1]'",
    "from_buffer(CHARS, b'a')": RAW_STRING,
    "from_buffer(CHARS, 'a')": RAW_STRING,
    "from_buffer(CHARS, memoryview(memoryview(bytearray(1))))": RAW_STRING,
    "from_buffer(CHARS, memoryview(BYTES)[::2])": "TypeError: contiguous buffer expected",
    "view = memoryview(bytes(99)); view.release(); from_buffer(CHARS, view)": "ValueError: *",
    "from_buffer(CHARS, 1)": "TypeError: *",
    "buffer(cast(INT, 1))": "TypeError: expected a pointer or array cdata, got 'int'",
    "buffer(NULL)": "TypeError: don't know the size pointed to by 'void *'",
    "buffer(NULL, 1)": "RuntimeError: *",
    "BYTES[4]": "IndexError: buffer index out of range",
    "BYTES[-5]": "IndexError: buffer index out of range",
    "BYTES[::2]": "TypeError: buffer doesn't support slicing with step != 1",
    "BYTES['a']": "TypeError: buffer indices must be integers, not str",
    "BYTES[4] = b'a'": "IndexError: buffer assignment index out of range",
    "BYTES[0] = b'ab'": "TypeError: must assign a bytes of length 1, not bytes",
    "BYTES[0:2] = b'abc'": "ValueError: right operand length must match slice length",
    "del BYTES[0]": "TypeError: cannot delete from a buffer",
    "del BYTES[:]": "TypeError: cannot delete from a buffer",
})  # fmt: skip
