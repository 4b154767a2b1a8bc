"""RSA, DSA, DH and elliptic curves, each judged by the openssl command or by the other party."""

import hashlib

import pytest

from tests.bindings.support import (
    NULL, bignum, callback, data, decoded, digest, encoded, filled, integer, lib, openssl, output,
    private_pem, room, source, written,
)

MESSAGE = b"attack at dawn"
HASH = hashlib.sha256(MESSAGE).digest()

EC_FUNCTIONS = """
    EC_KEY_new_by_curve_name EC_KEY_generate_key EC_KEY_get0_group EC_KEY_get0_public_key EC_KEY_get_conv_form
    EC_KEY_set_conv_form EC_POINT_point2oct ECDH_compute_key ECDSA_do_verify ECDSA_sign
    EVP_PKEY_set1_EC_KEY d2i_ECDSA_SIG
"""


def assert_signed(folder, key, signature, options=""):
    files = dict(key=written(lib.PEM_write_bio_PUBKEY, key), signature=signature, message=MESSAGE)
    openssl(folder, f"dgst -sha256 {options} -verify key -signature signature message", **files)


def holding(setter, algorithm_key):
    key = lib.EVP_PKEY_new()
    assert setter(key, algorithm_key) == 1
    return key


def ec_key():
    key = lib.EC_KEY_new_by_curve_name(lib.NID_X9_62_prime256v1)
    assert lib.EC_KEY_generate_key(key) == 1
    return key


def test_rsa_signatures(key, tmp_path):
    context = lib.EVP_MD_CTX_create()
    assert lib.EVP_SignInit(context, digest("sha256")) == 1
    assert lib.EVP_SignUpdate(context, MESSAGE, len(MESSAGE)) == 1
    assert_signed(tmp_path, key, output(lib.EVP_SignFinal, context, after=[key]))

    context = lib.EVP_PKEY_CTX_new(key, NULL)
    assert lib.EVP_PKEY_sign_init(context) == 1
    assert lib.EVP_PKEY_CTX_set_rsa_padding(context, lib.RSA_PKCS1_PSS_PADDING) == 1
    assert lib.EVP_PKEY_CTX_set_signature_md(context, digest("sha256")) == 1
    assert lib.EVP_PKEY_CTX_set_rsa_mgf1_md(context, digest("sha1")) == 1
    assert lib.EVP_PKEY_CTX_set_rsa_pss_saltlen(context, 11) == 1
    signature = output(lib.EVP_PKEY_sign, context, after=(HASH, 32), length="size_t")
    options = "-sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:11 -sigopt rsa_mgf1_md:sha1"
    assert_signed(tmp_path, key, signature, options)


def test_rsa_oaep_both_ways(key, tmp_path):
    def crypt(start, function, text):
        context = lib.EVP_PKEY_CTX_new(key, NULL)
        assert start(context) == 1
        assert lib.EVP_PKEY_CTX_set_rsa_padding(context, lib.RSA_PKCS1_OAEP_PADDING) == 1
        return output(function, context, after=(text, len(text)), length="size_t")

    command = "pkeyutl -inkey key -pkeyopt rsa_padding_mode:oaep -in text"
    secret = crypt(lib.EVP_PKEY_encrypt_init, lib.Vorlash_EVP_PKEY_encrypt, MESSAGE)
    assert openssl(tmp_path, f"{command} -decrypt", key=private_pem(key), text=secret) == MESSAGE.decode()

    openssl(tmp_path, f"{command} -encrypt -out secret", text=MESSAGE)
    secret, plain = (tmp_path / "secret").read_bytes(), room(256)
    assert crypt(lib.EVP_PKEY_decrypt_init, lib.Vorlash_EVP_PKEY_decrypt, secret) == MESSAGE
    rsa = lib.EVP_PKEY_get1_RSA(key)
    length = lib.RSA_private_decrypt(256, secret, plain, rsa, lib.RSA_PKCS1_OAEP_PADDING)
    assert data(plain, length) == MESSAGE


def test_dsa_with_a_progress_callback(tmp_path):
    arguments = set()
    progress = callback("void (*)(int, int, void *)", lambda stage, count, argument: arguments.add(argument))
    token = room(1)
    dsa = lib.DSA_generate_parameters(1024, NULL, 0, NULL, NULL, progress, token)
    assert list(arguments) == [token] and lib.DSA_generate_key(dsa) == 1

    signature = output(lib.DSA_sign, 0, HASH, 32, after=[dsa])
    assert_signed(tmp_path, holding(lib.EVP_PKEY_set1_DSA, dsa), signature)
    assert lib.DSA_verify(0, HASH[::-1], 32, signature, len(signature), dsa) == 0


def test_dh_agreement(tmp_path):
    def raised(base, dh):
        secret = room(lib.DH_size(dh))
        return lib.BN_bin2bn(secret, lib.DH_compute_key(secret, base, dh), NULL)

    parameters = openssl(tmp_path, "genpkey -genparam -algorithm DH -pkeyopt group:ffdhe2048").encode()
    ours = lib.PEM_read_bio_DHparams(source(parameters), NULL, NULL, NULL)
    theirs = decoded(lib.d2i_DHparams, encoded(lib.i2d_DHparams, ours))
    assert lib.DH_generate_key(ours) == 1 and lib.DH_generate_key(theirs) == 1

    # The structure is opaque, but the public value is what the generator gives as a peer's value.
    generator = bignum(2)
    secret = integer(raised(raised(generator, theirs), ours))
    assert secret == integer(raised(raised(generator, ours), theirs))

    key, peer = (holding(lib.EVP_PKEY_set1_DH, dh) for dh in (ours, theirs))
    files = dict(key=private_pem(key), peer=written(lib.PEM_write_bio_PUBKEY, peer))
    openssl(tmp_path, "pkeyutl -derive -inkey key -peerkey peer -out secret", **files)
    assert int.from_bytes((tmp_path / "secret").read_bytes()) == secret


def test_ecdsa_and_ecdh_through_filled_variables(tmp_path):
    with filled(EC_FUNCTIONS):
        ours, theirs = ec_key(), ec_key()
        signature = output(lib.ECDSA_sign, 0, HASH, 32, after=[ours])
        assert_signed(tmp_path, holding(lib.EVP_PKEY_set1_EC_KEY, ours), signature)
        parsed = decoded(lib.d2i_ECDSA_SIG, signature)
        assert [lib.ECDSA_do_verify(HASH, 32, parsed, signer) for signer in (ours, theirs)] == [1, 0]

        secrets = room(32), room(32)
        for secret, own, peer in zip(secrets, (ours, theirs), (theirs, ours)):
            assert lib.ECDH_compute_key(secret, 32, lib.EC_KEY_get0_public_key(peer), own, NULL) == 32
        assert data(secrets[0], 32) == data(secrets[1], 32) != bytes(32)

    with pytest.raises(NotImplementedError):
        ec_key()


def test_point_forms_pass_as_an_enum():
    compressed, uncompressed = 2, 4
    with filled(EC_FUNCTIONS):
        key = ec_key()
        assert lib.EC_KEY_get_conv_form(key) == uncompressed
        lib.EC_KEY_set_conv_form(key, compressed)
        assert lib.EC_KEY_get_conv_form(key) == compressed
        point = lib.EC_KEY_get0_group(key), lib.EC_KEY_get0_public_key(key)
        sizes = [lib.EC_POINT_point2oct(*point, form, NULL, 0, NULL) for form in (compressed, uncompressed)]
        assert sizes == [33, 65]
