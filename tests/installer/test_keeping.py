"""A run keeps its sources, its copies and its backups, whatever names lead to them and however long the way."""

import os

import pytest

from tests.installer.driver import create, destroys, in_use, install, just_created, same_file, tree


@pytest.mark.parametrize(
    "line, messages, changed",
    [
        # Each backup name leads through the file that it backs up, which the rename then moves away.
        ("-b -S /../y -t T s/x s/z", [just_created("T/z/../y", "T/z")], {"T/x": "x", "P/y": "-> ../P/D2"}),
        ("-b -S /../y -t T s/z s/x", [just_created("T/x/../y", "T/x")], {"T/z": "z", "P/y": "-> ../P/D3"}),
        ("-b -S /./../y -t T s/x s/z", [just_created("T/z/./../y", "T/z")], {"T/x": "x", "P/y": "-> ../P/D2"}),
        ("-b -S /../y -t T s/x s/w", [], {"T/x": "x", "P/y": "-> ../P/D2", "T/w": "w", "Q/y": "-> ../Q/D"}),
    ],
)  # fmt: skip
def test_a_backup_is_known_by_what_was_moved(line, messages, changed):
    links = {"T/x": "-> ../P/D2", "T/z": "-> ../P/D3", "T/w": "-> ../Q/D"}
    create({"s/x": "x", "s/z": "z", "s/w": "w", "P/D2/": "", "P/D3/": "", "Q/D/": ""} | links)
    before = tree()
    assert install(line) == (1 if messages else 0, "", messages)
    assert tree() == before | changed


STRIP = "-s --strip-program=./tool"


@pytest.mark.parametrize("strip", ["", STRIP], ids=["", "stripped"])
@pytest.mark.parametrize(
    "line, changed",
    [
        ("-b -S /../../L -t L/T s/a s/b", {"R/T/b": "b"}),
        ("-b -S /../../L -T s/a L/T/a", {}),
    ],
)
def test_a_backup_spares_the_way_to_the_folder_of_its_copy(strip, line, changed):
    # The backup's name is L, by which the strip program and the later operands reach the copy's folder.
    # Had it replaced L, the way would have led them to Q/D/T, and the strip program would change Q/D/T/a.
    create({"s/a": "a", "s/b": "b", "L": "-> R", "R/T/a": f"-> {os.getcwd()}/Q/D", "Q/D/T/a": "other"})
    create({"tool": '#!/bin/sh\necho " stripped" >> "$1"\n'})
    os.chmod("tool", 0o755)
    before = tree()
    assert install(f"{strip} {line}") == (1, "", [in_use("L/T/a")])
    stripped = {name: f"{text} stripped\n" for name, text in changed.items()} if strip else changed
    assert tree() == before | stripped


@pytest.mark.parametrize(
    "line",
    [
        "--strip-program=./tool -S /../tool -t T s/a",
        "--strip-program=./tool -S /../tool -T s/a T/a",
        "-S /../bin/strip -t T s/a",
    ],
)
def test_a_backup_spares_the_strip_program(line):
    # Each backup name leads through the link T/a to the program that strips the copies.
    tool = '#!/bin/sh\necho " stripped" >> "$1"\n'
    create({"s/a": "a", "T/a": "-> ../D", "D/": "", "tool": tool, "bin/strip": tool})
    os.chmod("tool", 0o755)
    os.chmod("bin/strip", 0o755)
    before = tree()
    path = f"{os.getcwd()}/bin:{os.environ['PATH']}"
    assert install(f"-s -b {line}", env=os.environ | {"PATH": path}) == (1, "", [in_use("T/a")])
    assert tree() == before


def test_names_that_stop_resolving_end_nothing_but_their_own_operand():
    # "T/x~/../y" names the first backup until the second operand replaces T/x~ by a file.
    links = {"T/x": "-> ../P/D", "T/x~": "-> ../P/D", "T/x~~": "-> ../Q/E", "T/v~": "-> ../P/F"}
    create({"s/x": "x", "s/x~": "x2", "s/v": "v", "s/w": "w", "T/v": "old v", "P/D/": "", "P/F/": "", "Q/E/": ""})
    create(links)
    assert install("-b -S '~/../y' -t T s/x s/x~ s/v s/w") == (1, "", [just_created("T/v~/../y", "T/v")])
    files = tree()
    assert (files["P/y"], files["Q/y"]) == ("-> ../P/D", "-> ../P/D")
    assert (files["T/x"], files["T/x~"], files["T/v"], files["T/w"]) == ("x", "x2", "old v", "w")


# Strip programs that put another file in the copy's place: one renamed over it, and one written anew
# while the old one is still open, so that it cannot have the same inode.
REPLACING_STRIPS = [
    '#!/bin/sh\n{ cat "$1"; echo " stripped"; } > "$1.new" && mv "$1.new" "$1"\n',
    '#!/bin/sh\nexec 3< "$1" && rm "$1" && { cat <&3; echo " stripped"; } > "$1"\n',
]


@pytest.mark.parametrize("script", REPLACING_STRIPS, ids=["renamed over", "written anew"])
@pytest.mark.parametrize(
    "line, message",
    [
        ("-S .x -t T s/b.x s/b", just_created("T/b.x", "T/b")),
        ("-S /../b.x -t T s/b.x s/l", just_created("T/l/../b.x", "T/l")),
    ],
)
def test_a_copy_is_known_as_the_strip_program_left_it(script, line, message):
    create({"s/b.x": "first", "s/b": "b", "s/l": "l", "T/b": "old", "T/l": "-> D", "T/D/": "", "tool": script})
    os.chmod("tool", 0o755)
    status, _, messages = install(f"-s --strip-program=./tool -b {line}")
    assert (status, messages) == (1, [message])
    assert tree()["T/b.x"] == "first stripped\n"


# Strip programs that take the copy of b from its name, to the name where the backup of T/c is to go.
MOVING_STRIPS = [
    '#!/bin/sh\ncase "$1" in */b) mv "$1" T/c~;; esac\n',
    '#!/bin/sh\ncase "$1" in */b) ln "$1" T/c~ && cp "$1" "$1.new" && mv "$1.new" "$1";; esac\n',
]


@pytest.mark.parametrize("script", MOVING_STRIPS, ids=["moved", "linked elsewhere"])
def test_a_copy_that_the_strip_program_moved_stays_a_file_of_the_run(script):
    create({"s/b": "b", "s/c": "c", "T/c": "old", "tool": script})
    os.chmod("tool", 0o755)
    status, _, messages = install("-s --strip-program=./tool -b -t T s/b s/c")
    assert (status, messages[-1:]) == (1, [just_created("T/c~", "T/c")])
    assert (tree()["T/c"], tree()["T/c~"]) == ("old", "b")


def long_way(target, length):
    """A link text of about `length` bytes that leads to `target`."""
    return "./" * ((length - len(target)) // 2) + target


@pytest.fixture(params=["one link", "a chain"])
def far(request):
    """X leads to T by a way that, spelt out, is longer than any name that the kernel takes."""
    limit = os.pathconf(".", "PC_PATH_MAX")
    if request.param == "one link":
        os.symlink(long_way("T", limit - 3), "X")
    else:
        os.symlink(long_way("Y", limit // 2), "X")
        os.symlink(long_way("Z", limit // 2), "Y")
        os.symlink(long_way("T", limit // 2), "Z")


@pytest.mark.parametrize(
    "line, backup, messages, changed",
    [
        ("-b -t T s/b X/b~", "source", [destroys("T/b", "s/b"), same_file("X/b~", "T/b~")], {}),
        ("-b -t T s/b X/b~", "-> real", [destroys("T/b", "s/b"), same_file("X/b~", "T/b~")], {}),
        ("-b -t T X/b~ s/b", "-> real", [same_file("X/b~", "T/b~"), destroys("T/b", "s/b")], {}),
        ("-b -t T s/b X/b~/f", "-> D", [destroys("T/b", "s/b")], {"T/f": "F"}),
        ("-b X/b~ T/b", "source", [destroys("T/b", "X/b~")], {}),
        ("-b X/b~ T/b", "-> real", [destroys("T/b", "X/b~")], {}),
        ("-b X/b~/f T/b", "-> D", [destroys("T/b", "X/b~/f")], {}),
    ],
)  # fmt: skip
def test_a_way_past_the_longest_name_is_followed(far, line, backup, messages, changed):
    create({"s/b": "new", "T/b": "old", "T/real": "source", "T/D/f": "F", "T/b~": backup})
    before = tree()
    assert install(line) == (1, "", messages)
    assert tree() == before | changed


@pytest.mark.parametrize(
    "line, messages, changed",
    [
        ("-b l f", [destroys("f", "l")], {}),
        ("-b -t T a l", [destroys("T/a", "a")], {"T/l": "A"}),
    ],
)
def test_a_way_that_cannot_be_followed_refuses_the_backup(line, messages, changed):
    create({"a": "A", "l": "-> a", "f": "old", "f~": "older", "T/a": "old", "T/a~": "older"})
    before = tree()
    assert install(line, fault="readlinkat:error=EIO") == (1, "", messages)
    assert tree() == before | changed
    assert install(line) == (0, "", [])


def test_an_undo_finds_the_backup_where_its_rename_put_it():
    # The backup's name led through the file that it backs up, and no longer leads anywhere.
    create({"x": "new", "T/x": "-> ../P/D", "P/D/": ""})
    before = tree()
    # Standard output waits in its buffer, so the first write is the copy's.
    status, output, _ = install("-bv -S /../y -T x T/x", fault="write:error=ENOSPC:when=1")
    assert (status, output) == (1, "'x' -> 'T/x' (backup: 'T/x/../y')\n'T/x/../y' -> 'T/x' (unbackup)\n")
    assert tree() == before
