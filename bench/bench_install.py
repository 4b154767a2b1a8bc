"""`install` should cost what moving the data costs: nothing for holes, and no more per file for many.

Its mode texts should cost the same per byte, however long.
"""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

from bench.measure import BUILD, Comparison, best_of, command_time, peak_memory

INSTALL = BUILD / "bin" / "install"
MIB = 1 << 20
GIB = 1 << 30


def write_pieces(path, count, size):
    """Spreads `count` MiB of data evenly over a file of the given size."""
    piece = os.urandom(MIB)
    with path.open("wb") as file:
        for index in range(count):
            os.pwrite(file.fileno(), piece, index * (size // count))
        file.truncate(size)
        os.fsync(file.fileno())
    return path


def copy_time(program, source):
    copy = source.with_name("copy")
    seconds = command_time(program, source, copy)
    copy.unlink()
    return seconds


def large_file(scratch):
    source = write_pieces(scratch / "large", GIB // MIB, GIB)
    ours, baseline = best_of(
        7, lambda: copy_time(INSTALL, source), lambda: copy_time(BUILD / "bench" / "copy-loop", source)
    )
    yield Comparison("1 GiB file", ours, "read-and-write loop", baseline, limit=1.1)
    memory = peak_memory(INSTALL, source, scratch / "copy")
    yield Comparison("1 GiB file, memory", memory, "allowance", 4e6, limit=1, unit="B")


def sparse_file(scratch):
    # Both spacings are whole MiB: unaligned writes are slower, with or without holes between them.
    wide = write_pieces(scratch / "wide", 128, 10 * GIB)
    narrow = write_pieces(scratch / "narrow", 128, 256 * MIB)
    # Each copy takes some 60 ms, and the least of fewer rounds still moved by a fifth from run to run.
    ours, baseline = best_of(41, lambda: copy_time(INSTALL, wide), lambda: copy_time(INSTALL, narrow))
    yield Comparison("128 MiB of data in 10 GiB", ours, "the same in 256 MiB", baseline, limit=1.1)


def many_files(scratch):
    names = [f"file{number}" for number in range(10_000)]
    for name in names:
        (scratch / name).write_text(name)

    def time_per_file(count):
        target = scratch / "target"
        target.mkdir()
        seconds = command_time(INSTALL, *names[:count], target, cwd=scratch)
        shutil.rmtree(target)
        return seconds / count

    ours, baseline = best_of(7, lambda: time_per_file(10_000), lambda: time_per_file(1_000))
    yield Comparison("each of 10,000 files", ours, "each of 1,000", baseline, limit=1.1)


def mode_text(size):
    """Short clauses, then one clause of many actions, about half and half."""
    clauses = ",".join(["ug+rwX-s"] * (size // 2 // 9))
    return f"{clauses},a{'+r-wX=t' * (size // 2 // 7)}"


def parse_time_per_byte(text):
    result = subprocess.run([BUILD / "bench" / "mode-parse", text], check=True, stdout=subprocess.PIPE)
    return float(result.stdout) / len(text)


def mode_parser(_scratch):
    large, small = mode_text(120_000), mode_text(12_000)
    ours, baseline = best_of(5, lambda: parse_time_per_byte(large), lambda: parse_time_per_byte(small))
    yield Comparison("mode text of 120 KB, per byte", ours, "of 12 KB", baseline, limit=1.3)


def comparisons():
    for measurement in (large_file, sparse_file, many_files, mode_parser):
        with tempfile.TemporaryDirectory() as scratch:
            yield from measurement(Path(scratch))
