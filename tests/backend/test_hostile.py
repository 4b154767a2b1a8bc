"""Code that tries to crash the interpreter. Each case runs in an interpreter of its own."""

import array as arrays
import gc
import inspect
import itertools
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
