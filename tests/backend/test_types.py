"""Building types and asking about them."""

import gc
import weakref

import pytest

from tests.backend.common import *

INTEGERS = [
    "signed char", "unsigned char", "ptrdiff_t", "size_t", "ssize_t",
    *(sign + name for sign in ("", "unsigned ") for name in ("short", "int", "long", "long long")),
    *(f"{u}int{kind}{bits}_t" for u in ("", "u") for kind in ("", "_least", "_fast")
        for bits in (8, 16, 32, 64)),
    *(f"{u}int{kind}_t" for u in ("", "u") for kind in ("ptr", "max")),
]  # fmt: skip
PRIMITIVES = INTEGERS + ["char", "wchar_t", "_Bool", "float", "double", "long double"]


def test_primitives_agree_with_the_compiler(tmp_path):
    rows = ", ".join(f"{{sizeof({name}), _Alignof({name}), ({name})-1 < 0}}" for name in PRIMITIVES)
    library = compile_library(tmp_path, f"int facts[][3] = {{{rows}}};")
    facts = library.read_variable(array(array(INT, 3), len(PRIMITIVES)), "facts")
    for name, (size, alignment, signed) in zip(PRIMITIVES, facts):
        ctype = primitive(name)
        assert (ctype.cname, sizeof(ctype), alignof(ctype)) == (name, size, alignment)
        if name in INTEGERS:
            low, high = (-(256**size // 2), 256**size // 2 - 1) if signed else (0, 256**size - 1)
            assert list(newp(array(ctype), [low, high])) == [low, high]
            pytest.raises(OverflowError, new, ctype, low - 1)
            pytest.raises(OverflowError, new, ctype, high + 1)


@pytest.mark.parametrize("ctype, declaration", [
    (pointer(INT_P), "int * *@"),
    (pointer(array(INT, 5)), "int(*@)[5]"),
    (array(array(INT, 5), 3), "int@[3][5]"),
    (array(INT_P), "int *@[]"),
    (function(INT), "int(*@)()"),
    (function(INT, ...), "int(*@)(...)"),
    (function(VOID, CHAR_P, array(INT, 2), ...), "void(*@)(char *, int[2], ...)"),
    (function(function(INT, LONG), CHAR), "int(*(*@)(char))(long)"),
    (array(function(INT, INT), 4), "int(*@[4])(int)"),
])  # fmt: skip
def test_names(ctype, declaration):
    assert getcname(ctype, "@") == declaration
    assert repr(ctype) == f"<ctype '{declaration.replace('@', '')}'>"


@pytest.mark.parametrize("ctype, attributes", [
    (VOID, dict(kind="void")),
    (INT, dict(kind="primitive")),
    (INT_P, dict(kind="pointer", item=INT)),
    (array(INT, 0), dict(kind="array", item=INT, length=0)),
    (array(INT), dict(kind="array", item=INT, length=None)),
    (OPAQUE, dict(kind="struct", fields=None)),
    (struct(union=True), dict(kind="union", fields=[])),
    (COLOUR, dict(kind="enum", elements={0: "RED", 1: "GREEN"}, relements=dict(RED=0, GREEN=1, VERT=1))),
    (function(VOID, array(INT, 5)),
        dict(kind="function", args=(INT_P,), result=VOID, ellipsis=False, abi=FFI_DEFAULT_ABI)),
    (function(INT, ...), dict(kind="function", args=(), result=INT, ellipsis=True, abi=FFI_DEFAULT_ABI)),
])  # fmt: skip
def test_attributes(ctype, attributes):
    assert {name: getattr(ctype, name) for name in dir(ctype) if name != "cname"} == attributes


def test_offsets_and_sizes():
    assert typeoffsetof(POINT, "y") == typeoffsetof(pointer(POINT), "y") == (INT, 4)
    assert typeoffsetof(INT_P, -2) == (INT, -8)
    assert typeoffsetof(array(POINT, 2), 3) == (POINT, 24)
    values = [newp(array(INT), 3), new(CHAR), new(POINT)[0], cast(SHORT, 0)]
    assert [sizeof(each) for each in values] == [12, 8, 8, 2]
    assert [alignof(each) for each in (array(array(SHORT, 3)), function(VOID), COLOUR)] == [2, 8, 4]


def test_cycles_of_types_are_collected():
    node = new_struct_type("struct node")
    link = new_pointer_type(node)
    complete_struct_or_union(node, [("next", link), ("visit", function(VOID, link))])
    newp(link)[0:1]  # the pointer type now remembers the type of its slices, which refers back to it
    assert_no_leak(lambda: newp(new_pointer_type(INT))[0:1], [INT])
    alive = weakref.ref(node)
    del node, link
    gc.collect()
    assert alive() is None


BITS = struct(("a", INT, 3))

test_failures = failure_test(globals(), {
    "new_primitive_type('unsigned')": "KeyError: unsigned",
    "INT.item": "AttributeError: item",
    "new_array_type(INT, 1)": "TypeError: first arg must be a pointer ctype",
    "array(VOID, 1)": "ValueError: array item of unknown size: 'void'",
    "array(INT, -1)": "ValueError: negative array length",
    "array(INT, 2**61)": "OverflowError: array size would overflow a Py_ssize_t",
    "array(INT, 2**63)": "OverflowError: *",
    "new_enum_type('e', ('A',), (), INT)": "ValueError: tuple args must have the same size",
    "new_enum_type('e', (), (), CHAR)": "TypeError: expected a primitive signed or unsigned base type",
    "new_enum_type('e', (1, 'B'), (1, 2), INT)": "TypeError: enumerators must be a list of strings",
    "new_enum_type('e', ('A',), (300,), UCHAR)": "OverflowError: integer 300 does not fit 'unsigned char'",
    "sizeof(VOID)": "ValueError: ctype 'void' is of unknown size",
    "sizeof(1)": "TypeError: expected a 'cdata' or 'ctype' object",
    "alignof(OPAQUE)": "ValueError: ctype 'struct opaque' is of unknown alignment",
    "alignof(struct(alignment=3))": "SystemError: found for ctype 'struct s' bogus alignment '3'",
    "alignof(NULL)": "TypeError: expected a 'ctype' object",
    "typeof(INT)": "TypeError: expected a 'cdata' object",
    "typeoffsetof(pointer(POINT), 'x', 1)":
        "TypeError: with a field name argument, expected an initialized struct or union ctype",
    "typeoffsetof(OPAQUE, 'x')": "TypeError: with a field name argument*",
    "typeoffsetof(POINT, 'z')": "KeyError: z",
    "typeoffsetof(BITS, 'a')": "TypeError: not supported for bitfields",
    "typeoffsetof(INT_P, 1.0)": "TypeError: field name or array index expected",
    "typeoffsetof(VOID_P, 1)":
        "TypeError: with an integer argument, expected an array ctype or a pointer to non-opaque",
    "typeoffsetof(INT_P, -2**62)": "OverflowError: array offset would overflow a Py_ssize_t",
    "function(OPAQUE)": "TypeError: result type 'struct opaque' is opaque",
    "function(array(INT, 2))": "TypeError: invalid result type: 'int[2]'",
    "function(INT, INT, 5)": "TypeError: expected a tuple of ctypes",
    "function(INT, POINT, VOID)": "TypeError: ctype 'void' has incomplete type",
    "function(INT, struct(size=0))": "TypeError: ctype 'struct s' has size 0",
    "function(struct(('a', INT, -1, 4)))":
        "TypeError: cannot pass as an argument a struct that was completed with verify()*",
    "function(INT, struct(('', POINT)))": "TypeError: cannot pass as an argument a struct*",
    "new_function_type((), INT, 0, 99)": "SystemError: libffi failed to build this function type",
})  # fmt: skip
