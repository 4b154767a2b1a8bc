"""The comparison and the padding check: their answers, and that no secret steers them."""

import pytest

from tests.bindings.support import NULL, lib
from tests.harness import BUILD, SANITIZED, run


def equal(a, b):
    return lib.Vorlash_constant_time_bytes_eq(a, len(a), b, len(b))


def padded(block):
    return lib.Vorlash_check_pkcs7_padding(block, len(block))


def test_comparison_sees_every_bit():
    text = bytes(range(33))
    assert (equal(b"", b""), equal(text, list(text)), equal(text, text[:-1])) == (1, 1, 0)
    for position in range(len(text)):
        for bit in range(8):
            other = bytearray(text)
            other[position] ^= 1 << bit
            assert equal(text, bytes(other)) == 0


def test_padding_of_every_length_in_every_block():
    for length in range(1, 256):
        for pad in range(256):
            if not 1 <= pad <= length:
                assert padded(bytes([pad]) * length) == 0, (length, pad)
                continue
            message, padding = bytes([pad ^ 0xFF]) * (length - pad), bytes([pad]) * pad
            assert padded(message + padding) == 1, (length, pad)
            if pad > 1:
                assert padded(message + bytes([pad ^ 0x80]) + padding[1:]) == 0, (length, pad)


def test_null_is_refused_only_where_it_would_be_read():
    assert lib.Vorlash_constant_time_bytes_eq(NULL, 0, NULL, 0) == 1
    assert lib.Vorlash_constant_time_bytes_eq(NULL, 3, NULL, 4) == 0
    assert lib.Vorlash_check_pkcs7_padding(NULL, 0) == 0
    with pytest.raises(RuntimeError, match="null pointer"):
        lib.Vorlash_constant_time_bytes_eq(b"x", 1, NULL, 1)
    with pytest.raises(RuntimeError, match="null pointer"):
        lib.Vorlash_check_pkcs7_padding(NULL, 1)
    with pytest.raises(OverflowError, match="8-bit unsigned int"):
        lib.Vorlash_check_pkcs7_padding(bytes(256), 256)


@pytest.mark.skipif(SANITIZED, reason="valgrind cannot run a sanitized program")
def test_no_branch_or_address_depends_on_the_bytes():
    probe = ["valgrind", "--quiet", "--error-exitcode=99", BUILD / "tests/bindings/constant-time-probe"]
    clean = run(probe)
    assert clean.returncode == 0, clean.stderr
    assert run([*probe, "ordinary"]).returncode == 99
