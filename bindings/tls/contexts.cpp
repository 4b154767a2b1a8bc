// Protocol methods and TLS contexts.
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family contexts_table = {
    // Protocol methods
    unavailable<"SSLv2_method", ConstSslMethod()>(),
    unavailable<"SSLv2_client_method", ConstSslMethod()>(),
    unavailable<"SSLv2_server_method", ConstSslMethod()>(),
    unavailable<"SSLv3_method", ConstSslMethod()>(),
    unavailable<"SSLv3_client_method", ConstSslMethod()>(),
    unavailable<"SSLv3_server_method", ConstSslMethod()>(),
    bind<"SSLv23_method", SSLv23_method, ConstSslMethod()>(),
    bind<"SSLv23_client_method", SSLv23_client_method, ConstSslMethod()>(),
    bind<"SSLv23_server_method", SSLv23_server_method, ConstSslMethod()>(),
    bind<"TLSv1_method", TLSv1_method, ConstSslMethod()>(),
    bind<"TLSv1_client_method", TLSv1_client_method, ConstSslMethod()>(),
    bind<"TLSv1_server_method", TLSv1_server_method, ConstSslMethod()>(),
    bind<"TLSv1_1_method", TLSv1_1_method, ConstSslMethod()>(),
    bind<"TLSv1_1_client_method", TLSv1_1_client_method, ConstSslMethod()>(),
    bind<"TLSv1_1_server_method", TLSv1_1_server_method, ConstSslMethod()>(),
    bind<"TLSv1_2_method", TLSv1_2_method, ConstSslMethod()>(),
    bind<"TLSv1_2_client_method", TLSv1_2_client_method, ConstSslMethod()>(),
    bind<"TLSv1_2_server_method", TLSv1_2_server_method, ConstSslMethod()>(),
    bind<"DTLSv1_method", DTLSv1_method, ConstSslMethod()>(),
    bind<"DTLSv1_client_method", DTLSv1_client_method, ConstSslMethod()>(),
    bind<"DTLSv1_server_method", DTLSv1_server_method, ConstSslMethod()>(),

    // Creation and release of a context
    bind<"SSL_CTX_new", SSL_CTX_new, SslCtx(SslMethod)>(),
    bind<"SSL_CTX_free", SSL_CTX_free, Void(SslCtx)>(),

    // Own certificate, key and key-exchange parameters
    bind<"SSL_CTX_use_certificate", SSL_CTX_use_certificate, Int(SslCtx, Cert)>(),
    bind<"SSL_CTX_use_certificate_file", SSL_CTX_use_certificate_file, Int(SslCtx, ConstChars, Int)>(),
    bind<"SSL_CTX_use_certificate_chain_file", SSL_CTX_use_certificate_chain_file, Int(SslCtx, ConstChars)>(),
    bind<"SSL_CTX_add_extra_chain_cert",
         +[](SSL_CTX* ctx, X509* cert) { return SSL_CTX_add_extra_chain_cert(ctx, cert); },
         ULong(SslCtx, Cert)>(),
    bind<"SSL_CTX_use_PrivateKey", SSL_CTX_use_PrivateKey, Int(SslCtx, Pkey)>(),
    bind<"SSL_CTX_use_PrivateKey_file", SSL_CTX_use_PrivateKey_file, Int(SslCtx, ConstChars, Int)>(),
    bind<"SSL_CTX_set_tmp_dh", +[](SSL_CTX* ctx, DH* dh) { return SSL_CTX_set_tmp_dh(ctx, dh); },
         ULong(SslCtx, Dh)>(),
    bind<"SSL_CTX_set_tmp_ecdh", +[](SSL_CTX* ctx, EC_KEY* key) { return SSL_CTX_set_tmp_ecdh(ctx, key); },
         ULong(SslCtx, EcKey)>(),

    // Trust and peer verification
    bind<"SSL_CTX_load_verify_locations", SSL_CTX_load_verify_locations,
         Int(SslCtx, ConstChars, ConstChars)>(),
    bind<"SSL_CTX_set_default_verify_paths", SSL_CTX_set_default_verify_paths, Int(SslCtx)>(),
    bind<"SSL_CTX_set_cert_store", SSL_CTX_set_cert_store, Void(SslCtx, Store)>(),
    bind<"SSL_CTX_get_cert_store", SSL_CTX_get_cert_store, Store(ConstSslCtx)>(),
    bind<"SSL_CTX_add_client_CA", SSL_CTX_add_client_CA, Int(SslCtx, Cert)>(),
    bind<"SSL_CTX_set_client_CA_list", SSL_CTX_set_client_CA_list, Void(SslCtx, X509NameStack)>(),
    bind<"SSL_CTX_set_verify", SSL_CTX_set_verify, Void(SslCtx, Int, VerifyCallback)>(),
    bind<"SSL_CTX_set_verify_depth", SSL_CTX_set_verify_depth, Void(SslCtx, Int)>(),
    bind<"SSL_CTX_get_verify_mode", SSL_CTX_get_verify_mode, Int(ConstSslCtx)>(),
    bind<"SSL_CTX_get_verify_depth", SSL_CTX_get_verify_depth, Int(ConstSslCtx)>(),
    bind<"SSL_CTX_get_verify_callback", SSL_CTX_get_verify_callback, VerifyCallback(ConstSslCtx)>(),

    // Options, modes, session cache, time-out and ciphers
    bind<"SSL_CTX_set_options", SSL_CTX_set_options, SslOptions(SslCtx, SslOptions)>(),
    bind<"SSL_CTX_get_options", SSL_CTX_get_options, SslOptions(SslCtx)>(),
    bind<"SSL_CTX_set_mode", +[](SSL_CTX* ctx, unsigned long mode) { return SSL_CTX_set_mode(ctx, mode); },
         ULong(SslCtx, ULong)>(),
    bind<"SSL_CTX_get_mode", +[](SSL_CTX* ctx) { return SSL_CTX_get_mode(ctx); }, ULong(SslCtx)>(),
    bind<"SSL_CTX_set_session_cache_mode",
         +[](SSL_CTX* ctx, unsigned long mode) { return SSL_CTX_set_session_cache_mode(ctx, mode); },
         ULong(SslCtx, ULong)>(),
    bind<"SSL_CTX_get_session_cache_mode", +[](SSL_CTX* ctx) { return SSL_CTX_get_session_cache_mode(ctx); },
         ULong(SslCtx)>(),
    bind<"SSL_CTX_set_timeout", SSL_CTX_set_timeout, Long(SslCtx, Long)>(),
    bind<"SSL_CTX_get_timeout", SSL_CTX_get_timeout, Long(ConstSslCtx)>(),
    bind<"SSL_CTX_set_cipher_list", SSL_CTX_set_cipher_list, Int(SslCtx, ConstChars)>(),

    // Callbacks that the context keeps
    bind<"SSL_CTX_set_info_callback", SSL_CTX_set_info_callback, Void(SslCtx, SslInfoCallback)>(),
    bind<"SSL_CTX_get_info_callback", SSL_CTX_get_info_callback, SslInfoCallback(SslCtx)>(),
    bind<"SSL_CTX_set_default_passwd_cb", SSL_CTX_set_default_passwd_cb, Void(SslCtx, PasswordCallback)>(),
    bind<"SSL_CTX_set_default_passwd_cb_userdata", SSL_CTX_set_default_passwd_cb_userdata,
         Void(SslCtx, VoidPtr)>(),
    bind<"SSL_CTX_set_next_protos_advertised_cb", SSL_CTX_set_next_protos_advertised_cb,
         Void(SslCtx, NextProtosCallback, VoidPtr)>(),
    bind<"SSL_CTX_set_next_proto_select_cb", SSL_CTX_set_next_proto_select_cb,
         Void(SslCtx, NextProtoSelectCallback, VoidPtr)>(),
    bind<"SSL_CTX_set_tlsext_servername_callback",
         +[](SSL_CTX* ctx, ServerNameCallback::C callback) {
             return SSL_CTX_set_tlsext_servername_callback(ctx, callback);
         },
         Void(SslCtx, ServerNameCallback)>(),
};

}  // namespace bindings::tls
