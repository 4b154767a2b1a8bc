"""Mode, owner and times of an installed file, and the options -C and -s."""

import grp
import os
import signal
from pathlib import Path

import pytest

from tests.harness import NOBODY, needs_root, run_tool
from tests.installer.driver import create, fails, install, mode, owner, succeeds, tree

TIMES = (1_000_000_000_123_456_789, 4_300_000_000_987_654_321)
EDITING_STRIP = "-s --strip-program=./tool"


@pytest.fixture(autouse=True)
def source(in_scratch_folder):
    create({"a": "data"})
    os.utime("a", ns=TIMES)


def times(name):
    return os.stat(name).st_atime_ns, os.stat(name).st_mtime_ns


def create_tool(script):
    create({"tool": f"#!/bin/sh\n{script}\n"})
    os.chmod("tool", 0o755)


@pytest.mark.parametrize(
    "option, expected", [("", 0o755), ("-m 0", 0), ("-m 4666", 0o4666), ("-m +w", 0o222), ("-m a=rX,u+w", 0o644)]
)
def test_the_mode_owes_nothing_to_source_or_umask(option, expected):
    os.chmod("a", 0o2640)
    succeeds(f"{option} a f", umask=0o077)
    assert mode("f") == expected


def test_no_access_list_is_inherited_or_copied():
    create({"dir/": ""})
    run_tool("setfacl", "--default", "--modify", "user:12:rwx", "dir")
    run_tool("setfacl", "--modify", "user:13:rwx", "a")
    succeeds("-m 640 a dir")
    assert run_tool("getfacl", "--omit-header", "dir/a").split() == ["user::rw-", "group::r--", "other::---"]


def test_a_file_system_without_access_lists():
    succeeds("-m 640 a f", fault="fsetxattr:error=EOPNOTSUPP")
    assert mode("f") == 0o640


@needs_root
def test_owners_by_name_and_number():
    cases = {
        f"-o nobody -g {grp.getgrgid(NOBODY.pw_gid).gr_name}": (NOBODY.pw_uid, NOBODY.pw_gid),
        "-o 0x10": (16, os.getegid()),
        f"-g {2**32 - 2}": (0, 2**32 - 2),
    }
    for options, expected in cases.items():
        succeeds(f"{options} -m 6755 a f")
        assert (owner("f"), mode("f")) == (expected, 0o6755)


def test_a_file_that_cannot_get_its_owner_stays_private():
    messages = fails("-o 0 -m 4755 a f", unprivileged=True)
    assert (messages, mode("f")) == (["cannot change ownership of 'f': Operation not permitted"], 0o600)


@pytest.mark.parametrize("options, kept", [("", False), ("-p", True), (f"-p {EDITING_STRIP}", True)])
def test_times(options, kept):
    create_tool('echo >> "$1"')
    succeeds(f"{options} a f")
    assert (times("f") == TIMES) == kept


@pytest.mark.parametrize(
    "options, call, message",
    [("", 1, "preserving times for 'f'"), (EDITING_STRIP, 2, "cannot set time stamps for 'f'")],
)
def test_a_file_whose_times_cannot_be_set_is_installed_but_counts_as_failed(options, call, message):
    create_tool("")
    create({"f": "old"})
    messages = fails(f"-bp {options} a f", fault=f"utimensat:error=EPERM:when={call}")
    assert messages == [f"{message}: Operation not permitted"]
    assert (tree()["f"], tree()["f~"], mode("f")) == ("data", "old", 0o755)


def copies(line, **options):
    return succeeds(f"-Cv {line}", **options) != ""


def test_compare_copies_only_for_a_difference():
    assert copies("a f") and not copies("a f")
    assert copies("-m 644 a f") and not copies("-m 644 a f")
    for text in ("x" * 8192, "x" * 8191 + "y", "x" * 8193, ""):
        Path("a").write_text(text)
        assert copies("a f") and not copies("a f")
        assert tree()["f"] == text
    create({"link": "-> a", "to-f": "-> f"})
    assert copies("link f") and copies("a to-f")
    os.chmod("a", 0o4644)
    assert copies("a f")


@needs_root
def test_compare_looks_at_the_owner():
    for options in ("-o 12", "-o 12 -g 13", "-g 13", ""):
        assert copies(f"{options} a f") and not copies(f"{options} a f")


def test_compare_does_not_take_a_read_error_for_equality():
    succeeds("a f")
    Path("a").write_text("DATA")
    assert copies("a f", fault="read:error=EIO:when=1", on="a")
    assert tree()["f"] == "DATA"


def test_strip_gets_a_private_file_under_a_name_that_is_no_option():
    create_tool('echo "$# $1 $(stat -c %a "$1")"')
    ignore_children = lambda: signal.signal(signal.SIGCHLD, signal.SIG_IGN)
    assert succeeds(f"{EDITING_STRIP} a f", preexec_fn=ignore_children) == "1 f 600\n"
    assert succeeds(f"{EDITING_STRIP} -- a -f") == "1 ./-f 600\n"
    assert succeeds(f"{EDITING_STRIP} a @f") == "1 ./@f 600\n"
    os.rename("tool", "strip")
    assert succeeds("-s a f", env={"PATH": f".:{os.defpath}"}) == "1 f 600\n"
    assert mode("f") == 0o755


@pytest.mark.parametrize(
    "script, first", [("exit 3", []), ("kill $$", []), (None, ["cannot run ./tool: No such file or directory"])]
)
def test_a_failed_strip_ends_the_run(script, first):
    create({"b": "", "dir/": ""})
    if script:
        create_tool(script)
    result = install(f"-v {EDITING_STRIP} a b dir")
    assert result == (1, "'a' -> 'dir/a'\n", [*first, "strip process terminated abnormally"])
    assert os.listdir("dir") == ["a"]
