"""Digests, ciphers, MACs and key derivation against their published vectors."""

import hashlib

import pytest

from tests.bindings.support import NULL, cipher, data, digest, errors, lib, new, output, room

unhex = bytes.fromhex

# The key and first two blocks of the examples in NIST SP 800-38A and RFC 4493.
NIST_KEY = unhex("2b7e151628aed2a6abf7158809cf4f3c")
NIST_TEXT = unhex("6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51")


def aes_schedule(function, key):
    schedule = new("AES_KEY *")
    assert function(key, 8 * len(key), schedule) == 0
    return schedule


@pytest.mark.parametrize(
    "name, expected",
    [
        ("md5", "900150983cd24fb0d6963f7d28e17f72"),
        ("sha1", "a9993e364706816aba3e25717850c26c9cd0d89d"),
        ("sha256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"),
    ],
)
def test_digest_continued_in_a_copy(name, expected):
    context, copy = lib.EVP_MD_CTX_create(), lib.EVP_MD_CTX_create()
    assert lib.EVP_DigestInit_ex(context, digest(name), NULL) == 1
    assert lib.EVP_DigestUpdate(context, b"ab", 2) == 1
    assert lib.EVP_MD_CTX_copy_ex(copy, context) == 1
    assert lib.EVP_MD_CTX_cleanup(context) == 1 and lib.EVP_MD_CTX_md(context) == NULL
    lib.EVP_MD_CTX_destroy(context)
    assert lib.EVP_DigestUpdate(copy, b"c", 1) == 1
    assert output(lib.EVP_DigestFinal_ex, copy) == unhex(expected)


def test_gcm_and_a_forged_tag():
    # Test case 2 of the mode's definition.
    secret, tag = unhex("0388dace60b6a392f328c2b971b2fe78"), unhex("ab6e47d42cec13bdf53a67b21257bddf")

    def run(encrypt, text):
        context = lib.EVP_CIPHER_CTX_new()
        assert lib.EVP_CipherInit_ex(context, cipher("aes-128-gcm"), NULL, bytes(16), bytes(12), encrypt) == 1
        return context, output(lib.EVP_CipherUpdate, context, after=(text, 16), length="int")

    context, result = run(1, bytes(16))
    made = room(16)
    assert output(lib.EVP_CipherFinal_ex, context, length="int") == b""
    assert lib.EVP_CIPHER_CTX_ctrl(context, lib.EVP_CTRL_GCM_GET_TAG, 16, made) == 1
    assert (result, data(made, 16)) == (secret, tag)

    for offered, verdict in ((tag, 1), (tag[:-1] + b"\0", 0)):
        context, result = run(0, secret)
        assert lib.EVP_CIPHER_CTX_ctrl(context, lib.EVP_CTRL_GCM_SET_TAG, 16, offered) == 1
        assert (result, lib.EVP_CipherFinal_ex(context, room(16), new("int *"))) == (bytes(16), verdict)


def test_key_wrap():
    # RFC 3394, 4.1.
    key, plain = bytes(range(16)), unhex("00112233445566778899aabbccddeeff")
    wrapped, result = unhex("1fa68b0a8112b447aef34bd8fb5a7b829d3e862371d2cfe5"), room(24)
    assert lib.AES_wrap_key(aes_schedule(lib.AES_set_encrypt_key, key), NULL, result, plain, 16) == 24
    assert data(result, 24) == wrapped
    schedule = aes_schedule(lib.AES_set_decrypt_key, key)
    assert lib.AES_unwrap_key(schedule, NULL, result, wrapped, 24) == 16 and data(result, 16) == plain
    assert lib.AES_unwrap_key(schedule, NULL, result, wrapped[::-1], 24) == 0


def test_counter_mode_carries_its_state_across_calls():
    schedule, result = aes_schedule(lib.AES_set_encrypt_key, NIST_KEY), room(32)
    state = new("unsigned char[]", list(range(0xF0, 0x100))), room(16), new("unsigned int *")
    for start, end in ((0, 5), (5, 21), (21, 32)):
        lib.AES_ctr128_encrypt(NIST_TEXT[start:end], result + start, end - start, schedule, *state)
    assert data(result, 32) == unhex("874d6191b620e3261bef6864990db6ce 9806f66b7970fdff8617187bb9fffdff")


def test_cmac():
    context = lib.CMAC_CTX_new()
    assert lib.CMAC_Init(context, NIST_KEY, 16, cipher("aes-128-cbc"), NULL) == 1
    assert lib.CMAC_Update(context, NIST_TEXT, 16) == 1
    assert output(lib.CMAC_Final, context, length="size_t") == unhex("070a16b46b4d4144f79bdd9dd04a287c")


def test_hmac_in_a_record_of_the_callers():
    # RFC 4231, test case 2.
    expected = unhex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843")
    record, copy = new("HMAC_CTX *"), new("HMAC_CTX *")
    lib.HMAC_CTX_init(record)
    lib.HMAC_CTX_init(copy)
    assert lib.Vorlash_HMAC_Init_ex(record, b"Jefe", 4, digest("sha256"), NULL) == 1
    assert lib.Vorlash_HMAC_Update(record, b"what do ya want ", 16) == 1
    assert lib.Vorlash_HMAC_CTX_copy(copy, record) == 1
    for each in (record, copy):
        assert lib.Vorlash_HMAC_Update(each, b"for nothing?", 12) == 1
        assert output(lib.Vorlash_HMAC_Final, each) == expected
        lib.HMAC_CTX_cleanup(each)

    # A record that holds nothing fails its operations, and may be cleaned again.
    assert lib.Vorlash_HMAC_Update(record, b"x", 1) == 0
    assert lib.Vorlash_HMAC_Final(record, room(64), NULL) == 0
    assert lib.Vorlash_HMAC_CTX_copy(copy, record) == 0
    lib.HMAC_CTX_cleanup(record)


def test_pbkdf2():
    # RFC 6070, and the same input under another digest.
    result = room(20)
    assert lib.PKCS5_PBKDF2_HMAC_SHA1(b"password", 8, b"salt", 4, 4096, 20, result) == 1
    assert data(result, 20) == unhex("4b007901b765489abead49d926f721d065a429c1")
    assert lib.PKCS5_PBKDF2_HMAC(b"password", 8, b"salt", 4, 3, digest("sha256"), 20, result) == 1
    assert data(result, 20) == hashlib.pbkdf2_hmac("sha256", b"password", b"salt", 3, 20)


def test_a_real_error_decodes_to_the_published_constants():
    context = lib.EVP_CIPHER_CTX_new()
    assert lib.EVP_DecryptFinal_ex(context, room(16), new("int *")) == 0
    code = lib.ERR_peek_error()
    assert (code, lib.ERR_GET_FUNC(code)) == (lib.ERR_PACK(lib.ERR_LIB_EVP, 99, lib.EVP_R_NO_CIPHER_SET), 0)
    assert errors() == [(lib.ERR_LIB_EVP, lib.EVP_R_NO_CIPHER_SET)]
