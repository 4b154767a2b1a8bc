"""Making, verifying, writing and reading certificates, keys and the messages that carry them."""

import calendar

import _tundrel_backend as backend
import pytest

from tests.bindings.authority import DAY, SERIAL, request_for
from tests.bindings.support import (
    NULL, callback, cast, cipher, decoded, digest, drain, encoded, errors, filled, lib, new, openssl,
    private_pem, source, written,
)

PASSWORD_CALLBACK = "int (*)(char *, int, int, void *)"


def revocation(certificate):
    entry, reason, key_compromise = lib.X509_REVOKED_new(), lib.ASN1_ENUMERATED_new(), 1
    assert lib.X509_REVOKED_set_serialNumber(entry, lib.X509_get_serialNumber(certificate)) == 1
    assert lib.ASN1_ENUMERATED_set(reason, key_compromise) == 1
    assert lib.X509_REVOKED_add1_ext_i2d(entry, lib.NID_crl_reason, reason, 0, 0) == 1
    return entry


def verdict(store, certificate, configure=lambda parameters: None, crl=None):
    """The error that verification ends with, X509_V_OK included."""
    context = lib.X509_STORE_CTX_new()
    assert lib.X509_STORE_CTX_init(context, store, certificate, NULL) == 1
    parameters = lib.X509_STORE_CTX_get0_param(context)
    configure(parameters)
    if crl:
        # No binding makes a stack of lists, but all stacks are alike.
        crls = lib.sk_X509_new_null()
        lib.sk_X509_push(crls, cast("X509 *", crl))
        lib.X509_STORE_CTX_set0_crls(context, cast("STACK_OF(X509_CRL) *", crls))
        assert lib.X509_VERIFY_PARAM_set_flags(parameters, lib.X509_V_FLAG_CRL_CHECK) == 1
    passed, error = lib.X509_verify_cert(context), lib.X509_STORE_CTX_get_error(context)
    assert (passed == 1) == (error == lib.X509_V_OK)
    return error


def stack_of(certificate):
    stack = lib.sk_X509_new_null()
    assert lib.sk_X509_push(stack, certificate) == 1
    return stack


def der(certificate):
    return written(lib.i2d_X509_bio, certificate)


def giving(passphrase):
    def fill(buffer, size, writing, argument):
        buffer[0 : len(passphrase)] = passphrase
        return len(passphrase)

    return callback(PASSWORD_CALLBACK, fill)


def test_the_openssl_command_accepts_what_we_make(authority, certificate, key, tmp_path):
    files = dict(
        ca=written(lib.PEM_write_bio_X509, authority.certificate),
        leaf=written(lib.PEM_write_bio_X509, certificate),
        request=written(lib.PEM_write_bio_X509_REQ, request_for(key)),
        crl=written(lib.PEM_write_bio_X509_CRL, authority.revocation_list(revocation(authority.certificate))),
    )
    command = "verify -x509_strict -CAfile ca -CRLfile crl -crl_check -verify_hostname example.org leaf"
    assert openssl(tmp_path, command, **files) == "leaf: OK\n"
    assert openssl(tmp_path, "x509 -in leaf -noout -serial") == f"serial={SERIAL:X}\n"
    assert "DNS:example.org" in openssl(tmp_path, "req -in request -verify -noout -text")
    assert "Key Compromise" in openssl(tmp_path, "crl -in crl -noout -text")


def test_verification_fails_for_the_right_reason(authority, certificate, key):
    store = authority.store()
    assert verdict(store, certificate, crl=authority.revocation_list()) == lib.X509_V_OK
    assert verdict(store, authority.issue(key, lifetime=-60)) == lib.X509_V_ERR_CERT_HAS_EXPIRED
    assert verdict(lib.X509_STORE_new(), certificate) == lib.X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    revoking = authority.revocation_list(revocation(certificate))
    assert verdict(store, certificate, crl=revoking) == lib.X509_V_ERR_CERT_REVOKED


def test_validity_and_verification_after_2038(authority, certificate, key):
    def in_2100(parameters):
        lib.X509_VERIFY_PARAM_set_time(parameters, calendar.timegm((2100, 1, 1, 0, 0, 0)))

    assert verdict(authority.store(), authority.issue(key, 99 * 365 * DAY), in_2100) == lib.X509_V_OK
    assert verdict(authority.store(), certificate, in_2100) == lib.X509_V_ERR_CERT_HAS_EXPIRED


def test_host_name_through_a_filled_variable(authority, certificate):
    def text_for(host):
        error = verdict(store, certificate, lambda it: lib.X509_VERIFY_PARAM_set1_host(it, host, 0))
        return backend.string(lib.X509_verify_cert_error_string(error))

    store = authority.store()
    with filled("X509_VERIFY_PARAM_set1_host"):
        assert (text_for(b"example.org"), text_for(b"example.net")) == (b"ok", b"hostname mismatch")


def test_a_certificate_read_back_from_der(certificate):
    parsed = lib.d2i_X509_bio(source(der(certificate)), NULL)
    assert lib.X509_get_version(parsed) == 2
    assert lib.ASN1_INTEGER_get(lib.X509_get_serialNumber(parsed)) == SERIAL
    assert backend.string(lib.X509_NAME_oneline(lib.X509_get_issuer_name(parsed), NULL, 0)) == b"/CN=Test CA"

    extension = lib.X509_get_ext(parsed, 0)
    assert lib.OBJ_obj2nid(lib.X509_EXTENSION_get_object(extension)) == lib.NID_subject_alt_name
    names = cast("GENERAL_NAMES *", lib.X509V3_EXT_d2i(extension))
    printed = [
        written(lib.GENERAL_NAME_print, lib.sk_GENERAL_NAME_value(names, index))
        for index in range(lib.sk_GENERAL_NAME_num(names))
    ]
    assert printed == [b"DNS:example.org", b"IP Address:192.0.2.1"]
    lib.GENERAL_NAMES_free(names)


@pytest.mark.parametrize("form", ["RSAPrivateKey", "RSAPublicKey", "RSA_PUBKEY"])
def test_keys_through_der(key, form):
    encode, decode = getattr(lib, f"i2d_{form}"), getattr(lib, f"d2i_{form}")
    content = encoded(encode, lib.EVP_PKEY_get1_RSA(key))
    assert written(getattr(lib, f"i2d_{form}_bio"), decoded(decode, content)) == content
    assert decoded(decode, content[:-1]) == NULL and errors()


def test_damaged_pem(certificate):
    lines = written(lib.PEM_write_bio_X509, certificate).splitlines(keepends=True)
    assert lib.PEM_read_bio_X509(source(b"".join(lines[1:])), NULL, NULL, NULL) == NULL
    assert errors() == [(lib.ERR_LIB_PEM, lib.PEM_R_NO_START_LINE)]


def test_encrypted_pem(key, tmp_path, capsys):
    def read(passphrase_callback):
        return lib.PEM_read_bio_PrivateKey(source(pem), NULL, passphrase_callback, NULL)

    sesame = giving(b"sesame")
    pem = written(lib.PEM_write_bio_PKCS8PrivateKey, key, cipher("aes-128-cbc"), NULL, 0, sesame, NULL)
    assert b"ENCRYPTED" in pem and private_pem(read(sesame)) == private_pem(key)
    assert openssl(tmp_path, "pkey -in key -passin pass:sesame", key=pem).encode() == private_pem(key)
    assert read(giving(b"barley")) == NULL and errors()

    assert read(callback(PASSWORD_CALLBACK, lambda *_: 1 / 0, -1)) == NULL
    assert (lib.ERR_LIB_PEM, lib.PEM_R_BAD_PASSWORD_READ) in errors()
    assert "ZeroDivisionError" in capsys.readouterr().err


def test_pkcs12(authority, certificate, key):
    defaults = [0] * 5
    bundle = lib.PKCS12_create(b"sesame", b"me", key, certificate, stack_of(authority.certificate), *defaults)
    bundle = lib.d2i_PKCS12_bio(source(written(lib.i2d_PKCS12_bio, bundle)), NULL)
    cells = new("EVP_PKEY **"), new("X509 **"), new("STACK_OF(X509) **")
    assert lib.PKCS12_parse(bundle, b"barley", *cells) == 0 and errors()[-1][0] == lib.ERR_LIB_PKCS12

    assert lib.PKCS12_parse(bundle, b"sesame", *cells) == 1
    parsed_key, parsed, others = (cell[0] for cell in cells)
    assert (private_pem(parsed_key), der(parsed)) == (private_pem(key), der(certificate))
    assert der(lib.sk_X509_value(others, 0)) == der(authority.certificate)
    assert backend.string(lib.X509_alias_get0(parsed, NULL)) == b"me"


def test_cms(authority, certificate, key, tmp_path):
    result = source(b"")
    signed = lib.CMS_sign(certificate, key, NULL, source(b"signed"), 0)
    assert lib.CMS_verify(signed, NULL, lib.X509_STORE_new(), NULL, result, 0) == 0
    assert lib.CMS_verify(signed, NULL, authority.store(), NULL, result, 0) == 1
    assert drain(result) == b"signed"

    sealed = lib.CMS_encrypt(stack_of(certificate), source(b"sealed"), cipher("aes-128-cbc"), 0)
    files = dict(message=written(lib.PEM_write_bio_CMS_stream, sealed, NULL, 0), key=private_pem(key))
    assert openssl(tmp_path, "cms -decrypt -inform PEM -in message -inkey key", **files) == "sealed"
    assert lib.CMS_decrypt(sealed, key, certificate, NULL, result, 0) == 1 and drain(result) == b"sealed"

    kinds = ("data", "signed", "enveloped", "signedAndEnveloped")
    for message, expected in ((signed, [0, 1, 0, 0]), (sealed, [0, 0, 1, 0])):
        parsed = lib.d2i_PKCS7_bio(source(written(lib.i2d_CMS_bio_stream, message, NULL, 0)), NULL)
        assert [getattr(lib, f"PKCS7_type_is_{kind}")(parsed) for kind in kinds] == expected


def test_signed_public_key(authority, key, tmp_path):
    spki = lib.NETSCAPE_SPKI_new()
    assert lib.NETSCAPE_SPKI_set_pubkey(spki, key) == 1
    assert lib.NETSCAPE_SPKI_sign(spki, key, digest("sha256")) > 0
    assert lib.NETSCAPE_SPKI_verify(spki, authority.key) != 1
    line = b"SPKAC=" + backend.string(lib.NETSCAPE_SPKI_b64_encode(spki))
    openssl(tmp_path, "spkac -in line -verify -noout", line=line)
