// Certificate requests, revocation lists and signed public keys with a challenge.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family requests_table = {
    // Certificate requests
    bind<"X509_REQ_new", X509_REQ_new, Request()>(),
    bind<"X509_REQ_free", X509_REQ_free, Void(Request)>(),
    bind<"X509_REQ_set_version", X509_REQ_set_version, Int(Request, Long)>(),
    bind<"X509_REQ_get_version", X509_REQ_get_version, Long(NonNull<Request>)>(),
    bind<"X509_REQ_set_pubkey", X509_REQ_set_pubkey, Int(Request, Pkey)>(),
    bind<"X509_REQ_get_pubkey", X509_REQ_get_pubkey, Pkey(Request)>(),
    bind<"X509_REQ_get_subject_name", X509_REQ_get_subject_name, X509Name(NonNull<Request>)>(),
    bind<"X509_REQ_add_extensions", X509_REQ_add_extensions, Int(Request, ExtensionStack)>(),
    bind<"X509_REQ_get_extensions", X509_REQ_get_extensions, ExtensionStack(Request)>(),
    bind<"X509_REQ_sign", X509_REQ_sign, Int(Request, Pkey, ConstMd)>(),
    bind<"X509_REQ_verify", X509_REQ_verify, Int(Request, Pkey)>(),
    bind<"X509_REQ_print_ex", X509_REQ_print_ex, Int(Bio, Request, ULong, ULong)>(),

    // Certificate revocation lists and revoked entries
    bind<"X509_CRL_new", X509_CRL_new, Crl()>(),
    bind<"X509_CRL_free", X509_CRL_free, Void(Crl)>(),
    bind<"X509_CRL_set_lastUpdate", X509_CRL_set_lastUpdate, Int(Crl, Asn1Time)>(),
    bind<"X509_CRL_set_nextUpdate", X509_CRL_set_nextUpdate, Int(Crl, Asn1Time)>(),
    bind<"X509_CRL_set_issuer_name", X509_CRL_set_issuer_name, Int(Crl, X509Name)>(),
    bind<"X509_CRL_add0_revoked", X509_CRL_add0_revoked, Int(Crl, Revoked)>(),
    bind<"X509_CRL_sign", X509_CRL_sign, Int(Crl, Pkey, ConstMd)>(),
    bind<"X509_CRL_print", X509_CRL_print, Int(Bio, Crl)>(),
    bind<"X509_REVOKED_new", compat::X509_REVOKED_new, Revoked()>(),
    bind<"X509_REVOKED_free", X509_REVOKED_free, Void(Revoked)>(),
    bind<"X509_REVOKED_set_serialNumber", X509_REVOKED_set_serialNumber, Int(Revoked, Asn1Integer)>(),
    bind<"X509_REVOKED_add1_ext_i2d", X509_REVOKED_add1_ext_i2d, Int(Revoked, Int, VoidPtr, Int, ULong)>(),

    // Netscape SPKI
    bind<"NETSCAPE_SPKI_new", NETSCAPE_SPKI_new, Spki()>(),
    bind<"NETSCAPE_SPKI_free", NETSCAPE_SPKI_free, Void(Spki)>(),
    bind<"NETSCAPE_SPKI_set_pubkey", NETSCAPE_SPKI_set_pubkey, Int(Spki, Pkey)>(),
    bind<"NETSCAPE_SPKI_get_pubkey", NETSCAPE_SPKI_get_pubkey, Pkey(Spki)>(),
    bind<"NETSCAPE_SPKI_sign", NETSCAPE_SPKI_sign, Int(Spki, Pkey, ConstMd)>(),
    bind<"NETSCAPE_SPKI_verify", NETSCAPE_SPKI_verify, Int(Spki, Pkey)>(),
    bind<"NETSCAPE_SPKI_b64_encode", NETSCAPE_SPKI_b64_encode, Chars(Spki)>(),
};

}  // namespace bindings::tls
