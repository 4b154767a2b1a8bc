"""The bytes and the holes of a copy."""

import ctypes
import fcntl
import os
import random
import struct
import threading
from pathlib import Path

import pytest

from tests.installer.driver import fails, succeeds

KIB = 1024
PAGE = 4 * KIB
BUFFER = 64 * KIB
STRIDE = 2 * BUFFER


def assert_same_bytes():
    same = Path("a").read_bytes() == Path("f").read_bytes()  # spares pytest a diff of megabytes
    assert same


def allocated(name):
    return os.stat(name).st_blocks * 512


def create_sparse(offsets, size):
    """Makes "a" with a page of data at each offset."""
    with open("a", "wb") as file:
        for offset in offsets:
            os.pwrite(file.fileno(), random.Random(offset).randbytes(PAGE), offset)
        file.truncate(size)


@pytest.fixture
def extent_maps():
    FS_IOC_FIEMAP = 0xC020660B
    with open("probe", "w") as file:
        try:
            fcntl.ioctl(file, FS_IOC_FIEMAP, struct.pack("QQIIII", 0, 1, 0, 0, 0, 0))
        except OSError:
            pytest.skip("the scratch file system has no extent maps")


@pytest.mark.parametrize("size", [0, 1, BUFFER, 3 * BUFFER + 1])
def test_sizes(size):
    Path("a").write_bytes(random.Random(size).randbytes(size))
    succeeds("a f")
    assert_same_bytes()


def test_zeros_that_are_data_stay_data():
    Path("a").write_bytes(bytes(4 * BUFFER))
    succeeds("a f")
    assert allocated("f") >= allocated("a")


def test_an_interrupted_read_is_repeated():
    Path("a").write_text("data")
    succeeds("a f", fault="read:error=EINTR:when=1", on="a")
    assert_same_bytes()


def test_a_fifo_is_read_to_its_end():
    data = random.Random(0).randbytes(5 * BUFFER + 7)
    os.mkfifo("fifo")
    Path("f").write_text("old")
    threading.Thread(target=Path("fifo").write_bytes, args=[data], daemon=True).start()
    succeeds("fifo f")
    assert Path("f").is_file() and Path("f").read_bytes() == data


LAYOUTS = {
    "only a hole": ([], 8 * STRIDE),
    "hole first": ([8 * STRIDE], 8 * STRIDE + 100),
    "hole last": ([0], 8 * STRIDE + 1),
    **{f"{count} extents": (range(0, count * STRIDE, STRIDE), count * STRIDE) for count in (72, 73, 200)},
}


@pytest.mark.parametrize("offsets, size", LAYOUTS.values(), ids=LAYOUTS)
def test_holes_are_kept_exactly_with_an_extent_map(extent_maps, offsets, size):
    create_sparse(offsets, size)
    succeeds("a f")
    assert_same_bytes()
    assert allocated("f") <= allocated("a") + 2 * PAGE


@pytest.mark.parametrize("offsets, size", LAYOUTS.values(), ids=LAYOUTS)
def test_holes_are_found_by_reading_without_one(offsets, size):
    create_sparse(offsets, size)
    succeeds("a f", fault="ioctl:error=EOPNOTSUPP")
    assert_same_bytes()
    assert allocated("f") <= len(offsets) * BUFFER + 2 * PAGE


def test_space_reserved_beyond_the_end_does_not_shorten_the_copy(extent_maps):
    FALLOC_FL_KEEP_SIZE = 1
    create_sparse([0], 8 * STRIDE)
    with open("a", "r+b") as file:
        span = ctypes.c_long(9 * STRIDE), ctypes.c_long(PAGE)
        assert ctypes.CDLL(None).fallocate(file.fileno(), FALLOC_FL_KEEP_SIZE, *span) == 0
    succeeds("a f")
    assert_same_bytes()


@pytest.mark.parametrize(
    "fault, on, message",
    [
        ("ioctl:error=EIO:when=2", "a", "'a': failed to get extents info"),
        ("lseek:error=EIO", "f", "cannot lseek 'f'"),
        ("ftruncate:error=EIO", "f", "failed to extend 'f'"),
    ],
)
def test_failures_of_a_sparse_copy(extent_maps, fault, on, message):
    create_sparse(*LAYOUTS["73 extents"])
    assert fails("a f", fault=fault, on=on) == [f"{message}: Input/output error"]
