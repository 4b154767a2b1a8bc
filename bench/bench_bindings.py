"""What a call through a binding costs, on a function that itself takes next to no time."""

import ctypes

from bench.measure import Comparison, best_of, statement_time
from examples.package_layer import load


def comparisons():
    lib, crypto = load(), ctypes.CDLL("libcrypto.so.3")
    crypto.BN_new.restype = ctypes.c_void_p
    crypto.BN_cmp.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

    def timing(library):
        names = dict(compare=library.BN_cmp, a=library.BN_new(), b=library.BN_new())
        return lambda: statement_time("compare(a, b)", names)

    ours, baseline = best_of(20, timing(lib), timing(crypto))
    yield Comparison("call of BN_cmp", ours, "ctypes", baseline, limit=0.45)
