"""The directories of -d and -D."""

import os
import resource
import signal
import tempfile

import pytest

from tests.harness import NOBODY, needs_root
from tests.installer.driver import NO_LEAK_CHECK, create, fails, install, mode, owner, succeeds, tree


def announcements(*names):
    return "".join(f"install: creating directory '{name}'\n" for name in names)


def test_each_name_starts_from_the_working_directory(tmp_path):
    create({"old/": "", "link": "-> old"})
    output = succeeds(f"-dv a//./b/ {tmp_path}/c/d e/../f/g link/h old")
    assert output == announcements(
        "a", "a//./b/", tmp_path / "c", tmp_path / "c/d", "e", "e/../f", "e/../f/g", "link/h"
    )
    assert tree() == {"link": "-> old"} | dict.fromkeys(["a/b/", "c/d/", "e/", "f/g/", "old/h/"], "")


@pytest.mark.parametrize(
    "option, new, old",
    [("", 0o755, 0o755), ("-m 750", 0o750, 0o2750), ("-m 00750", 0o750, 0o750), ("-m 3777", 0o3777, 0o3777),
     ("-m u+rwx,o+X", 0o701, 0o2771)],
)  # fmt: skip
def test_the_mode_is_for_the_last_component_new_or_not(option, new, old):
    os.mkdir("old")
    os.chmod("old", 0o2770)
    succeeds(f"-d {option} parent/new old", umask=0o077)
    assert (mode("parent"), mode("parent/new"), mode("old")) == (0o755, new, old)


@pytest.mark.parametrize("wanted", [0, 0o1300, 0o2600])
def test_a_mode_that_shuts_out_the_owner(wanted):
    succeeds(f"-d -m {wanted:o} a b", unprivileged=True)
    assert (mode("a"), mode("b")) == (wanted, wanted)
    succeeds("-d a b", unprivileged=True)
    assert (mode("a"), mode("b")) == (0o755, 0o755)


@needs_root
def test_the_owner_is_for_the_last_component():
    succeeds("-d -o nobody -g 12 -m 2775 a/b")
    assert (owner("a")[0], owner("a/b"), mode("a/b")) == (0, (NOBODY.pw_uid, 12), 0o2775)


def test_a_directory_that_cannot_get_its_owner_stays_private():
    messages = fails("-d -o 0 a", unprivileged=True)
    assert messages == ["cannot change owner and permissions of 'a': Operation not permitted"]
    assert mode("a") == 0o700


def test_failures_leave_the_other_names_to_be_made():
    create({"file": "", "closed/": ""})
    os.chmod("closed", 0o555)
    assert fails("-d file file/a/b closed/a/b '' a/b", unprivileged=True) == [
        "cannot create directory 'file': File exists",
        "cannot create directory 'file': Not a directory",
        "cannot create directory 'closed/a': Permission denied",
        "cannot create directory '': No such file or directory",
    ]
    assert os.path.isdir("a/b")


def test_a_link_in_place_of_a_directory_just_made_is_not_followed():
    create({"a": "-> victim", "victim/": ""})
    assert fails("-d a/b", fault="mkdir:retval=0") == ["cannot create directory 'a': Not a directory"]
    assert fails("-d -m 1777 a", fault="mkdir:retval=0") == ["cannot change permissions of 'a': Not a directory"]
    assert mode("victim") == 0o755


def test_leading_directories(tmp_path):
    create({"a": "A", "dangling": "-> none"})
    assert succeeds("-Dv -m 600 a x/y/f") == announcements("x", "x/y") + "'a' -> 'x/y/f'\n"
    succeeds(f"-D a {tmp_path}/p/f")
    succeeds(f"-D {tmp_path}/a {tmp_path}/q/f")
    assert fails("-D a dangling/d/f") == ["cannot create directory dangling/d/f: File exists"]
    assert tree() == {"dangling": "-> none"} | dict.fromkeys(["a", "x/y/f", "p/f", "q/f"], "A")
    assert (mode("x/y"), mode("x/y/f")) == (0o755, 0o600)


@pytest.fixture
def reachable_folder(monkeypatch):
    """A scratch folder whose absolute name an ordinary user can follow."""
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o777)
        monkeypatch.chdir(folder)
        yield folder


@pytest.mark.parametrize("unreadable", [False, True])
@pytest.mark.parametrize("option, env", [("--strip-program=tools/strip", {}), ("", {"PATH": "tools"})])
def test_leading_directories_of_absolute_names_give_the_working_directory_back(
    reachable_folder, option, env, unreadable
):
    create({"a": "A", "tools/strip": "#!/bin/sh\necho stripped >> \"$1\"\n"})
    os.chmod("tools/strip", 0o755)
    line = f"-D -s {option} {reachable_folder}/a {reachable_folder}/x/y/f"
    result = from_unreadable_directory(line, env=env) if unreadable else install(line, env=env)
    assert result == (0, "", [])
    assert tree()["x/y/f"] == "Astripped\n"


def from_unreadable_directory(line, **options):
    os.chmod(".", 0o333)
    try:
        return install(line, unprivileged=True, **options)
    finally:
        os.chmod(".", 0o777)


@pytest.mark.parametrize("children", [signal.SIG_DFL, signal.SIG_IGN])
def test_from_an_unreadable_directory_output_is_neither_lost_nor_doubled(children):
    create({"file": "A"})
    options = dict(preexec_fn=lambda: signal.signal(signal.SIGCHLD, children))
    made = announcements("a", "a/b", "a/b/c", "d", "d/e", "f", "f/g")
    assert from_unreadable_directory("-dv a/b/c d/e f/g", **options) == (0, made, [])
    made = announcements("x", "x/y") + "'file' -> 'x/y/f'\n"
    assert from_unreadable_directory("-Dv file x/y/f", **options) == (0, made, [])
    assert tree() == {"file": "A", "x/y/f": "A", "a/b/c/": "", "d/e/": "", "f/g/": ""}


def test_from_an_unreadable_directory_failures_reach_the_status():
    create({"dir/file": ""})
    os.chmod("dir", 0o777)
    refusal = ["cannot create directory 'dir/file': File exists"]
    assert from_unreadable_directory("-d dir/file a") == (1, "", refusal)
    with open("/dev/full", "w") as full:
        result = from_unreadable_directory("-dv dir/new a", stdout=full)
    assert result == (1, None, ["write error: No space left on device"])


def test_without_a_way_back_nothing_is_made_in_the_wrong_place():
    no_children = lambda: resource.setrlimit(resource.RLIMIT_NPROC, (0, 0))
    result = from_unreadable_directory("-d a/b c", preexec_fn=no_children, env=NO_LEAK_CHECK)
    assert result == (1, "", ["cannot create directory 'c': Resource temporarily unavailable"])
    assert tree() == {"a/b/": ""}
