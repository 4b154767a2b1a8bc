"""_bisect against a linear scan, and with sequences and items that fight back."""

import itertools
import sys

import pytest

from tests.pymodules.built import built

module = built("_bisect")
FUNCTIONS = [module.bisect_left, module.bisect_right, module.insort_left, module.insort_right]


class OnlyLess:
    def __init__(self, less):
        self.less = less

    def __lt__(self, other):
        return self.less()

    __eq__ = __le__ = __ge__ = __gt__ = None


def test_against_a_linear_scan():
    for length in range(6):
        for a in itertools.combinations_with_replacement([1, 3, 5], length):
            for x, lo, hi in itertools.product(range(7), range(length + 1), range(-1, length + 1)):
                part = a[lo:] if hi == -1 else a[lo:hi]
                assert module.bisect_left(a, x, lo, hi) == lo + sum(item < x for item in part)
                assert module.bisect_right(a=a, x=x, lo=lo, hi=hi) == lo + sum(item <= x for item in part)


def test_huge_bounds_do_not_overflow():
    assert module.bisect(range(sys.maxsize), sys.maxsize - 2) == sys.maxsize - 1


@pytest.mark.parametrize("name, index", [("insort_left", 1), ("insort_right", 3), ("insort", 3)])
def test_insertion(name, index):
    class Recorder(list):
        def insert(self, *arguments):
            self.inserted = arguments
            return "dropped"

    x = float(2)
    references = sys.getrefcount(x)
    plain, derived = [1, 2, 2, 3], Recorder([1, 2, 2, 3])
    for a in (plain, derived):
        assert getattr(module, name)(a, x) is None
    assert plain.pop(index) is x and plain == derived
    assert vars(derived).pop("inserted") == (index, x)
    assert sys.getrefcount(x) == references


@pytest.mark.parametrize("function", FUNCTIONS)
def test_errors_leave_the_list_alone(function):
    a = [1, 2, 3]
    with pytest.raises(ValueError, match="^lo must be non-negative$"):
        function(a, 0, -1)
    with pytest.raises(IndexError):
        function(a, 9, 0, 10)
    with pytest.raises(TypeError, match="has no len"):
        function(None, 0)
    with pytest.raises(TypeError, match=function.__name__):
        function(a)
    assert a == [1, 2, 3]

    a = [OnlyLess(lambda: 1 / 0)]
    with pytest.raises(ZeroDivisionError):
        function(a, a[0])
    assert len(a) == 1


@pytest.mark.parametrize("function", FUNCTIONS)
def test_comparison_that_empties_the_list(function):
    a = []
    a += [OnlyLess(a.clear) for _ in range(8)]
    with pytest.raises(IndexError):
        function(a, OnlyLess(a.clear))


def test_failed_insertion():
    with pytest.raises(AttributeError, match="insert"):
        module.insort((1, 2), 1)
