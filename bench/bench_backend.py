"""Calls, callbacks and reads through the backend, beside the same through ctypes."""

import ctypes

import _tundrel_backend as ffi

from bench.measure import Comparison, best_of, statement_time

ADD = ffi._testfunc(0)

CASES = [
    ("call of int(int, int)", "add(3, 4)", 0.7),
    ("callback round trip", "add_in_python(3, 4)", 0.9),
    ("field read", "point.y", 1.3),
    ("item read", "ints[2]", 1.3),
]


def through_backend():
    c_int = ffi.new_primitive_type("int")
    binary = ffi.new_function_type((c_int, c_int), c_int)
    point = ffi.new_struct_type("struct point")
    ffi.complete_struct_or_union(point, [("x", c_int), ("y", c_int)])
    return dict(
        add=ffi.cast(binary, ADD),
        add_in_python=ffi.callback(binary, lambda x, y: x + y),
        point=ffi.newp(ffi.new_pointer_type(point), [1, 2]),
        ints=ffi.newp(ffi.new_array_type(ffi.new_pointer_type(c_int), 4), [1, 2, 3, 4]),
    )


def through_ctypes():
    binary = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_int, ctypes.c_int)

    class Point(ctypes.Structure):
        _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int)]

    return dict(
        add=binary(ADD),
        add_in_python=binary(lambda x, y: x + y),
        point=Point(1, 2),
        ints=(ctypes.c_int * 4)(1, 2, 3, 4),
    )


def comparisons():
    our_names, their_names = through_backend(), through_ctypes()
    for what, statement, limit in CASES:
        ours, baseline = best_of(
            15, lambda: statement_time(statement, our_names), lambda: statement_time(statement, their_names)
        )
        yield Comparison(what, ours, "ctypes", baseline, limit)
