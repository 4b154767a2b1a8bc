"""The engine over /dev/urandom. Each test changes the library's defaults, so it has its own process."""

import textwrap

from tests.bindings.support import run_fresh

PRELUDE = """
import fcntl, os, signal, threading, time
from tests.bindings.support import *

def urandom_descriptors():
    links = {int(name): f"/proc/self/fd/{name}" for name in os.listdir("/proc/self/fd")}
    return [fd for fd, link in links.items() if os.path.realpath(link) == "/dev/urandom"]

def random_bytes(count):
    buffer = room(count)
    return lib.RAND_bytes(buffer, count), data(buffer, count)

def make_default():
    assert lib.Vorlash_add_osrandom_engine() == 1
    assert random_bytes(1)[0] == 1
    engine = lib.ENGINE_by_id(lib.Vorlash_osrandom_engine_id)
    assert lib.ENGINE_init(engine) == 1 and lib.ENGINE_set_default_RAND(engine) == 1
    lib.RAND_cleanup()
    return engine
"""


def run_with_engine(script):
    run_fresh(PRELUDE + textwrap.dedent(script))


def test_life_cycle():
    run_with_engine("""
        lib.ERR_put_error(lib.ERR_LIB_PEM, 0, 1, b"", 0)
        assert (lib.Vorlash_add_osrandom_engine(), errors()) == (1, [])
        lib.ERR_put_error(lib.ERR_LIB_PEM, 0, 1, b"", 0)
        assert (lib.Vorlash_add_osrandom_engine(), errors()) == (2, [(lib.ERR_LIB_PEM, 1)])

        engine = lib.ENGINE_by_id(b"osrandom")
        assert backend.string(lib.ENGINE_get_name(engine)) == b"osrandom_engine"
        status = cast("int (*)(void)", cast("void **", lib.ENGINE_get_RAND(engine))[5])
        assert (status(), urandom_descriptors()) == (0, [])
        assert lib.ENGINE_init(engine) == 1 and status() == 1
        [descriptor] = urandom_descriptors()
        assert fcntl.fcntl(descriptor, fcntl.F_GETFD) & fcntl.FD_CLOEXEC
        assert lib.ENGINE_finish(engine) == 1
        assert (status(), urandom_descriptors()) == (0, [])
    """)


def test_as_default_it_serves_random_bytes_through_short_and_interrupted_reads():
    run_with_engine("""
        make_default()
        assert random_bytes(32) != random_bytes(32) and random_bytes(0) == (1, b"")

        reading, writing = os.pipe()
        os.dup2(reading, *urandom_descriptors())
        signal.signal(signal.SIGUSR1, lambda *_: None)

        def trickle():
            for byte in b"chosen":
                time.sleep(0.01)
                signal.pthread_kill(threading.main_thread().ident, signal.SIGUSR1)
                time.sleep(0.01)
                os.write(writing, bytes([byte]))

        threading.Thread(target=trickle).start()
        assert random_bytes(6) == (1, b"chosen")
    """)


def test_a_failed_read_is_reported():
    run_with_engine("""
        make_default()
        os.dup2(os.open(os.devnull, os.O_RDONLY), *urandom_descriptors())
        assert lib.RAND_bytes(room(8), 8) == 0
        assert lib.RAND_pseudo_bytes(room(8), 8) == -1

        file, line = new("char **"), new("int *", -1)
        lib.ERR_peek_error_line(file, line)
        assert (backend.string(file[0]), line[0]) == (b"osrandom_engine.py", 0)
        ERR_LIB_RAND, ERR_RFLAG_COMMON = 36, 2 << 18
        assert errors() == [(ERR_LIB_RAND, ERR_LIB_RAND | ERR_RFLAG_COMMON)] * 2
    """)
