"""grp against getent."""

import os

import pytest

from tests.harness import run_tool
from tests.pymodules.built import built, probe

grp = built("grp")


def getent(*keys):
    rows = [line.split(":") for line in run_tool("getent", "group", *keys).splitlines()]
    return [(name, word, int(gid), members.split(",") if members else []) for name, word, gid, members in rows]


def test_whole_database():
    assert grp.getgrall() == grp.getgrall() == getent()


def test_lookups():
    names, _, gids, _ = zip(*getent())
    assert [grp.getgrnam(name) for name in names] == getent(*names)
    assert [grp.getgrgid(gid) for gid in gids] == getent(*map(str, gids))
    assert grp.getgrgid("0") == grp.getgrgid(0.5) == grp.getgrgid(0)


def test_entry_names_its_fields():
    entry = grp.getgrgid(0)
    assert type(entry) is grp.struct_group
    assert entry == (entry.gr_name, entry.gr_passwd, entry.gr_gid, entry.gr_mem)


def test_entry_with_members_odd_bytes_and_no_password():
    name = os.fsdecode(b"caf\xe9")
    assert probe().unusual_group() == (name, None, -1, ["ann", name])


@pytest.mark.parametrize(
    "function, key, error, message",
    [
        (grp.getgrgid, "4000000000", KeyError, r"'getgrgid\(\): gid not found: 4000000000'"),
        (grp.getgrgid, -1, KeyError, "gid not found: -1"),
        (grp.getgrgid, 2**32, OverflowError, "greater than maximum"),
        (grp.getgrgid, 2**64, OverflowError, "greater than maximum"),
        (grp.getgrgid, -2, OverflowError, "less than minimum"),
        (grp.getgrgid, -(2**64), OverflowError, "less than minimum"),
        (grp.getgrgid, None, TypeError, "NoneType"),
        (grp.getgrnam, "no-such", KeyError, r"'getgrnam\(\): name not found: no-such'"),
        (grp.getgrnam, "root\0x", ValueError, "null byte"),
        (grp.getgrnam, "\ud800", UnicodeEncodeError, "encode"),
        (grp.getgrnam, b"root", TypeError, "must be str"),
    ],
)
def test_bad_key(function, key, error, message):
    with pytest.raises(error, match=message):
        function(key)
