"""_multiprocessing.SemLock within a thread, between threads, between processes and under signals."""

import contextlib
import errno
import math
import mmap
import os
import signal
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import pytest

from tests.harness import run_python
from tests.pymodules.built import built, probe

module = built("_multiprocessing")
SemLock = module.SemLock
RECURSIVE_MUTEX, SEMAPHORE = 0, 1


def state(lock):
    return lock._count(), lock._is_mine(), lock._get_value()


def in_children(count, action):
    """Runs `action` in several processes at once; each must return something true."""
    children = []
    for _ in range(count):
        if (pid := os.fork()) == 0:
            try:
                os._exit(0 if action() else 1)
            finally:
                os._exit(2)
        children.append(pid)
    assert [os.waitpid(pid, 0)[1] for pid in children] == [0] * count


@contextlib.contextmanager
def alarms(handler):
    """Calls the handler on signals that keep coming, so that one is sure to fall inside a wait."""
    previous = signal.signal(signal.SIGALRM, lambda *_: handler())
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.05, 0.05)
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


def mapped_semaphores():
    return Path("/proc/self/maps").read_text().count("/sem.")


def test_constants():
    assert module.flags == {"HAVE_SEM_OPEN": 1, "HAVE_SEM_TIMEDWAIT": 1}
    assert SemLock.SEM_VALUE_MAX == 2**31 - 1


def test_recursive_mutex_posts_on_the_last_release():
    lock = SemLock(RECURSIVE_MUTEX, 1, 1)
    with lock:
        with lock as acquired:
            assert acquired is True and state(lock) == (2, True, 0)
        assert state(lock) == (1, True, 0)
    assert state(lock) == (0, False, 1)


def test_recursive_mutex_belongs_to_one_thread():
    lock = SemLock(RECURSIVE_MUTEX, 1, 1)
    with lock, ThreadPoolExecutor(1) as other:
        assert other.submit(lock.acquire, False).result() is False
        with pytest.raises(AssertionError, match="^attempt to release recursive lock not owned by thread$"):
            other.submit(lock.release).result()
        assert state(lock) == (1, True, 0)
    with pytest.raises(AssertionError):
        lock.release()


def test_semaphore_counts_between_zero_and_its_maximum():
    lock = SemLock(maxvalue=3, value=2, kind=SEMAPHORE)
    assert (lock.kind, lock.maxvalue, lock._is_zero()) == (SEMAPHORE, 3, False)
    lock.release()
    with pytest.raises(ValueError, match="^semaphore or lock released too many times$"):
        lock.release()
    assert state(lock) == (-1, False, 3)
    assert [lock.acquire(block=False, timeout=1e6) for _ in range(4)] == [True, True, True, False]
    assert lock._is_zero()


@pytest.mark.parametrize(
    "kind, value, error, message",
    [
        (2, 1, ValueError, "^unrecognized kind$"),
        (-1, 1, ValueError, "^unrecognized kind$"),
        (SEMAPHORE, -1, OSError, "Invalid argument"),
    ],
)
def test_bad_construction(kind, value, error, message):
    with pytest.raises(error, match=message):
        SemLock(kind, value, 1)


def test_names_are_numbered_exclusive_and_removed():
    script = """
import glob, os, pathlib
from tests.pymodules.built import built
taken = pathlib.Path(f"/dev/shm/sem.mp{os.getpid()}-1")
taken.touch()
for _ in range(3):
    try:
        print(built("_multiprocessing").SemLock(1, 7, 7)._get_value())
    except FileExistsError:
        print("taken")
taken.unlink()
print(glob.glob(f"/dev/shm/sem.mp{os.getpid()}-*"))
"""
    assert run_python("-c", script).stdout.split() == ["7", "taken", "7", "[]"]


@pytest.mark.parametrize(
    "timeout, error",
    [(math.nan, ValueError), (math.inf, OverflowError), (2.0**63 - 1024, OverflowError), ("1", TypeError)],
)
def test_bad_timeout(timeout, error):
    lock = SemLock(SEMAPHORE, 1, 1)
    for block in (True, False):
        with pytest.raises(error):
            lock.acquire(block, timeout)
    assert state(lock) == (0, False, 1)


@pytest.mark.parametrize("timeout", [-math.inf, 0, 0.9999999999])
def test_wait_lasts_until_its_deadline_despite_signals(timeout):
    start = time.time()
    with alarms(lambda: None):
        assert SemLock(SEMAPHORE, 0, 1).acquire(timeout=timeout) is False
    assert time.time() >= start + timeout


@pytest.mark.parametrize("timeout", [None, 2**40])
def test_exception_of_a_signal_handler_ends_a_wait(timeout):
    lock = SemLock(SEMAPHORE, 0, 1)
    second_alarm_raises = iter([1, 0, *[1] * 1000])
    with pytest.raises(ZeroDivisionError), alarms(lambda: 1 / next(second_alarm_raises)):
        lock.acquire(True, timeout)
    assert state(lock) == (0, False, 0)


def test_other_threads_run_during_a_wait():
    lock = SemLock(SEMAPHORE, 0, 1)
    with ThreadPoolExecutor(1) as other:
        other.submit(lambda: (time.sleep(0.05), lock.release()))
        assert lock.acquire(timeout=60)


def test_processes_lose_no_update():
    lock = SemLock(RECURSIVE_MUTEX, 1, 1)
    counter = memoryview(mmap.mmap(-1, 8)).cast("q")

    def increment():
        for _ in range(200):
            with lock:
                value = counter[0]
                time.sleep(0.0001)
                counter[0] = value + 1
        return True

    in_children(4, increment)
    assert counter[0] == 800


def test_child_disowns_an_inherited_lock():
    lock = SemLock(RECURSIVE_MUTEX, 1, 1)
    with lock:
        in_children(1, lambda: lock._after_fork() is None and not lock.acquire(False))


def test_rebuilt_object_shares_the_semaphore():
    class Derived(SemLock):
        pass

    lock = SemLock(SEMAPHORE, 2, 5)
    kept = []  # A second owner of the handle must not close it.

    def acquire_rebuilt():
        kept.append(twin := Derived._rebuild(lock.handle, lock.kind, lock.maxvalue))
        return type(twin) is Derived and (twin.kind, twin.maxvalue) == (SEMAPHORE, 5) and twin.acquire()

    in_children(1, acquire_rebuilt)
    assert state(lock) == (0, False, 1)


def test_instance_of_a_subclass_has_attributes_and_closes_its_semaphore():
    before = mapped_semaphores()
    lock = type("Derived", (SemLock,), {})(SEMAPHORE, 1, 1)
    lock.attribute = []
    assert mapped_semaphores() == before + 1
    del lock
    assert mapped_semaphores() == before


@pytest.mark.parametrize(
    "arguments, expected",
    [
        ([-1], PermissionError(errno.EACCES, "Permission denied")),
        ([-1002, EOFError], EOFError(errno.EACCES, "Permission denied")),
        ([-1001], MemoryError()),
        ([-1003], KeyError("pending")),
        ([7], RuntimeError("unknown error number 7")),
    ],
)
def test_error_codes_for_native_callers(arguments, expected):
    with pytest.raises(type(expected)) as raised:
        probe().set_error(*arguments)
    assert raised.value.args == expected.args
