"""Calls from C into Python."""

import sys
import threading

import pytest

from tests.backend.common import *

peer = load_library(str(PEER))


def test_qsort():
    order = function(INT, INT_P, INT_P)
    qsort = libc.load_function(function(VOID, VOID_P, SIZE, SIZE, order), "qsort")
    numbers = [n * 7919 % 1000 - 500 for n in range(1000)]
    ints = newp(array(INT), numbers)
    qsort(ints, len(ints), sizeof(INT), callback(order, lambda a, b: a[0] - b[0]))
    assert list(ints) == sorted(numbers)


def test_thread_that_python_never_saw():
    start = function(VOID_P, VOID_P)
    create = libc.load_function(function(INT, pointer(ULONG), VOID_P, start, VOID_P), "pthread_create")
    join = libc.load_function(function(INT, ULONG, pointer(VOID_P)), "pthread_join")
    seen = []
    body = callback(start, lambda handle: from_handle(handle).append(threading.get_ident()) or cast(VOID_P, 77))
    thread, handle, result = new(ULONG), newp_handle(VOID_P, seen), new(VOID_P)
    assert create(thread, NULL, body, handle) == 0 and join(thread[0], result) == 0
    assert (seen, address(result[0])) == ([thread[0]], 77)


def test_errno_goes_in_and_out():
    hook = function(VOID)
    call = peer.load_function(function(INT, INT, hook), "call_with_errno")
    assert call(20, callback(hook, lambda: set_errno(get_errno() + 1))) == 21


@pytest.mark.parametrize("ctype, value, widened", [
    (SCHAR, -1, -1), (UCHAR, 255, 255), (CHAR, b"\xff", 255), (SHORT, -2, -2),
])  # fmt: skip
def test_small_results_are_widened(ctype, value, widened):
    for each in callback(function(ctype), lambda: value), callback(function(ctype), lambda: 1 / 0, value):
        assert cast(function(INT), each)() == widened


def test_fields_that_the_result_leaves_out_are_zero():
    wide = struct(("a", LONG), ("b", LONG))
    results = iter([[1, 2], [3]])
    call = callback(function(wide), lambda: next(results))
    assert [call().b, call().b] == [2, 0]


@pytest.mark.parametrize("ctype, body, result, report", [
    (INT, lambda: 1 / 0, 0, "Traceback (most recent call last):\n"),
    (DOUBLE, sys.exit, 0.0, "SystemExit\n"),
    (INT, str, 0, "Trying to convert the result back to C:\nTypeError: an integer is required\n"),
    (VOID, int, None, "Trying to convert the result back to C:\nTypeError: callback with the return type"),
])  # fmt: skip
def test_failure_is_reported_and_stays_out_of_c(ctype, body, result, report, capsys, monkeypatch):
    call = callback(function(ctype), body)
    assert call() == result
    assert capsys.readouterr().err.startswith(f"From tundrel callback {body!r}:\n{report}")
    monkeypatch.delattr(sys, "stderr")
    assert_no_leak(call, [ctype])


def test_many_callbacks():
    ctype = function(INT, INT)
    adders = [callback(ctype, n.__add__) for n in range(1000)]
    freed = address(adders.pop(500))
    adders.insert(500, callback(ctype, (500).__add__))
    assert address(adders[500]) == freed
    assert [each(1) for each in adders] == list(range(1, 1001))
    assert_no_leak(lambda: callback(ctype, abs, 1000)(-1000), [ctype])


def test_callback_that_drops_itself():
    produce = function(INT)
    holder = [callback(produce, lambda: holder.clear() or 21, -7)]
    doubled = peer.load_function(function(INT, produce), "doubled")
    assert (doubled(cast(produce, holder[0])), holder) == (42, [])


UNSUPPORTED = "callback with unsupported argument or return type or with '...'"

test_failures = failure_test(globals(), {
    "callback(INT_P, abs)": "TypeError: expected a function ctype, got 'int *'",
    "callback(function(INT), 5)": "TypeError: expected a callable object, not int",
    "callback(function(SCHAR), abs, 128)": "OverflowError: integer 128 does not fit 'signed char'",
    "callback(function(VOID), abs, 0)": "TypeError: callback with the return type 'void' must return None",
    "callback(function(TAILED), abs, [1, [2]])": "IndexError: *",
    "callback(function(INT, ...), abs)": f"NotImplementedError: int(*)(...): {UNSUPPORTED}",
    "callback(function(INT, UNION), abs)": f"NotImplementedError: int(*)(union u): {UNSUPPORTED}",
})  # fmt: skip
