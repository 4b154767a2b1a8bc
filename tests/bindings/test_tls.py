"""Our connections against those of Python's ssl module, joined through memory."""

import concurrent.futures
import contextlib
import os
import ssl
import threading

import _tundrel_backend as backend
import pytest

from tests.bindings.support import (
    NULL, callback, data, drain, errors, filled, lib, new, private_pem, room, source, written,
)

VERIFY_CALLBACK = "int (*)(int, X509_STORE_CTX *)"
ALPN_CALLBACK = "int (*)(SSL *, unsigned char **, unsigned char *, unsigned char *, unsigned int, void *)"


class Link:
    """One connection of ours, and one of the ssl module's in the opposite role."""

    def __init__(self, our_context, their_context, **their_options):
        self.ours = lib.SSL_new(our_context)
        self._our_in, self._our_out = source(b""), source(b"")
        lib.SSL_set_bio(self.ours, self._our_in, self._our_out)
        we_serve = their_context.protocol == ssl.PROTOCOL_TLS_CLIENT
        (lib.SSL_set_accept_state if we_serve else lib.SSL_set_connect_state)(self.ours)

        self._their_in, self._their_out = ssl.MemoryBIO(), ssl.MemoryBIO()
        role = dict(server_hostname="example.org") if we_serve else dict(server_side=True)
        self.theirs = their_context.wrap_bio(self._their_in, self._their_out, **role, **their_options)

    def deliver(self):
        self._their_in.write(drain(self._our_out))
        records = self._their_out.read()
        lib.BIO_write(self._our_in, records, len(records))

    def handshake(self):
        """How our side ends, as SSL_get_error tells it. The peer's failure is raised."""
        for _ in range(5):
            status = lib.SSL_get_error(self.ours, lib.SSL_do_handshake(self.ours))
            if status == lib.SSL_ERROR_SSL:
                break
            assert lib.SSL_want_read(self.ours) == (status == lib.SSL_ERROR_WANT_READ)
            self.deliver()
            with contextlib.suppress(ssl.SSLWantReadError):
                self.theirs.do_handshake()
            self.deliver()
        return status

    def converse(self):
        """Shakes hands and sends data both ways."""
        assert self.handshake() == lib.SSL_ERROR_NONE, errors()
        question, answer, buffer = os.urandom(3000), os.urandom(3000), room(4000)
        assert lib.SSL_write(self.ours, question, len(question)) == self.theirs.write(answer) == 3000
        self.deliver()
        assert self.theirs.read(4000) == question
        assert data(buffer, lib.SSL_read(self.ours, buffer, len(buffer))) == answer

    def shut_down(self):
        assert lib.SSL_shutdown(self.ours) == 0
        self.deliver()
        self.theirs.unwrap()
        self.deliver()
        assert lib.SSL_shutdown(self.ours) == 1
        assert lib.SSL_get_shutdown(self.ours) == lib.SSL_SENT_SHUTDOWN | lib.SSL_RECEIVED_SHUTDOWN
        lib.SSL_free(self.ours)


@pytest.fixture
def our_client(authority):
    context = lib.SSL_CTX_new(lib.SSLv23_client_method())
    lib.SSL_CTX_set_cert_store(context, authority.store())
    lib.SSL_CTX_set_verify(context, lib.SSL_VERIFY_PEER, NULL)
    return context


@pytest.fixture
def our_server(certificate, key):
    context = lib.SSL_CTX_new(lib.SSLv23_server_method())
    assert lib.SSL_CTX_use_certificate(context, certificate) == lib.SSL_CTX_use_PrivateKey(context, key) == 1
    return context


@pytest.fixture
def their_client(authority):
    return ssl.create_default_context(cadata=written(lib.PEM_write_bio_X509, authority.certificate).decode())


@pytest.fixture
def their_server(certificate, key, tmp_path):
    (tmp_path / "server").write_bytes(written(lib.PEM_write_bio_X509, certificate) + private_pem(key))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(tmp_path / "server")
    return context


def test_as_client(our_client, their_server):
    names, session = [], NULL
    their_server.sni_callback = lambda _, name, __: names.append(name)
    for reused in (0, 1):
        link = Link(our_client, their_server)
        assert lib.SSL_set_tlsext_host_name(link.ours, b"example.org") is None
        assert lib.SSL_set_session(link.ours, session) == 1
        link.converse()
        assert lib.SSL_session_reused(link.ours) == link.theirs.session_reused == reused
        name = lib.SSL_CIPHER_get_name(lib.SSL_get_current_cipher(link.ours))
        assert backend.string(name).decode() == link.theirs.cipher()[0]
        session = lib.SSL_get1_session(link.ours)
        link.shut_down()
    assert names == ["example.org"] * 2


def test_as_server(our_server, their_client):
    def note_name(connection, alert, argument):
        names.add(backend.string(lib.SSL_get_servername(connection, lib.TLSEXT_NAMETYPE_host_name)))
        return 0

    names, session, name_callback = set(), None, callback("int (*)(SSL *, int *, void *)", note_name)
    lib.SSL_CTX_set_tlsext_servername_callback(our_server, name_callback)
    for reused in (0, 1):
        link = Link(our_server, their_client, session=session)
        link.converse()
        assert lib.SSL_session_reused(link.ours) == link.theirs.session_reused == reused
        session = link.theirs.session
        link.shut_down()
    assert names == {b"example.org"}


def test_a_verification_callback_that_refuses_ends_the_handshake(our_client, their_server):
    def refuse_leaf(passed, context):
        seen.append((passed, lib.X509_STORE_CTX_get_error_depth(context)))
        return lib.X509_STORE_CTX_get_error_depth(context) > 0

    seen, verify = [], callback(VERIFY_CALLBACK, refuse_leaf)
    lib.SSL_CTX_set_verify(our_client, lib.SSL_VERIFY_PEER, verify)
    assert lib.SSL_CTX_get_verify_callback(our_client) == verify
    assert Link(our_client, their_server).handshake() == lib.SSL_ERROR_SSL
    assert seen == [(1, 1), (1, 0)]
    assert backend.string(lib.ERR_reason_error_string(lib.ERR_get_error())) == b"certificate verify failed"


def test_an_option_rules_out_the_peers_only_version(our_server, their_client):
    their_client.minimum_version = their_client.maximum_version = ssl.TLSVersion.TLSv1_2
    lib.SSL_CTX_set_options(our_server, lib.SSL_OP_NO_TLSv1 | lib.SSL_OP_NO_TLSv1_1)
    Link(our_server, their_client).converse()

    wanted = lib.SSL_OP_NO_TLSv1_2 | 1 << 40
    assert lib.SSL_CTX_set_options(our_server, wanted) & wanted == wanted
    assert Link(our_server, their_client).handshake() == lib.SSL_ERROR_SSL
    assert backend.string(lib.ERR_reason_error_string(lib.ERR_get_error())) == b"unsupported protocol"


def test_alpn_through_filled_variables(our_client, our_server, their_client, their_server):
    def select(connection, chosen, chosen_length, offered, offered_length, argument):
        lib.SSL_select_next_proto(chosen, chosen_length, offer, len(offer), offered, offered_length)
        return 0

    offer, select_callback = b"\x03ftp\x02h2", callback(ALPN_CALLBACK, select)
    with filled("SSL_CTX_set_alpn_protos SSL_CTX_set_alpn_select_cb SSL_get0_alpn_selected"):
        assert lib.SSL_CTX_set_alpn_protos(our_client, offer, len(offer)) == 0
        lib.SSL_CTX_set_alpn_select_cb(our_server, select_callback, NULL)
        for ours, theirs in ((our_client, their_server), (our_server, their_client)):
            theirs.set_alpn_protocols(["imap", "h2"])
            link, chosen, length = Link(ours, theirs), new("unsigned char **"), new("unsigned int *")
            link.converse()
            lib.SSL_get0_alpn_selected(link.ours, chosen, length)
            assert (data(chosen[0], length[0]), link.theirs.selected_alpn_protocol()) == (b"h2", "h2")


def test_threads_share_a_context(our_client, their_server):
    threads = 6
    together = threading.Barrier(threads, timeout=120)

    # Every thread is inside its handshake at the same moment.
    def meet(passed, context):
        together.wait()
        return passed

    def connect(_):
        for _ in range(5):
            link = Link(our_client, their_server)
            link.converse()
            link.shut_down()

    verify = callback(VERIFY_CALLBACK, meet)
    lib.SSL_CTX_set_verify(our_client, lib.SSL_VERIFY_PEER, verify)
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        list(pool.map(connect, range(threads)))
