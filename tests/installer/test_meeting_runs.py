"""Two runs that meet at one destination, the first held between its steps, lose nothing of each other."""

import os
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from tests.harness import BUILD, SANITIZED
from tests.installer.driver import create, install, mode, succeeds, tree

HOLD_SHIM = BUILD / "tests" / "installer" / "hold-shim.so"


def wait_for(condition):
    deadline = time.monotonic() + 60
    while not condition():
        assert time.monotonic() < deadline, "the first run never got there"
        time.sleep(0.01)


@pytest.fixture
def background():
    """Starts a run of install that the test can meet while it is held; gives its future result."""
    with ThreadPoolExecutor() as pool:
        yield lambda line, **options: pool.submit(install, line, **options)


@pytest.mark.parametrize("fault", [[], ["renameat2:error=EINVAL"]], ids=["", "no RENAME_NOREPLACE"])
@pytest.mark.parametrize(
    "second, message, after",
    [
        # The second run replaces the first one's copy.
        ("other f", "cannot un-backup 'f'; the backup stays as 'f~': File exists", {"f": "other", "f~": "original"}),
        # The second run backs the first one's backup up, and puts its copy in its place.
        ("-b other f~", "cannot un-backup 'f': No such file or directory", {"f~": "other", "f~~": "original"}),
    ],
    ids=["the copy replaced", "the backup backed up"],
)  # fmt: skip
def test_an_undo_leaves_what_another_run_installed_meanwhile(background, fault, second, message, after):
    create({"f": "original", "other": "other"})
    os.mkfifo("fifo")
    # The first write is the copy's, since nothing else is written before it fails.
    first = background("-b fifo f", fault=["write:error=ENOSPC:when=1", *fault])
    with open("fifo", "wb") as writer:
        wait_for(lambda: os.path.exists("f~") and os.path.exists("f"))  # held reading, the backup made
        succeeds(second)
        writer.write(b"data")
    status, _, messages = first.result()
    assert (status, messages[0], messages[-1]) == (1, "error writing 'f': No space left on device", message)
    os.unlink("fifo")
    assert tree() == {"other": "other"} | after


def held_at_its_move(gate, **shim):
    """What makes the shim refuse what `shim` names, and hold the run just before it moves a file."""
    preload = f"libasan.so.8:{HOLD_SHIM}" if SANITIZED else str(HOLD_SHIM)
    return {"LD_PRELOAD": preload, "HOLD_SHIM_GATE": str(gate)} | {f"HOLD_SHIM_{name}": "1" for name in shim}


def test_a_numbered_backup_takes_no_number_that_another_run_took_meanwhile(background, tmp_path_factory):
    gate = tmp_path_factory.mktemp("gate")
    create({"a": "A", "b": "B", "f": "original"})
    first = background("--backup=t a f", env=held_at_its_move(gate, NO_NOREPLACE=True))
    wait_for((gate / "held").exists)  # f.~1~ chosen, and found free
    succeeds("--backup=t b f")
    (gate / "go").touch()
    assert first.result() == (0, "", [])
    assert tree() == {"a": "A", "b": "B", "f": "A", "f.~1~": "original", "f.~2~": "B"}


def test_a_run_gives_the_attributes_to_its_own_copy_in_a_folder_renamed_meanwhile(background, tmp_path_factory):
    gate = tmp_path_factory.mktemp("gate")
    create({"a": "A", "T/a": "original"})
    os.utime("a", (1, 2))
    # Times are set after a strip; this one leaves the file as it is.
    first = background("-b -m 700 -p -s --strip-program=true -t T a", env=held_at_its_move(gate))
    wait_for((gate / "held").exists)  # the folder held, the backup about to be made
    os.rename("T", "moved")
    create({"T/a": "other"})
    os.chmod("T/a", 0o644)
    (gate / "go").touch()
    assert first.result() == (0, "", [])
    assert tree() == {"a": "A", "moved/a": "A", "moved/a~": "original", "T/a": "other"}
    assert (mode("moved/a"), mode("T/a")) == (0o700, 0o644)
    assert os.stat("moved/a").st_mtime == 2 != os.stat("T/a").st_mtime
