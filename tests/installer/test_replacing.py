"""What becomes of an existing destination, and that the source comes to no harm."""

import os
import resource

import pytest

from tests.installer.driver import create, destroys, fails, in_use, install, just_created, same_file, succeeds, tree


def test_a_destination_is_replaced_not_written_to():
    create({"a": "new", "old": "old", "soft": "-> old", "dangling": "-> none"})
    os.link("old", "hard")
    os.link("a", "twin")
    for name in ("hard", "soft", "dangling", "twin"):
        assert succeeds(f"-v a {name}") == f"removed '{name}'\n'a' -> '{name}'\n"
    assert tree() == {"old": "old"} | dict.fromkeys(["a", "hard", "soft", "dangling", "twin"], "new")
    assert os.stat("a").st_nlink == 1


def test_the_remaining_operands_are_tried():
    create({"a": "1", "sub/a": "2", "b": "3", "c": "4", "dir/b/": ""})
    assert fails("none sub a sub/a b c dir") == [
        "cannot stat 'none': No such file or directory",
        "omitting directory 'sub'",
        "will not overwrite just-created 'dir/a' with 'sub/a'",
        "cannot overwrite directory 'dir/b' with non-directory",
    ]
    assert (tree()["dir/a"], tree()["dir/c"]) == ("1", "4")


def test_numbered_backups_let_a_name_come_twice():
    create({"a": "1", "sub/a": "2", "dir/": ""})
    succeeds("--backup=t a sub/a dir")
    assert tree() == {"a": "1", "sub/a": "2", "dir/a": "2", "dir/a.~1~": "1"}


@pytest.mark.parametrize("option", ["", "-b"])
@pytest.mark.parametrize(
    "source, destination", [("a", "a"), ("a", "./a"), ("link", "a"), ("link", "link"), ("far", "link")]
)
def test_a_file_is_not_copied_onto_itself(option, source, destination):
    create({"a": "A", "link": "-> a", "far": "-> link"})
    os.link("a", "twin")
    before = tree()
    assert fails(f"{option} {source} {destination}") == [f"'{source}' and '{destination}' are the same file"]
    assert tree() == before


@pytest.mark.parametrize(
    "options, env, others, backup",
    [
        ("-b", {}, ["f.~0~", "f.~1a~", "f.~1~x", "f.~~", "g.~5~"], "f~"),
        ("-b", {}, ["f.~2~", "f.~10~"], "f.~11~"),
        ("-b", {}, ["f.~1~", f"f.~{'9' * 30}~"], f"f.~{10**30}~"),
        ("--backup=nu", {}, [], "f.~1~"),
        ("--backup=simple", {"VERSION_CONTROL": "t"}, ["f.~1~"], "f~"),
        ("--backup=", {"VERSION_CONTROL": "t"}, [], "f.~1~"),
        ("-b", {"SIMPLE_BACKUP_SUFFIX": ".env"}, [], "f.env"),
        ("-S .old", {"SIMPLE_BACKUP_SUFFIX": ".env"}, [], "f.old"),
    ],
)
def test_backup_names(options, env, others, backup):
    bystanders = {"a": "new"} | {f"dir/{name}": "other" for name in others}
    create(bystanders | {"dir/f": "old"})
    assert succeeds(f"-v {options} a dir/f", env=env) == f"'a' -> 'dir/f' (backup: 'dir/{backup}')\n"
    assert tree() == bystanders | {"dir/f": "new", f"dir/{backup}": "old"}


def test_backups_can_be_turned_off():
    create({"a": "new", "f": "old"})
    succeeds("--backup=off -S .old a f")
    assert tree() == {"a": "new", "f": "new"}


@pytest.mark.parametrize("room, kept", [(3, 3), (0, 1)])
def test_a_backup_name_is_cut_to_fit(room, kept):
    limit = os.pathconf(".", "PC_NAME_MAX")
    name = "n" * (limit - room)
    create({"a": "new", name: "old"})
    succeeds(f"-S .orig a ./{name}")
    assert tree() == {"a": "new", name: "new", "n" * (limit - kept) + "~": "old"}


@pytest.mark.parametrize("option, suffix", [("-b", "~"), ("-S .bak", ".bak")])
@pytest.mark.parametrize("backup", ["source", "-> real"])
@pytest.mark.parametrize("source", ["a~", "./a~", "here/a~", "sub/link", "far"])
def test_a_backup_never_destroys_the_source(source, backup, option, suffix):
    create({"a": "old", f"a{suffix}": backup, "real": "source", "here": "-> .", "sub/link": f"-> ../a{suffix}"})
    os.symlink(os.path.abspath("sub/link"), "far")
    os.link(f"a{suffix}", "twin", follow_symlinks=False)
    before = tree()
    source = source.replace("~", suffix)
    assert fails(f"{option} {source} a") == [f"backing up 'a' would destroy source;  '{source}' not copied"]
    assert tree() == before


@pytest.mark.parametrize(
    "line, env, messages, changed",
    [
        ("-b -t out a out/a~", {}, [destroys("out/a", "a"), same_file("out/a~", "out/a~")], {}),
        ("-b -t out ./out/a~ a", {}, [same_file("./out/a~", "out/a~"), destroys("out/a", "a")], {}),
        ("-b a out/a~ out", {}, [destroys("out/a", "a"), same_file("out/a~", "out/a~")], {}),
        ("-b -t out a link", {}, [destroys("out/a", "a")], {"out/link": "kept"}),
        ("-S .bak -t out a out/a.bak", {}, [destroys("out/a", "a"), same_file("out/a.bak", "out/a.bak")], {}),
        ("-b -t out a out/a.env", {"SIMPLE_BACKUP_SUFFIX": ".env"},
         [destroys("out/a", "a"), same_file("out/a.env", "out/a.env")], {}),
        ("-S .old -t out a twin", {}, [], {"out/a": "A", "out/a.old": "old", "out/twin": "kept"}),
        ("-S .dir -t out a out/a.dir/f", {}, [destroys("out/a", "a")], {"out/f": "F"}),
        ("-S .dir -t out out/a.dir/f a", {}, [destroys("out/a", "a")], {"out/f": "F"}),
        ("-S .dir deep out/a", {}, [destroys("out/a", "deep")], {}),
    ],
)  # fmt: skip
def test_a_backup_never_destroys_a_source_of_the_run(line, env, messages, changed):
    names = ["out/a~", "out/a.bak", "out/a.env", "out/a.old"]
    links = {"link": "-> out/a~", "out/a.dir": "-> ../real", "deep": "-> out/a.dir/f"}
    create({"a": "A", "out/a": "old", "real/f": "F"} | links | dict.fromkeys(names, "kept"))
    os.link("out/a.old", "twin")
    before = tree()
    assert install(line, env=env) == (1 if messages else 0, "", messages)
    assert tree() == before | changed


@pytest.mark.parametrize(
    "line, env, created, replaced",
    [
        ("-b -t out a~ a", {}, "out/a~", "out/a"),
        ("-b a~ a out", {}, "out/a~", "out/a"),
        ("--backup=existing -t out a~ a", {}, "out/a~", "out/a"),
        ("-S .bak -t out a.bak a", {}, "out/a.bak", "out/a"),
        ("-b -t out a.env a", {"SIMPLE_BACKUP_SUFFIX": ".env"}, "out/a.env", "out/a"),
        ("-C -S .c -t out a.c a", {}, "out/a.c", "out/a"),
        ("-S /../a.bak -t out a.bak l", {}, "out/l/../a.bak", "out/l"),
    ],
)
def test_a_backup_never_replaces_a_copy_of_the_same_run(line, env, created, replaced):
    sources = {"a": "A", "l": "L"} | dict.fromkeys(["a~", "a.bak", "a.env", "a.c"], "first")
    create(sources | {"out/a": "old", "out/l": "-> d", "out/d/": "", "out/a.c": "first"})
    os.chmod("out/a.c", 0o755)  # so that -C finds it up to date
    before = tree()
    assert fails(line, env=env) == [just_created(created, replaced)]
    assert tree() == before | {os.path.normpath(created): "first"}


@pytest.mark.parametrize(
    "line, message",
    [
        ("-b -t out a a~", in_use("out/a")),
        ("-b -t out a~ a", just_created("out/a~", "out/a")),
        ("-S .x -t out a a.x", in_use("out/a")),
        ("-S .x -t out a.x a", just_created("out/a.x", "out/a")),
    ],
)
def test_a_backup_never_replaces_a_destination_of_the_same_run(line, message):
    # The later operand is to back up what has its name, in whichever order the operands come.
    create({"a": "new", "a~": "new 2", "a.x": "new 2", "out/a": "old", "out/a~": "old 2", "out/a.x": "old 2"})
    assert fails(line) == [message]
    assert sorted(tree().values()) == ["new", "new 2", "new 2", "new 2", "old", "old 2", "old 2"]


EXISTS = "cannot create regular file 'out/a': File exists"


@pytest.mark.parametrize(
    "line, linked, messages, changed",
    [
        # The operand that names out/a~ has been tried already.
        ("-b -t out dir/a~ a", False, ["omitting directory 'dir/a~'"], {"out/a": "new", "out/a~": "old"}),
        # out/a~ is another link of out/a, so the rename moves nothing.
        ("-b -t out a a~", True, [EXISTS], {"out/a~": "new 2", "out/a~~": "old"}),
        ("-b -t out dir/a~ a", True, ["omitting directory 'dir/a~'", EXISTS], {}),
        ("-s --strip-program=out/a -S '' a out/a", False, [EXISTS], {}),
        ("-s --strip-program=out/a -S '' -t out a", False, [EXISTS], {}),
        # The destination is the link on the way to its own folder.
        ("-S '' -t out/l/.. l", False, ["not writing through dangling symlink 'out/l/../l'"], {}),
    ],
)  # fmt: skip
def test_a_backup_that_can_take_nothing_of_the_run_goes_on(line, linked, messages, changed):
    create({"a": "new", "a~": "new 2", "l": "new 3", "dir/a~/": "", "out/a": "old", "out/l": "-> d", "out/d/": ""})
    if linked:
        os.link("out/a", "out/a~")
    else:
        create({"out/a~": "old 2"})
    before = tree()
    assert fails(line) == messages
    assert tree() == before | changed


@pytest.mark.parametrize(
    "line, files, fault, on",
    [
        # The look at out/a~, which the second operand is to back up, fails at the start.
        ("-b -t out a a~", {"out/a": "old"}, "openat:error=EMFILE:when=1", "out"),
        # The way to the strip program cannot be followed, after that of the source.
        ("-s --strip-program=./tool -b -S /../tool -t out a", {"out/a": "-> ../d"}, "openat:error=EMFILE:when=2", "."),
    ],
)  # fmt: skip
def test_a_backup_spares_what_the_run_could_not_examine(line, files, fault, on):
    create({"a": "new", "a~": "new 2", "out/a~": "old 2", "d/": "", "tool": "#!/bin/sh\n"} | files)
    os.chmod("tool", 0o755)
    before = tree()
    status, _, messages = install(line, fault=fault, on=on, literally=True)
    assert (status, messages) == (1, [in_use("out/a")])
    after = tree()
    assert (after["out/a"], after["tool"]) == (before["out/a"], before["tool"])
    assert set(before.values()) <= set(after.values())


@pytest.mark.parametrize(
    "line, others, backup",
    [
        ("-S .orig -t out N1 N2", {}, "out/N~"),
        ("--backup=existing -t out a a.~2", {"out/a.~1~": "older"}, "out/a.~2~"),
    ],
)
def test_a_backup_never_replaces_a_backup_of_the_same_run(line, others, backup):
    # N is a name that takes all the room there is, so that both backup names are cut alike.
    longest = "n" * (os.pathconf(".", "PC_NAME_MAX") - 1)
    line, backup = line.replace("N", longest), backup.replace("N", longest)
    first, second = line.split()[-2:]
    create({first: "1", second: "2", f"out/{first}": "old 1", f"out/{second}": "old 2"} | others)
    before = tree()
    assert install(f"-v {line}") == (
        1,
        f"'{first}' -> 'out/{first}' (backup: '{backup}')\n",
        [just_created(backup, f"out/{second}")],
    )
    assert tree() == before | {f"out/{first}": "1", backup: "old 1"}


def test_a_numbered_backup_takes_the_next_number_after_a_copy_of_the_same_run():
    create({"a": "A", "a.~1~": "first", "out/a": "old"})
    assert succeeds("-v --backup=t -t out a.~1~ a") == (
        "'a.~1~' -> 'out/a.~1~'\n'a' -> 'out/a' (backup: 'out/a.~2~')\n"
    )
    assert tree()["out/a.~1~"] == "first" and tree()["out/a.~2~"] == "old"


@pytest.mark.parametrize("links", [[], ["linkat:error=EPERM"]], ids=["", "nor links"])
def test_a_numbered_backup_where_the_file_system_cannot_rename_without_replacing(links):
    create({"a": "new", "f": "old", "f.~1~": "older"})
    assert install("--backup=t a f", fault=["renameat2:error=EINVAL", *links]) == (0, "", [])
    assert tree() == {"a": "new", "f": "new", "f.~1~": "older", "f.~2~": "old"}


@pytest.mark.parametrize(
    "option, others, backup",
    [
        ("--backup=numbered", [], "f.~1~"),
        ("--backup=numbered", ["f.~1~", "f.~2~", "f.~4~"], "f.~3~"),
        ("--backup=existing", ["f.~1~"], "f.~2~"),
        ("--backup=existing", ["f.~2~"], "f~"),
        ("--backup=existing", [], "f~"),
    ],
)
def test_a_numbered_backup_never_replaces_a_file_in_a_folder_that_cannot_be_read(option, others, backup):
    bystanders = {"a": "new"} | {f"dir/{name}": "other" for name in others}
    create(bystanders | {"dir/f": "old"})
    os.chmod("dir", 0o333)
    try:
        result = install(f"-v {option} a dir/f", unprivileged=True)
    finally:
        os.chmod("dir", 0o777)
    assert result == (0, f"'a' -> 'dir/f' (backup: 'dir/{backup}')\n", [])
    assert tree() == bystanders | {"dir/f": "new", f"dir/{backup}": "old"}


def test_a_backup_may_replace_another_link_to_the_source():
    create({"a": "old", "source": "new"})
    os.link("source", "a~")
    succeeds("-b source a")
    assert tree() == {"a": "new", "a~": "old", "source": "new"}


@pytest.mark.parametrize("option", ["", "-b"])
def test_an_unreadable_source_leaves_the_destination_alone(option):
    files = {"a": "new", "f": "old", "f~": "older"}
    create(files)
    os.chmod("a", 0)
    assert fails(f"{option} a f", unprivileged=True) == ["cannot open 'a' for reading: Permission denied"]
    os.chmod("a", 0o644)
    assert tree() == files


@pytest.mark.parametrize(
    "fault, on, messages",
    [
        ("write:error=ENOSPC:when=2", "f", ["error writing 'f': No space left on device",
                                            "failed to extend 'f': No space left on device"]),
        ("read:error=EIO", "a", ["error reading 'a': Input/output error",
                                 "failed to extend 'f': Input/output error"]),
        ("fsetxattr:error=EIO", "f", ["setting permissions for 'f': Input/output error"]),
        ("close:error=EDQUOT", "f", ["failed to close 'f': Disk quota exceeded"]),
    ],
)  # fmt: skip
def test_the_backup_returns_after_a_failed_copy(fault, on, messages):
    files = {"a": "x" * 200_000, "f": "old"}
    create(files)
    output = "'a' -> 'f' (backup: 'f~')\n'f~' -> 'f' (unbackup)\n"
    assert install("-bv a f", fault=fault, on=on) == (1, output, messages)
    assert tree() == files


@pytest.mark.parametrize(
    "line, message",
    [
        ("a dir/f", "cannot remove 'dir/f'"),
        ("-b a dir/f", "cannot backup 'dir/f'"),
        ("a dir/new", "cannot create regular file 'dir/new'"),
    ],
)
def test_a_directory_that_may_not_be_written(line, message):
    create({"a": "new", "dir/f": "old"})
    os.chmod("dir", 0o555)
    assert fails(line, unprivileged=True) == [f"{message}: Permission denied"]


def test_a_link_that_appears_in_place_of_the_destination_is_not_followed():
    create({"a": "new", "f": "-> victim"})
    assert fails("a f", fault="unlinkat:retval=0") == ["not writing through dangling symlink 'f'"]
    assert not os.path.exists("victim")


@pytest.mark.parametrize("option, backup", [("-S ''", "f"), ("-b", "f~")])
def test_a_backup_that_moved_nothing_needs_no_undo(option, backup):
    # A rename onto the file's own name, or onto another link of it, does nothing.
    create({"a": "new", "f": "old"})
    if backup != "f":
        os.link("f", backup)
    output = f"'a' -> 'f' (backup: '{backup}')\n'{backup}' -> 'f' (unbackup)\n"
    assert install(f"-v {option} a f") == (1, output, ["cannot create regular file 'f': File exists"])
    assert tree()["f"] == "old"


EMPTY_SUFFIXES = [
    ("-S ''", {}),
    ("--suffix=", {}),
    ("-b", {"SIMPLE_BACKUP_SUFFIX": ""}),
    ("--backup=existing", {"SIMPLE_BACKUP_SUFFIX": ""}),  # simple, since no numbered backup is there
    ("-b", {"SIMPLE_BACKUP_SUFFIX": "", "VERSION_CONTROL": "nil"}),
]


ATTEMPT = "'s/a' -> 'dst/a' (backup: 'dst/a')\n'dst/a' -> 'dst/a' (unbackup)\n"
INSTALLED = "'s/b' -> 'dst/b'\n"
OUTPUTS = {
    "s/a dst/a": ATTEMPT,
    "s/a dst": ATTEMPT,
    "-t dst s/a": ATTEMPT,
    "s/a s/b dst": ATTEMPT + INSTALLED,
    "-t dst s/b s/a": INSTALLED + ATTEMPT,
}


@pytest.mark.parametrize("unprivileged", [False, True])
@pytest.mark.parametrize("destination, refusal", [
    ("old", "cannot create regular file 'dst/a': File exists"),
    # The message that the copy has always given here, though the link leads to a file.
    ("-> ../target", "not writing through dangling symlink 'dst/a'"),
])
@pytest.mark.parametrize("form", OUTPUTS)
@pytest.mark.parametrize("option, env", EMPTY_SUFFIXES)
def test_a_backup_onto_its_own_name_fails_in_every_form(option, env, form, destination, refusal, unprivileged):
    # The rename moves nothing, so the copy finds its name taken, and nothing of the run is at stake.
    create({"s/a": "new a", "s/b": "new b", "target": "kept", "dst/a": destination})
    os.chmod("dst", 0o777)
    before = tree()
    outcome = (1, OUTPUTS[form], [refusal])
    assert install(f"-v {option} {form}", env=env, unprivileged=unprivileged) == outcome
    assert tree() == before | ({"dst/b": "new b"} if "s/b" in form else {})


@pytest.mark.parametrize("form, installed", [
    ("s/a dst/a", {}),
    ("-t dst s/a", {}),
    ("-t dst s/a s/a~", {"dst/a~": "new 2"}),
])
def test_an_empty_suffix_is_not_used_beside_a_numbered_backup(form, installed):
    files = {"s/a": "new", "s/a~": "new 2", "dst/a.~1~": "first"}
    create(files | {"dst/a": "old"})
    succeeds(f"--backup=existing {form}", env={"SIMPLE_BACKUP_SUFFIX": ""})
    assert tree() == files | {"dst/a": "new", "dst/a.~2~": "old"} | installed


@pytest.mark.parametrize("backup", ["", "-b"])
def test_no_descriptor_left_for_the_copy_leaves_the_destination_whole(backup):
    """At each small limit of open files the destination is either replaced or left as it was."""
    seen = set()
    for limit in range(4, 10):
        create({"a": "new", "out/a": "old"})
        lower = lambda limit=limit: resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))  # noqa: E731
        status, _, messages = install(f"{backup} -t out a", preexec_fn=lower)
        assert tree()["out/a"] == ("new" if status == 0 else "old"), (limit, messages)
        seen.add(status)
    assert seen == {0, 1}
