"""A TLS client and server in one process, joined by memory BIOs."""

import _tundrel_backend as backend
from package_layer import ctype, load

lib = load()
NULL = backend.cast(ctype("void *"), 0)


def self_signed(host):
    exponent, rsa, key = lib.BN_new(), lib.RSA_new(), lib.EVP_PKEY_new()
    lib.BN_set_word(exponent, lib.RSA_F4)
    lib.RSA_generate_key_ex(rsa, 2048, exponent, NULL)
    lib.BN_free(exponent)
    lib.EVP_PKEY_assign_RSA(key, rsa)

    certificate = lib.X509_new()
    name = lib.X509_get_subject_name(certificate)
    lib.X509_NAME_add_entry_by_NID(name, lib.OBJ_sn2nid(b"CN"), lib.MBSTRING_UTF8, host, -1, -1, 0)
    lib.X509_set_issuer_name(certificate, name)
    lib.X509_gmtime_adj(lib.X509_get_notBefore(certificate), -60)
    lib.X509_gmtime_adj(lib.X509_get_notAfter(certificate), 3600)
    lib.X509_set_pubkey(certificate, key)
    lib.X509_sign(certificate, key, lib.EVP_get_digestbyname(b"sha256"))
    return certificate, key


class Endpoint:
    """A connection that reads from and writes to memory. It takes the context over."""

    def __init__(self, context, set_role):
        self.ssl = lib.SSL_new(context)
        lib.SSL_CTX_free(context)
        self.incoming, self.outgoing = lib.BIO_new(lib.BIO_s_mem()), lib.BIO_new(lib.BIO_s_mem())
        lib.SSL_set_bio(self.ssl, self.incoming, self.outgoing)
        set_role(self.ssl)

    def flush_to(self, peer):
        records = backend.newp(ctype("char[]"), lib.BIO_ctrl_pending(self.outgoing))
        lib.BIO_write(peer.incoming, records, lib.BIO_read(self.outgoing, records, len(records)))

    def handshake_step(self, peer):
        result = lib.SSL_do_handshake(self.ssl)
        if lib.SSL_get_error(self.ssl, result) not in (lib.SSL_ERROR_NONE, lib.SSL_ERROR_WANT_READ):
            raise SystemExit(backend.string(lib.ERR_error_string(lib.ERR_get_error(), NULL)).decode())
        self.flush_to(peer)
        return result == 1

    def tell(self, peer, message):
        """Sends a message and returns what the peer makes of it."""
        lib.SSL_write(self.ssl, message, len(message))
        self.flush_to(peer)
        received = backend.newp(ctype("char[]"), 256)
        return backend.string(received, lib.SSL_read(peer.ssl, received, len(received))).decode()


def main():
    certificate, key = self_signed(b"example.org")

    context = lib.SSL_CTX_new(lib.SSLv23_server_method())
    lib.SSL_CTX_use_certificate(context, certificate)
    lib.SSL_CTX_use_PrivateKey(context, key)
    server = Endpoint(context, lib.SSL_set_accept_state)

    context = lib.SSL_CTX_new(lib.SSLv23_client_method())
    lib.X509_STORE_add_cert(lib.SSL_CTX_get_cert_store(context), certificate)
    lib.SSL_CTX_set_verify(context, lib.SSL_VERIFY_PEER, NULL)
    client = Endpoint(context, lib.SSL_set_connect_state)

    while not all([client.handshake_step(server), server.handshake_step(client)]):
        pass
    cipher = lib.SSL_get_current_cipher(client.ssl)
    print("protocol:", backend.string(lib.SSL_CIPHER_get_version(cipher)).decode())
    print("server received:", client.tell(server, b"ping"))
    print("client received:", server.tell(client, b"pong"))

    lib.SSL_free(client.ssl)
    lib.SSL_free(server.ssl)
    lib.X509_free(certificate)
    lib.EVP_PKEY_free(key)


if __name__ == "__main__":
    main()
