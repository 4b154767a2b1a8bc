"""The operators of `test` that look at files."""

import os
import stat

import pytest

from tests.harness import NOBODY, needs_root, run_program


def holds(*words, **options):
    result = run_program("test", *words, **options)
    assert (result.returncode, result.stderr) in [(0, ""), (1, "")]
    return result.returncode == 0


def create(name, mode=0o644, kind=stat.S_IFREG):
    os.mknod(name, kind)
    os.chmod(name, mode)


def test_each_operator_picks_out_its_files(tmp_path):
    (tmp_path / "full").write_text("x")
    for name, mode in {"empty": 0o644, "setuid": 0o4644, "setgid": 0o2644, "sticky": 0o1644}.items():
        create(name, mode)
    create("fifo", kind=stat.S_IFIFO)
    create("socket", kind=stat.S_IFSOCK)
    os.symlink("full", "link")
    os.symlink("missing", "dangling")
    regular = {"full", "link", "empty", "setuid", "setgid", "sticky"}
    existing = regular | {"fifo", "socket", "/dev/null"}
    expected = {
        "-a": existing, "-e": existing, "-f": regular, "-s": {"full", "link"}, "-d": set(), "-b": set(),
        "-c": {"/dev/null"}, "-p": {"fifo"}, "-S": {"socket"}, "-u": {"setuid"}, "-g": {"setgid"},
        "-k": {"sticky"}, "-h": {"link", "dangling"}, "-L": {"link", "dangling"},
    }  # fmt: skip

    names = existing | {"dangling", "missing", ""}
    assert {word: {name for name in names if holds(word, name)} for word in expected} == expected
    assert holds("-d", ".")


def test_access_rights():
    modes = {"-r": 0o444, "-w": 0o222, "-x": 0o111}
    for word, mode in modes.items():
        create(word, mode)
    for word in modes:
        assert [name for name in modes if holds(word, name, unprivileged=True)] == [word]


@needs_root
def test_owners_and_block_devices():
    create("user", kind=stat.S_IFBLK)
    create("group")
    os.chown("user", 0, NOBODY.pw_gid)
    os.chown("group", NOBODY.pw_uid, 0)
    assert holds("-O", "user") and not holds("-G", "user")
    assert holds("-G", "group") and not holds("-O", "group")
    assert holds("-b", "user")


def test_times_are_ordered_by_nanosecond_and_beyond_2038():
    oldest_first = {"missing": None, "a": 10**18, "b": 10**18 + 1, "c": 2**32 * 10**9}
    for name in "abc":
        create(name)
        os.utime(name, ns=(oldest_first["a"], oldest_first[name]))
    for i, left in enumerate(oldest_first):
        for j, right in enumerate(oldest_first):
            assert (holds(left, "-nt", right), holds(left, "-ot", right)) == (i > j, i < j), (left, right)
    assert [name for name in oldest_first if holds("-N", name)] == ["b", "c"]


def test_same_file():
    create("file")
    create("other")
    os.link("file", "hard")
    os.symlink("file", "soft")
    assert holds("hard", "-ef", "soft")
    assert not holds("file", "-ef", "other")
    assert not holds("missing", "-ef", "missing")


def test_terminal():
    with open("/dev/ptmx", "rb") as terminal:
        candidates = ["0", " +0 ", "1", "-1", str(2**32), "9" * 30]
        assert [word for word in candidates if holds("-t", word, stdin=terminal)] == ["0", " +0 "]
