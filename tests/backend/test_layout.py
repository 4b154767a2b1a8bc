"""The layout of structs and unions, with the C compiler as the judge wherever it can be."""

import random
from dataclasses import dataclass

import pytest

from tests.backend.common import *

INTEGERS = ["signed char", "short", "int", "long long"]
INTEGERS += ["unsigned char", "unsigned short", "unsigned int", "unsigned long long"]
FLOATS = ["float", "double", "long double"]


@dataclass
class Record:
    ctype: CTypeDescr
    body: str  # the C type, without a name
    stores: list  # (path, value) for each scalar in it; a path is a list of steps


def random_value(rng, name, width):
    if name in FLOATS:
        return rng.randrange(-999, 999) / 4
    value = rng.choice([rng.getrandbits(width), 2**width - 1, 2 ** (width - 1)])
    return value if name.startswith("unsigned") else value - 2 ** (width - 1)


def random_member(rng, name, depth):
    """Its element of the field list, its C declaration and its stores."""
    nested = ["record", "anonymous"] if depth < 2 else []
    kind = rng.choice(["scalar", "array", "bits", "bits", "bits", "gap", *nested])
    if kind in ("record", "anonymous"):
        inner = random_record(rng, f"{name}_", depth + 1)
        if kind == "anonymous":
            return ("", inner.ctype), inner.body, inner.stores
        stores = [([name, *path], value) for path, value in inner.stores]
        return (name, inner.ctype), f"{inner.body} {name}", stores
    c_type = rng.choice(INTEGERS + FLOATS * (kind in ("scalar", "array")))
    ctype, width = primitive(c_type), 8 * sizeof(primitive(c_type))
    if kind == "gap":
        return ("", ctype, 0), f"{c_type} :0", []
    if kind == "bits":
        width = rng.choice([width, rng.randint(1, width), rng.randint(1, 8)])
        return (name, ctype, width), f"{c_type} {name}:{width}", [([name], random_value(rng, c_type, width))]
    if kind == "array":
        length = rng.randint(1, 3)
        store = [name, length - 1], random_value(rng, c_type, width)
        return (name, array(ctype, length)), f"{c_type} {name}[{length}]", [store]
    return (name, ctype), f"{c_type} {name}", [([name], random_value(rng, c_type, width))]


def c_keyword(flags, union):
    attributes = [name for flag, name in [(PACKED, "packed"), (MSVC, "ms_struct")] if flags & flag]
    return ("union" if union else "struct") + "".join(f" __attribute__(({each}))" for each in attributes)


def random_record(rng, prefix, depth=0):
    while True:
        union, packed = rng.random() < 0.2, rng.random() < 0.3
        # For packed unions, gcc's attribute is known to differ from the ABI that it copies.
        msvc = rng.random() < 0.5 and not (union and packed)
        members = [random_member(rng, f"{prefix}{i}", depth) for i in range(rng.randint(1, 6))]
        elements, declarations, stores = zip(*members)
        if not any(stores):
            continue  # C has no empty struct
        flags = PACKED * packed | MSVC * msvc
        try:
            ctype = struct(*elements, flags=flags, union=union)
        except NotImplementedError:
            assert packed and not msvc
            continue
        return Record(ctype, f"{c_keyword(flags, union)} {{ {'; '.join(declarations)}; }}", sum(stores, []))


def declared_record(rng, fields, flags, union):
    """The record of the fields of a table, with a store for each named one."""
    declarations, stores = [], []
    for name, ctype, *bits in fields:
        width = bits[0] if bits else 8 * sizeof(ctype)
        declarations.append(f"{ctype.cname} {name}" + f":{width}" * bool(bits))
        if name:
            stores.append(([name], random_value(rng, ctype.cname, width)))
    body = f"{c_keyword(flags, union)} {{ {'; '.join(declarations)}; }}"
    return Record(struct(*fields, flags=flags, union=union), body, stores)


def c_path(path):
    return "".join(f"[{step}]" if isinstance(step, int) else f".{step}" for step in path)


def access(cdata, path, *value):
    """Reads the scalar at the path, or writes it."""
    for step in path[:-1]:
        cdata = getattr(cdata, step)
    if isinstance(path[-1], int):
        return cdata.__setitem__(path[-1], *value) if value else cdata[path[-1]]
    return setattr(cdata, path[-1], *value) if value else getattr(cdata, path[-1])


def check_with_the_compiler(records, folder, rng):
    source = ""
    for n, record in enumerate(records):
        cases = "".join(
            f"case {i}: (*p){c_path(path)} = {value}{'ULL' * isinstance(value, int)}; break;"
            for i, (path, value) in enumerate(record.stores)
        )
        source += f"typedef {record.body} T{n}; int shape{n}[] = {{sizeof(T{n}), _Alignof(T{n})}};\n"
        source += f"void store{n}(T{n} *p, int i) {{ switch (i) {{ {cases} }} }}\n"
    library = compile_library(folder, source)

    for n, record in enumerate(records):
        size, alignment = library.read_variable(array(INT, 2), f"shape{n}")
        assert (sizeof(record.ctype), alignof(record.ctype)) == (size, alignment), record.body
        store_in_c = library.load_function(function(VOID, VOID_P, INT), f"store{n}")
        for i, (path, value) in enumerate(record.stores):
            ours, theirs = new(record.ctype), new(record.ctype)
            # The bytes around a field must survive a store, but the padding of a long double need not.
            if isinstance(value, int):
                buffer(ours)[:] = buffer(theirs)[:] = rng.randbytes(size)
            access(ours, path, value)
            store_in_c(theirs, i)
            assert buffer(ours)[:] == buffer(theirs)[:], (record.body, path)
            assert type(value)(access(theirs, path)) == value, (record.body, path)


@pytest.mark.parametrize("seed", range(3))
def test_random_records_agree_with_the_compiler(seed, tmp_path):
    rng = random.Random(seed)
    check_with_the_compiler([random_record(rng, "f") for _ in range(150)], tmp_path, rng)


# A field of width 0 counts only after a bit-field. There it moves what follows to its type's boundary, and
# gives the struct its type's alignment, even when packed.
MSVC_CASES = [
    ([("a", INT, 3), ("b", INT, 4)], 0, False),
    ([("a", SCHAR, 4), ("b", INT, 4)], 0, False),
    ([("a", INT, 30), ("b", INT, 4), ("c", SCHAR)], 0, False),
    ([("a", SCHAR), ("b", INT, 4)], PACKED, False),
    ([("a", INT, 3), ("b", INT, 4)], 0, True),
    ([("a", SCHAR, 1), ("", INT, 0), ("b", SCHAR, 1)], 0, False),
    ([("a", SCHAR, 1), ("", LONG, 0)], 0, False),
    ([("a", SCHAR, 1), ("", SHORT, 0), ("", INT, 0), ("b", SCHAR)], 0, False),
    ([("a", INT, 3), ("", SCHAR, 0), ("b", INT, 3)], 0, False),
    ([("a", SCHAR), ("", INT, 0), ("b", SCHAR, 1)], 0, False),
    ([("", INT, 0), ("b", SCHAR)], 0, False),
    ([("a", SCHAR, 1), ("", INT, 0), ("b", SCHAR, 1)], PACKED, False),
    ([("a", SCHAR, 1), ("", LONG, 0), ("b", INT)], PACKED, False),
    ([("a", SCHAR, 1), ("", INT, 0), ("b", SCHAR, 1)], 0, True),
]


def test_msvc_layouts_agree_with_the_compiler(tmp_path):
    rng = random.Random(0)
    records = [declared_record(rng, fields, MSVC | flags, union) for fields, flags, union in MSVC_CASES]
    check_with_the_compiler(records, tmp_path, rng)


@pytest.mark.parametrize("fields, options, places, size, alignment", [
    ([], {}, [], 1, 1),
    ([("", INT, 3)], {}, [(0, 0)], 1, 1),
    ([("", INT, 3)], dict(flags=ARM), [(0, 0)], 4, 4),
    ([("a", CHAR), ("", LONG, 0), ("b", CHAR)], dict(flags=ARM), [(0, -1), (8, -1)], 16, 8),
    ([("a", INT, 3), ("b", INT, 4)], dict(flags=BIG_ENDIAN), [(0, 29), (0, 25)], 4, 4),
    ([("a", CHAR), ("b", array(INT, 0)), ("c", array(LONG))], {}, [(0, -1), (4, -2), (8, -1)], 8, 8),
    ([("a", array(INT), -1, 8), ("b", INT, -1, 2)], {}, [(8, -1), (2, -1)], 8, 4),
    ([("a", INT)], dict(size=16, alignment=8), [(0, -1)], 16, 8),
])  # fmt: skip
def test_layouts_that_this_compiler_cannot_show(fields, options, places, size, alignment):
    ctype = struct(*fields, **options)
    assert [(each.offset, each.bitshift) for _, each in ctype.fields] == places
    assert (sizeof(ctype), alignof(ctype)) == (size, alignment)


def test_failure_leaves_the_type_for_another_attempt():
    ctype = new_struct_type("struct s")
    pytest.raises(TypeError, complete_struct_or_union, ctype, [("a", INT, -1, 4), ("b", VOID)])
    complete_struct_or_union(ctype, [("b", INT)])
    [(name, only)] = ctype.fields
    assert (name, only.type, only.offset, only.bitsize) == ("b", INT, 0, -1)
    assert not function(ctype).ellipsis


HUGE = array(CHAR, 2**62)

test_failures = failure_test(globals(), {
    "complete_struct_or_union(POINT, [])":
        "TypeError: first arg must be a non-initialized struct or union ctype",
    "complete_struct_or_union(VOID, [])": "TypeError: first arg must be a non-initialized*",
    "struct(['a', INT])": "TypeError: list item must be a tuple, not list",
    "struct(('a', 5))": "TypeError: list item() argument 2*",
    "struct(('a', OPAQUE))": "TypeError: field 'struct s.a' has ctype 'struct opaque' of unknown size",
    "struct(('a', array(INT)), ('b', INT))": "TypeError: field 'struct s.a' has ctype 'int[]' of unknown size",
    "struct(('a', INT, 1, 0))": "TypeError: field 'struct s.a' is a bitfield, but a fixed offset is specified",
    "struct(('a', FLOAT, 1))": "TypeError: field 'struct s.a' declared as 'float' cannot be a bit field",
    "struct(('a', INT, 33))":
        "TypeError: bit field 'struct s.a' is declared 'int:33', which exceeds the width of the type",
    "struct(('a', INT, 0))": "TypeError: field 'struct s.a' is declared with :0",
    "struct(('a', CHAR, 4), ('b', INT, 30), flags=PACKED)": "NotImplementedError: with 'packed', gcc would "
        "compile field 'struct s.b' to reuse some bits in the previous field",
    "struct(('y', INT), ('', POINT))": "KeyError: duplicate field name 'y'",
    "struct(('a', LONG), size=4)": "TypeError: struct s cannot be of size 4: there are fields at least up to 8",
    "struct(('a', HUGE), ('b', HUGE))": "OverflowError: size of 'struct s' would overflow a Py_ssize_t",
    "struct(('a', array(CHAR, 2**63 - 1)), ('b', INT, 1))": "OverflowError: size of*",
})  # fmt: skip
