"""Code that tries to crash the interpreter. Each case runs in an interpreter of its own."""

import array as arrays
import gc
import inspect
import itertools
import operator
import sys
import threading
import time

import _tundrel_backend
import pytest

from tests.backend.common import *
from tests.harness import run_python


def run_isolated(case, *arguments):
    """Runs a function of this module in an interpreter of its own, where it must end well and in silence."""
    result = run_python("-c", f"import {__name__} as tests; tests.{case}(*{arguments!r})")
    assert (result.returncode, result.stderr) == (0, "")


def isolated(case):
    """Makes a test that runs the case in isolation."""

    def test():
        run_isolated(f"{case.__name__}.case")

    test.case = case
    return test


class Meddler:
    """Runs an action when it is converted to a number."""

    def __init__(self, action):
        self.action = action

    def __int__(self):
        self.action()
        return 1

    __index__ = __int__


@isolated
def test_initializer_that_changes_while_it_is_stored():
    values = [Meddler(lambda: values.clear())] + [1000] * 99
    assert list(newp(array(INT), values)) == [1] + [0] * 99
    values = [Meddler(lambda: values.extend([2] * 10**6))]
    assert list(newp(array(INT), values)) == [1]
    fields = {"x": Meddler(lambda: fields.clear()), "y": 1000}
    assert new(POINT, fields).x == 1
    tail = [1]
    pytest.raises(IndexError, new, TAILED, [Meddler(lambda: tail.extend([2] * 10**6)), tail])


RECORD = struct(("n", INT), ("tail", array(CHAR)))
OUTER = struct(("k", INT), ("inner", RECORD), ("spare", INT))
RECORDS = array(RECORD, 3)


def new_records():
    return newp(RECORDS)


# Each makes an owner, of memory or of an exporter, and a view of a record in it with four bytes after it.
VIEWS = {
    "item": (new_records, lambda owner: owner[1]),
    "member": (lambda: new(OUTER), lambda owner: owner.inner),
    "iterated item": (new_records, lambda owner: list(owner)[1]),
    "item of a slice": (new_records, lambda owner: owner[1:3][0]),
    "member of an item": (lambda: newp(array(OUTER, 1)), lambda owner: owner[0].inner),
    "item of a slice of a slice": (new_records, lambda owner: owner[0:3][1:3][0]),
    "pointer after an item": (new_records, lambda owner: owner + 1),
    "cast": (lambda: newp(array(INT, 3)), lambda owner: cast(pointer(RECORD), owner + 1)),
    "raw address": (new_records, lambda owner: rawaddressof(pointer(RECORD), owner, sizeof(RECORD))),
    "buffer view": (
        lambda: from_buffer(array(CHAR), arrays.array("i", [0] * 3)),
        lambda owner: cast(pointer(RECORD), owner + 4),
    ),
}


def store_through(kind):
    make_owner, view_of = VIEWS[kind]
    owner = make_owner()
    view = view_of(owner)
    for initializer in ([b"x"] * 10**6, b"x" * 10**6, [b"x"] * 5, b"abcde"):
        pytest.raises(IndexError, setattr, view, "tail", initializer)
    view.tail = b"abcd"
    assert bytes(buffer(owner))[-4:] == b"abcd"
    assert string(view.tail) == b"abcd" and len(buffer(view.tail, 10**6)) == 4
    view.tail = [b"x"] * 4
    assert string(view.tail + 1, 10**6) == b"xxx" and len(buffer(view.tail + 3, 10**6)) == 1


@pytest.mark.parametrize("kind", VIEWS)
def test_view_of_owned_memory_stops_at_its_end(kind):
    run_isolated("store_through", kind)


WORD = struct(("n", INT), ("w", array(CHAR, 4)))
EITHER = struct(("w", array(CHAR, 4)), ("n", INT), union=True)

# Each kind of item, with the initializer of one.
ITEM_KINDS = {
    "int": (INT, 7),
    "char": (CHAR, b"c"),
    "array": (array(INT, 3), [1, 2, 3]),
    "nested array": (array(array(INT, 2), 2), [[1, 2], [3, 4]]),
    "char array from bytes": (array(CHAR, 4), b"abcd"),
    "struct from a list": (WORD, [7, b"wxyz"]),
    "struct from a dict": (WORD, {"n": 7, "w": b"wxyz"}),
    "union from a list": (EITHER, [b"wxyz"]),
    "union from a dict": (EITHER, {"w": b"wxyz"}),
    "struct with an array of structs": (struct(("pairs", array(WORD, 2))), [[[1, b"ab"], {"w": b"cd"}]]),
}


def pointer_into_newp_memory(item):
    owner = newp(array(item), 2)
    return owner, owner + 0, lambda: bytes(buffer(owner)), 0


def cast_longer_than_newp_memory(item):
    owner = newp(array(item), 2)
    return owner, cast(array(item, 4), owner), lambda: bytes(buffer(owner)), 0


def cast_of_an_exported_slice(item):
    """The owner is a slice of an array of bytes, with an item's worth of them on either side."""
    size = sizeof(item)
    exporter = arrays.array("B", bytes(4 * size))
    owner = from_buffer(array(CHAR), memoryview(exporter)[size : 3 * size])
    return owner, cast(array(item, 4), owner), exporter.tobytes, size


# Each makes an owner with room for two items, a view of it with room for four by its type, what tells the
# bytes of the owner and its surroundings, and where the view starts among them.
OWNERS = {each.__name__: each for each in [
    pointer_into_newp_memory, cast_longer_than_newp_memory, cast_of_an_exported_slice,
]}  # fmt: skip


def every_form(item, initializer):
    """Makes each value that a slice store of two items takes: list, iterator, array, bytes for chars."""
    values = [initializer] * 2
    forms = [lambda: values, lambda: iter(values), lambda: newp(array(item, 2), values)]
    return forms + [lambda: initializer * 2] if item is CHAR else forms


def stores_stop_at_the_owners_end(item, initializer, view, surroundings, start):
    rows = cast(array(array(item, 2), 2), view)
    holder = cast(pointer(struct(("items", array(item, 4)))), view)
    # The view itself, a slice of it, the member of a struct over it, and an item met by iteration.
    slices = [(view, slice(1, 3)), (view, slice(2, 4)), (view[0:4], slice(1, 3)), (holder.items, slice(1, 3))]
    slices.append((list(rows)[1], slice(0, 2)))
    before = surroundings()
    for form in every_form(item, initializer):
        for target, key in slices:
            pytest.raises(IndexError, operator.setitem, target, key, form())
    row = [initializer] * 2
    pytest.raises(IndexError, operator.setitem, rows, 1, row)
    pytest.raises(IndexError, operator.setitem, rows, slice(1, 2), [row])
    pytest.raises(IndexError, setattr, holder, "items", row * 2)
    if item.kind != "primitive":  # a single value stays the caller's risk
        records = [new(item, initializer)[0]] if item.kind in ("struct", "union") else []
        for value in [initializer, *records]:
            pytest.raises(IndexError, operator.setitem, view, 2, value)
    assert surroundings() == before

    written = bytes(buffer(newp(array(item, 2), [initializer] * 2)))
    for form in every_form(item, initializer):
        view[0:2] = form()
        assert surroundings() == before[:start] + written + before[start + len(written) :]


def store_past_the_owner(kind, owner_kind):
    item, initializer = ITEM_KINDS[kind]
    owner, *view_and_surroundings = OWNERS[owner_kind](item)
    stores_stop_at_the_owners_end(item, initializer, *view_and_surroundings)


@pytest.mark.parametrize("owner_kind", OWNERS)
@pytest.mark.parametrize("kind", ITEM_KINDS)
def test_store_into_an_aggregate_stops_at_the_owners_end(kind, owner_kind):
    run_isolated("store_past_the_owner", kind, owner_kind)


def store_past_a_struct_that_a_callback_receives(kind):
    """The owner is libffi's copy of two items, which lasts until the callback returns."""
    item, initializer = ITEM_KINDS[kind]
    signature = function(VOID, struct(("items", array(item, 2))))
    checked = []

    def receive(owner):
        view = cast(array(item, 4), rawaddressof(pointer(item), owner, 0))
        stores_stop_at_the_owners_end(item, initializer, view, lambda: bytes(buffer(view, 10**6)), 0)
        checked.append(kind)

    receiver = callback(signature, receive)
    cast(signature, receiver)([])
    assert checked == [kind]


# A union cannot be passed by value. Up to 16 bytes the struct comes in registers, beyond on the stack.
@pytest.mark.parametrize("kind", [kind for kind, (item, _) in ITEM_KINDS.items() if item.kind != "union"])
def test_store_into_a_struct_that_a_callback_receives_stops_at_its_end(kind):
    run_isolated("store_past_a_struct_that_a_callback_receives", kind)


@isolated
def test_struct_that_is_completed_while_it_is_completed():
    ctype = new_struct_type("struct s")
    members = [("a", LONG, Meddler(lambda: members.clear() or complete_struct_or_union(ctype, [("b", CHAR)])))]
    pytest.raises(TypeError, complete_struct_or_union, ctype, members)
    assert sizeof(ctype) == 1


@isolated
def test_deep_nesting():
    ctype, by_position, by_name, handle = INT, 0, 0, None
    for _ in range(100_000):
        ctype, by_position, by_name = struct(("a", ctype)), [by_position], {"a": by_name}
        handle = newp_handle(VOID_P, handle)
    for attempt in [(newp, new_pointer_type(ctype), by_position), (newp, new_pointer_type(ctype), by_name)]:
        pytest.raises(RecursionError, *attempt)
    pytest.raises(RecursionError, function, ctype)
    pytest.raises(RecursionError, repr, handle)


@isolated
def test_arguments_larger_than_the_stack():
    def call():
        huge = struct(("a", array(LONG, 2**17)))
        pytest.raises(MemoryError, libc.load_function(function(INT, huge), "getpid"), [])
        pytest.raises(MemoryError, libc.load_function(function(INT, ...), "getpid"), *[NULL] * 2**17)

    threading.stack_size(2**19)
    threading.Thread(target=call).start()


@isolated
def test_exported_memoryview_in_a_cycle():
    view = memoryview(buffer(new(INT)))
    cycle = [view, from_buffer(array(CHAR), view)]
    cycle.append(cycle)
    del view, cycle
    gc.collect()


@isolated
def test_shutdown_while_a_daemon_thread_is_in_a_callback():
    inside = threading.Event()

    def stay(_):
        inside.set()
        while True:
            time.sleep(0.001)

    class Lingerer:
        """Gives the thread the time to wake up after the interpreter has begun to shut down."""

        def __del__(self, sleep=libc.load_function(function(INT, UINT), "usleep")):
            sleep(100_000)

    sys.lingerer = Lingerer()
    threading.Thread(target=callback(function(VOID, INT), stay), args=[1000], daemon=True).start()
    inside.wait()


@isolated
def test_every_function_with_every_kind_of_argument():
    ctypes = [VOID, INT, CHAR, LONG_DOUBLE, COLOUR, OPAQUE, POINT, UNION, TAILED, array(CHAR), array(INT, 0)]
    ctypes += [function(VOID), *map(pointer, ctypes)]
    cdata = [NULL, cast(INT, 0), cast(function(INT), 0), cast(array(INT, 2), 0), new(POINT), new(UNION)[0]]
    others = [None, -16, 0, 2**63 - 1, 1.5, b"", "x", (), [[]], {}, abs]
    values = ctypes + cdata + others
    for _, each in inspect.getmembers(_tundrel_backend, inspect.isbuiltin):
        for count in range(4):
            for arguments in itertools.product(values, repeat=count):
                try:
                    repr(each(*arguments))
                except (TypeError, ValueError, LookupError, OverflowError, OSError, RuntimeError, MemoryError):
                    pass
