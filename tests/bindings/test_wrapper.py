"""What every binding does alike: conversions, refusals, errno and the interpreter lock."""

import errno
import os
import sys
import threading
import tracemalloc

import _tundrel_backend as backend
import pytest

from examples.package_layer import ctype
from tests.bindings.support import NULL, bignum, cast, data, drain, lib, room, source


@pytest.mark.parametrize(
    "name, arguments, error, message",
    [
        ("SSL_write", (NULL, b""), TypeError, r"^SSL_write\(\) takes exactly 3 arguments \(2 given\)"),
        ("PKCS12_create", (0,) * 11, TypeError, r"^PKCS12_create\(\) takes exactly 10 arguments"),
        ("BN_new", (1,), TypeError, "takes no arguments"),
        ("BN_free", (), TypeError, "takes exactly one argument"),
        ("BN_free", (None,), TypeError, "cdata pointer"),
        ("BN_free", (cast("BIO *", 0),), TypeError, "pointer to same type"),
        ("BIO_write", (NULL, b"", 2**31), OverflowError, "32-bit int"),
        ("BIO_write", (NULL, b"", 1.0), TypeError, "integer"),
        ("BIO_seek", (NULL, 2**63), OverflowError, None),
        ("CMS_final", (NULL, NULL, NULL, 2**32), OverflowError, "32-bit unsigned int"),
        ("EVP_DigestUpdate", (NULL, b"", -1), OverflowError, "negative"),
        ("BN_bin2bn", ([1, 256], 2, NULL), OverflowError, "unsigned char"),
        ("RAND_add", (b"", 0, "much"), TypeError, "real number"),
        ("SSL_CTX_set_verify", (NULL, 0, print), TypeError, "cdata pointer"),
        ("SSL_CTX_set_verify", (NULL, 0, b""), TypeError, "cdata pointer"),
        # Without a function to call, the arguments are still converted first.
        ("EC_KEY_set_conv_form", (NULL, -1), OverflowError, None),
        ("EC_KEY_set_conv_form", (NULL, 4), NotImplementedError, "EC_KEY_set_conv_form"),
        ("RAND_egd", (5,), TypeError, "cdata pointer"),
        ("RAND_egd", (b"socket",), NotImplementedError, "RAND_egd"),
        ("SSLv3_method", (), NotImplementedError, "SSLv3_method"),
        # The bindings themselves would read through these.
        ("HMAC_CTX_cleanup", (NULL,), RuntimeError, "null pointer"),
        ("Vorlash_HMAC_Update", (NULL, b"", 0), RuntimeError, "null pointer"),
        ("CRYPTO_add", (NULL, 1, 0), RuntimeError, "null pointer"),
        ("ASN1_ITEM_ptr", (NULL,), RuntimeError, "null pointer"),
        ("PKCS7_type_is_signed", (NULL,), RuntimeError, "null pointer"),
        ("X509V3_set_ctx_nodb", (NULL,), RuntimeError, "null pointer"),
    ],
)
def test_refusals(name, arguments, error, message):
    with pytest.raises(error, match=message) as caught:
        getattr(lib, name)(*arguments)
    assert caught.type is error


def test_values_that_look_like_failures_pass():
    number, asn1 = lib.BN_new(), lib.ASN1_INTEGER_new()
    assert lib.BN_set_word(number, 2**64 - 1) == 1 and lib.BN_get_word(number) == 2**64 - 1
    for value in (-1, -(2**63), 2**63 - 1):
        assert lib.ASN1_INTEGER_set(asn1, value) == 1 and lib.ASN1_INTEGER_get(asn1) == value
    assert lib.RAND_add(b"x", 1, -1.0) is None
    missing = lib.EVP_get_digestbyname(b"no such digest")
    assert missing == NULL and backend.typeof(missing) is ctype("EVP_MD *")


@pytest.mark.parametrize("size", [0, 1, 1024, 1025, 10_000_000])
def test_initializers_of_any_size(size):
    content, bio = os.urandom(size), source(b"")
    octets = lib.ASN1_OCTET_STRING_new()
    assert lib.ASN1_OCTET_STRING_set(octets, list(content), size) == 1
    lib.BIO_write(bio, lib.ASN1_STRING_data(cast("ASN1_STRING *", octets)), size)
    assert drain(bio) == content


@pytest.mark.parametrize("size", [7, 600, 2000])
def test_each_initializer_has_memory_of_its_own(size):
    password, salt = os.urandom(size), os.urandom(size)
    from_bytes, from_lists = room(20), room(20)
    assert lib.PKCS5_PBKDF2_HMAC_SHA1(password, size, salt, size, 1, 20, from_bytes) == 1
    characters = [bytes([byte]) for byte in password]
    assert lib.PKCS5_PBKDF2_HMAC_SHA1(characters, size, tuple(salt), size, 1, 20, from_lists) == 1
    assert data(from_lists, 20) == data(from_bytes, 20)


def test_calls_keep_neither_memory_nor_references():
    number, large = bignum(1), [1] * 5000
    watched = (number, large, ctype("BIGNUM *"), ctype("unsigned char *"))
    before = [sys.getrefcount(each) for each in watched]
    tracemalloc.start()
    for _ in range(200):
        lib.BN_bin2bn(large, 1, number)
        try:
            lib.RSA_public_encrypt(1, large, large, "not a key", 0)
        except TypeError:
            pass
    kept, _ = tracemalloc.get_traced_memory()
    tracemalloc.stop()
    assert kept < 50_000
    assert [sys.getrefcount(each) for each in watched] == before


def test_errno_is_carried_both_ways(tmp_path):
    backend.set_errno(errno.EDOM)
    lib.ERR_GET_LIB(0)
    with pytest.raises(TypeError):
        lib.BIO_new_file(b"", None)
    assert backend.get_errno() == errno.EDOM
    assert lib.BIO_new_file(bytes(tmp_path / "missing"), b"r") == NULL
    assert backend.get_errno() == errno.ENOENT


def test_other_threads_run_during_a_call():
    reading, writing = os.pipe()
    bio, buffer = lib.BIO_new_fd(reading, lib.BIO_CLOSE), room(1)
    writer = threading.Timer(0.05, os.write, (writing, b"x"))
    writer.start()
    assert lib.BIO_read(bio, buffer, 1) == 1
    writer.join()
    os.close(writing)
    assert lib.BIO_free(bio) == 1
