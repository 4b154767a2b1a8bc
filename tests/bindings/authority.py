"""A certificate authority made of the bindings."""

from tests.bindings.support import NULL, digest, lib, new, rsa_key

DAY = 24 * 60 * 60
SERIAL = 0x1234_5678_9ABC


def set_common_name(name, value):
    nid = lib.OBJ_sn2nid(b"CN")
    assert lib.X509_NAME_add_entry_by_NID(name, nid, lib.MBSTRING_UTF8, value, -1, -1, 0) == 1


def extension(name, value, issuer=NULL, subject=NULL):
    context = new("X509V3_CTX *")
    lib.X509V3_set_ctx(context, issuer, subject, NULL, NULL, 0)
    assert lib.X509V3_set_ctx_nodb(context) == NULL
    return lib.X509V3_EXT_nconf(NULL, context, name.encode(), value.encode())


def from_now(seconds):
    return lib.X509_gmtime_adj(lib.ASN1_TIME_new(), seconds)


def request_for(key):
    request, extensions = lib.X509_REQ_new(), lib.sk_X509_EXTENSION_new_null()
    set_common_name(lib.X509_REQ_get_subject_name(request), b"example.org")
    lib.sk_X509_EXTENSION_push(extensions, extension("subjectAltName", "DNS:example.org,IP:192.0.2.1"))
    assert lib.X509_REQ_add_extensions(request, extensions) == 1
    assert lib.X509_REQ_set_pubkey(request, key) == 1
    assert lib.X509_REQ_sign(request, key, digest("sha256")) > 0
    return request


class Authority:
    def __init__(self):
        self.key = rsa_key()
        self.certificate = self._blank(self.key, 1, 100 * 365 * DAY)
        self.name = lib.X509_get_subject_name(self.certificate)
        set_common_name(self.name, b"Test CA")
        self._sign(
            self.certificate,
            basicConstraints="critical,CA:TRUE",
            keyUsage="critical,keyCertSign,cRLSign",
            subjectKeyIdentifier="hash",
        )

    def issue(self, key, lifetime=DAY):
        """A certificate with the name and extensions that the key's request asks for."""
        request = request_for(key)
        certificate = self._blank(lib.X509_REQ_get_pubkey(request), SERIAL, lifetime)
        assert lib.X509_set_subject_name(certificate, lib.X509_REQ_get_subject_name(request)) == 1
        wanted = lib.X509_REQ_get_extensions(request)
        for index in range(lib.sk_X509_EXTENSION_num(wanted)):
            assert lib.X509_add_ext(certificate, lib.sk_X509_EXTENSION_value(wanted, index), -1) == 1
        self._sign(certificate, authorityKeyIdentifier="keyid")
        return certificate

    def revocation_list(self, *entries):
        crl = lib.X509_CRL_new()
        assert lib.X509_CRL_set_issuer_name(crl, self.name) == 1
        assert lib.X509_CRL_set_lastUpdate(crl, from_now(-DAY)) == 1
        assert lib.X509_CRL_set_nextUpdate(crl, from_now(DAY)) == 1
        for entry in entries:
            assert lib.X509_CRL_add0_revoked(crl, entry) == 1
        assert lib.X509_CRL_sign(crl, self.key, digest("sha256")) > 0
        return crl

    def store(self):
        store = lib.X509_STORE_new()
        assert lib.X509_STORE_add_cert(store, self.certificate) == 1
        return store

    @staticmethod
    def _blank(key, serial, lifetime):
        certificate = lib.X509_new()
        assert lib.X509_set_version(certificate, 2) == 1
        assert lib.ASN1_INTEGER_set(lib.X509_get_serialNumber(certificate), serial) == 1
        assert lib.X509_gmtime_adj(lib.X509_get_notBefore(certificate), -DAY)
        assert lib.X509_gmtime_adj(lib.X509_get_notAfter(certificate), lifetime)
        assert lib.X509_set_pubkey(certificate, key) == 1
        return certificate

    def _sign(self, certificate, **extensions):
        assert lib.X509_set_issuer_name(certificate, self.name) == 1
        for name, value in extensions.items():
            made = extension(name, value, self.certificate, certificate)
            assert lib.X509_add_ext(certificate, made, -1) == 1
        assert lib.X509_sign(certificate, self.key, digest("sha256")) > 0
