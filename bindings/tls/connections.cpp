// TLS connections and sessions.
#include "bindings/core/optional_functions.h"
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family connections_table = {
    // Library set-up
    bind<"SSL_library_init", +[] { return SSL_library_init(); }, Int()>(),
    bind<"SSL_load_error_strings", +[] { return SSL_load_error_strings(); }, Void()>(),
    bind<"SSL_get_ex_data_X509_STORE_CTX_idx", SSL_get_ex_data_X509_STORE_CTX_idx, Int()>(),

    // Connection creation, transport and server name
    bind<"SSL_new", SSL_new, Ssl(SslCtx)>(),
    bind<"SSL_free", SSL_free, Void(Ssl)>(),
    bind<"SSL_set_SSL_CTX", SSL_set_SSL_CTX, SslCtx(Ssl, SslCtx)>(),
    bind<"SSL_set_fd", SSL_set_fd, Int(Ssl, Int)>(),
    bind<"SSL_set_bio", SSL_set_bio, Void(Ssl, Bio, Bio)>(),
    bind<"SSL_set_connect_state", SSL_set_connect_state, Void(Ssl)>(),
    bind<"SSL_set_accept_state", SSL_set_accept_state, Void(Ssl)>(),
    bind<"SSL_set_tlsext_host_name",
         +[](SSL* ssl, char* name) { return SSL_set_tlsext_host_name(ssl, name); }, Void(Ssl, Chars)>(),
    bind<"SSL_get_servername", SSL_get_servername, ConstChars(ConstSsl, Int)>(),

    // Handshake, data, shutdown and connection state
    bind<"SSL_do_handshake", SSL_do_handshake, Int(Ssl)>(),
    bind<"SSL_read", SSL_read, Int(Ssl, VoidPtr, Int)>(),
    bind<"SSL_write", SSL_write, Int(Ssl, ConstVoid, Int)>(),
    bind<"SSL_pending", SSL_pending, Int(ConstSsl)>(),
    bind<"SSL_get_error", SSL_get_error, Int(ConstSsl, Int)>(),
    bind<"SSL_want_read", +[](const SSL* ssl) { return SSL_want_read(ssl); }, Int(ConstSsl)>(),
    bind<"SSL_want_write", +[](const SSL* ssl) { return SSL_want_write(ssl); }, Int(ConstSsl)>(),
    bind<"SSL_shutdown", SSL_shutdown, Int(Ssl)>(),
    bind<"SSL_set_shutdown", SSL_set_shutdown, Void(Ssl, Int)>(),
    bind<"SSL_get_shutdown", SSL_get_shutdown, Int(ConstSsl)>(),
    bind<"SSL_state_string_long", SSL_state_string_long, ConstChars(ConstSsl)>(),
    bind<"SSL_total_renegotiations", +[](SSL* ssl) { return SSL_total_renegotiations(ssl); }, Long(Ssl)>(),
    bind<"SSL_get_secure_renegotiation_support",
         +[](SSL* ssl) { return SSL_get_secure_renegotiation_support(ssl); }, Long(Ssl)>(),
    bind<"SSL_get_finished", SSL_get_finished, Size(ConstSsl, VoidPtr, Size)>(),
    bind<"SSL_get_peer_finished", SSL_get_peer_finished, Size(ConstSsl, VoidPtr, Size)>(),

    // Options and modes of a connection
    bind<"SSL_set_options", SSL_set_options, SslOptions(Ssl, SslOptions)>(),
    bind<"SSL_get_options", SSL_get_options, SslOptions(Ssl)>(),
    bind<"SSL_set_mode", +[](SSL* ssl, unsigned long mode) { return SSL_set_mode(ssl, mode); },
         ULong(Ssl, ULong)>(),
    bind<"SSL_get_mode", +[](SSL* ssl) { return SSL_get_mode(ssl); }, ULong(Ssl)>(),

    // Verification, callbacks and the peer
    bind<"SSL_set_verify_depth", SSL_set_verify_depth, Void(Ssl, Int)>(),
    bind<"SSL_get_verify_mode", SSL_get_verify_mode, Int(ConstSsl)>(),
    bind<"SSL_get_verify_depth", SSL_get_verify_depth, Int(ConstSsl)>(),
    bind<"SSL_get_verify_callback", SSL_get_verify_callback, VerifyCallback(ConstSsl)>(),
    bind<"SSL_set_info_callback", SSL_set_info_callback, Void(Ssl, SslInfoCallback)>(),
    bind<"SSL_get_info_callback", SSL_get_info_callback, SslInfoCallback(ConstSsl)>(),
    bind<"SSL_get_peer_certificate", SSL_get_peer_certificate, Cert(ConstSsl)>(),
    bind<"SSL_get_peer_cert_chain", SSL_get_peer_cert_chain, CertStack(ConstSsl)>(),
    bind<"SSL_get_client_CA_list", SSL_get_client_CA_list, X509NameStack(ConstSsl)>(),

    // Ciphers and compression
    bind<"SSL_get_current_cipher", SSL_get_current_cipher, ConstSslCipher(ConstSsl)>(),
    bind<"SSL_get_ciphers", SSL_get_ciphers, SslCipherStack(ConstSsl)>(),
    bind<"SSL_get_cipher_list", SSL_get_cipher_list, ConstChars(ConstSsl, Int)>(),
    bind<"SSL_CIPHER_get_name", SSL_CIPHER_get_name, ConstChars(ConstSslCipher)>(),
    bind<"SSL_CIPHER_get_version", SSL_CIPHER_get_version, Chars(ConstSslCipher)>(),
    bind<"SSL_CIPHER_get_bits", SSL_CIPHER_get_bits, Int(ConstSslCipher, IntCell)>(),
    bind<"SSL_get_current_compression", SSL_get_current_compression, ConstCompMethod(Ssl)>(),
    bind<"SSL_get_current_expansion", SSL_get_current_expansion, ConstCompMethod(Ssl)>(),
    bind<"SSL_COMP_get_name", SSL_COMP_get_name, ConstChars(ConstCompMethod)>(),

    // Sessions
    bind<"SSL_get1_session", SSL_get1_session, SslSession(Ssl)>(),
    bind<"SSL_set_session", SSL_set_session, Int(Ssl, SslSession)>(),
    bind<"SSL_session_reused", SSL_session_reused, Int(Ssl)>(),
    bind<"SSL_SESSION_free", SSL_SESSION_free, Void(SslSession)>(),

    // Application protocol negotiation
    bind<"SSL_select_next_proto", SSL_select_next_proto,
         Int(BytesCell, Bytes, ConstBytes, UInt, ConstBytes, UInt)>(),
    bind<"SSL_get0_next_proto_negotiated", SSL_get0_next_proto_negotiated,
         Void(ConstSsl, ConstBytesCell, UIntCell)>(),
    through_variable<"SSL_CTX_set_alpn_protos", SSL_CTX_set_alpn_protos_variable,
                     Int(SslCtx, ConstBytes, UInt)>(),
    through_variable<"SSL_CTX_set_alpn_select_cb", SSL_CTX_set_alpn_select_cb_variable,
                     Void(SslCtx, AlpnSelectCallback, VoidPtr)>(),
    through_variable<"SSL_set_alpn_protos", SSL_set_alpn_protos_variable, Int(Ssl, ConstBytes, UInt)>(),
    through_variable<"SSL_get0_alpn_selected", SSL_get0_alpn_selected_variable,
                     Void(ConstSsl, ConstBytesCell, UIntCell)>(),
};

}  // namespace bindings::tls
