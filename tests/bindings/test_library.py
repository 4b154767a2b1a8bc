"""Big numbers, BIOs, ASN.1 values, engines and the library-wide calls."""

import calendar
import math
import operator
import os
import random

import _tundrel_backend as backend
import pytest

from tests.bindings.support import (
    NULL, bignum, callback, cast, data, drain, integer, lib, library_function, new, room, source,
)


@pytest.mark.parametrize(
    "name, arity, needs_context, judge",
    [
        ("add", 2, False, operator.add),
        ("sub", 2, False, operator.sub),
        ("mul", 2, True, operator.mul),
        ("mod", 2, True, operator.mod),
        ("gcd", 2, True, math.gcd),
        ("rshift1", 1, False, lambda a: a >> 1),
        ("mod_sub", 3, True, lambda a, b, m: (a - b) % m),
        ("mod_exp", 3, True, pow),
    ],
)
def test_big_numbers_agree_with_pythons(name, arity, needs_context, judge):
    generator, result = random.Random(name), lib.BN_new()
    context = [lib.BN_CTX_new()] if needs_context else []
    for _ in range(20):
        values = [1 + generator.getrandbits(generator.randrange(1, 600)) for _ in range(arity)]
        assert getattr(lib, f"BN_{name}")(result, *map(bignum, values), *context) == 1
        assert integer(result) == judge(*values)


def test_zero_and_one_report_success():
    number = bignum(2**100)
    assert (lib.BN_one(number), integer(number)) == (1, 1)
    assert (lib.BN_zero(number), integer(number)) == (1, 0)


def test_bio_over_a_descriptor_and_a_stream(tmp_path):
    path = tmp_path / "file"
    with path.open("wb", buffering=0) as file:
        bio, cell = lib.BIO_new(lib.BIO_s_fd()), new("int *")
        assert lib.BIO_set_fd(bio, file.fileno(), lib.BIO_NOCLOSE) == 1
        assert lib.BIO_get_fd(bio, cell) == cell[0] == file.fileno()
        assert lib.BIO_get_close(bio) == lib.BIO_NOCLOSE
        assert (lib.BIO_puts(bio, b"one "), lib.BIO_free(bio)) == (4, 1)

        bio = lib.BIO_new(lib.BIO_s_file())
        assert lib.BIO_set_fp(bio, file, lib.BIO_NOCLOSE) == 1
        assert (lib.BIO_puts(bio, b"two "), lib.BIO_flush(bio)) == (4, 1)

    assert lib.BIO_append_filename(bio, bytes(path)) == 1 and lib.BIO_puts(bio, b"three") == 5
    line = new("char[]", 32)
    assert lib.BIO_read_filename(bio, bytes(path)) == 1 and lib.BIO_seek(bio, 4) == 0
    assert (lib.BIO_gets(bio, line, 32), backend.string(line), lib.BIO_tell(bio)) == (9, b"two three", 13)


def test_memory_bio_hands_its_buffer_over():
    first, second, cell = source(b"handed over"), source(b""), new("BUF_MEM **")
    assert lib.BIO_get_mem_ptr(first, cell) == 1 and lib.BIO_set_close(first, lib.BIO_NOCLOSE) == 1
    lib.BIO_free(first)
    assert lib.BIO_set_mem_buf(second, cell[0], lib.BIO_CLOSE) == 1
    assert drain(second) == b"handed over"
    assert lib.BIO_read(second, room(1), 1) == -1
    assert (lib.BIO_should_retry(second), lib.BIO_retry_type(second)) == (
        lib.BIO_FLAGS_SHOULD_RETRY, lib.BIO_FLAGS_READ,
    )


def test_buffering_filter():
    sink = source(b"")
    chain = lib.BIO_push(lib.BIO_new(lib.BIO_f_buffer()), sink)
    assert lib.BIO_set_buffer_read_data(chain, b"a\nb\nc\n", 4) == 1
    assert (lib.BIO_get_buffer_num_lines(chain), drain(chain)) == (2, b"a\nb\n")
    assert (lib.BIO_puts(chain, b"held"), lib.BIO_wpending(chain), lib.BIO_pending(sink)) == (4, 4, 0)
    assert lib.BIO_flush(chain) == 1 and drain(sink) == b"held"
    lib.BIO_free_all(chain)


def test_times_after_2038():
    utc_time_tag = 23
    utc = lib.ASN1_STRING_type_new(utc_time_tag)
    assert lib.ASN1_STRING_set(utc, b"450101000000Z", -1) == 1
    copy = lib.M_ASN1_TIME_dup(utc)
    lib.ASN1_STRING_free(utc)

    moment = calendar.timegm((2045, 1, 1, 0, 0, 0))
    order = [lib.ASN1_UTCTIME_cmp_time_t(cast("ASN1_UTCTIME *", copy), moment + step) for step in (-1, 0, 1)]
    assert order == [1, 0, -1]
    generalized = cast("ASN1_STRING *", lib.ASN1_TIME_to_generalizedtime(copy, NULL))
    assert data(lib.ASN1_STRING_data(generalized), lib.ASN1_STRING_length(generalized)) == b"20450101000000Z"


def test_decoding_by_item():
    item = lib.ASN1_ITEM_ptr(library_function("ASN1_INTEGER_it"))
    der = new("unsigned char[]", b"\x02\x02\x01\x00rest")
    cursor = new("unsigned char **", der)
    value = lib.ASN1_item_d2i(NULL, cursor, 8, item)
    assert (lib.ASN1_INTEGER_get(cast("ASN1_INTEGER *", value)), cursor[0] - der) == (256, 4)


def test_an_engine_made_in_python():
    commands = []
    signature = "int (*)(ENGINE *, int, long, void *, void *)"
    control = callback(signature, lambda _, command, number, *__: commands.append((command, number)) or 7)
    engine = lib.ENGINE_new()
    assert lib.ENGINE_set_id(engine, b"ours") == 1 and lib.ENGINE_set_name(engine, b"Ours") == 1
    assert lib.ENGINE_set_ctrl_function(engine, cast("ENGINE_CTRL_FUNC *", control)) == 1
    assert lib.ENGINE_add(engine) == 1

    assert lib.ENGINE_ctrl(lib.ENGINE_by_id(b"ours"), 1000, 2**40, NULL, NULL) == 7
    assert commands == [(1000, 2**40)]
    assert lib.ENGINE_remove(engine) == 1 and lib.ENGINE_by_id(b"ours") == NULL


def test_the_locking_callback_is_kept_and_called():
    def note(mode, lock, file, line):
        calls.append((mode, lock, line, counter[0]))

    calls, counter = [], new("int *", 5)
    record = callback("void (*)(int, int, const char *, int)", note)
    identify = callback("unsigned long (*)(void)", os.getpid)
    assert lib.CRYPTO_get_locking_callback() == NULL and lib.CRYPTO_num_locks() == 41

    lib.CRYPTO_set_locking_callback(record)
    lib.CRYPTO_set_id_callback(identify)
    assert (lib.CRYPTO_get_locking_callback(), lib.CRYPTO_get_id_callback()) == (record, identify)
    lib.CRYPTO_lock(lib.CRYPTO_LOCK | lib.CRYPTO_READ, 3, b"file", 77)
    assert lib.CRYPTO_add(counter, -2, lib.CRYPTO_LOCK_SSL) is None
    lib.CRYPTO_set_locking_callback(NULL)
    lib.CRYPTO_set_id_callback(NULL)
    assert calls == [
        (lib.CRYPTO_LOCK | lib.CRYPTO_READ, 3, 77, 5),
        (lib.CRYPTO_LOCK | lib.CRYPTO_WRITE, lib.CRYPTO_LOCK_SSL, 19024, 5),
        (lib.CRYPTO_UNLOCK | lib.CRYPTO_WRITE, lib.CRYPTO_LOCK_SSL, 19024, 3),
    ]
