"""grp against getent, also when Python code runs while an entry is built."""

import contextlib
import gc
import os
import threading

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


class Tracked:
    """Counted by the collector when made and when freed: unlike lists and tuples, it comes from no free list."""


class Cycle:
    """Garbage that only the collector finds, and whose finalizer runs `action`."""

    def __init__(self, action):
        self.action = action
        self.cycle = self

    def __del__(self):
        self.action()


def amid_collection(build, allocation, action):
    """Returns build(), during which the `allocation`-th object that the collector counts as new starts a
    collection, whose finalizer calls `action`."""
    thresholds = gc.get_threshold()
    spare = [Tracked() for _ in range(8)]
    gc.disable()
    try:
        gc.collect()
        Cycle(action)
        # A collection starts when the count of new objects exceeds the threshold, so from a count of 1 it is
        # the `allocation`-th object made that starts it. Each object freed counts one down.
        made = []
        while (count := gc.get_count()[0]) != 1:
            if count < 1:
                made.append(Tracked())
            else:
                spare.pop()
        gc.set_threshold(allocation)
        gc.enable()
        return build()
    finally:
        gc.enable()
        gc.set_threshold(*thresholds)
        gc.collect()


class SecondThread:
    """Runs `action` each time that it is asked, while the thread that asked waits with the lock released,
    as a finalizer that closes a file does."""

    def __init__(self, action):
        self.action, self.asked, self.answered, self.stopping = action, threading.Event(), threading.Event(), False
        self.thread = threading.Thread(target=self.serve)

    def __enter__(self):
        self.thread.start()
        return self.ask

    def __exit__(self, *_):
        self.stopping = True
        self.asked.set()
        self.thread.join()

    def serve(self):
        while self.asked.wait() and not self.stopping:
            self.asked.clear()
            try:
                self.action()
            finally:
                self.answered.set()

    def ask(self):
        self.asked.set()
        assert self.answered.wait(timeout=60)
        self.answered.clear()


DAEMON_GID = getent("daemon")[0][2]


@pytest.mark.parametrize("caller", [contextlib.nullcontext, SecondThread], ids=["finalizer", "second thread"])
@pytest.mark.parametrize(
    "build, key",
    [(lambda: grp.getgrnam("root"), "root"), (lambda: grp.getgrgid(0), "0"), (grp.getgrall, None)],
    ids=["getgrnam", "getgrgid", "getgrall"],
)
def test_entry_is_whole_when_a_collection_calls_grp(build, key, caller):
    expected = getent(key)[0] if key else getent()
    calls = []

    def other_lookups():
        # Each routine whose storage, or whose place in the database, the entry could share.
        grp.getgrnam("daemon")
        grp.getgrgid(DAEMON_GID)
        grp.getgrall()
        calls.append(True)

    with caller(other_lookups) as action:
        for allocation in range(1, 5):
            assert (allocation, amid_collection(build, allocation, action)) == (allocation, expected)
    assert len(calls) == 4
