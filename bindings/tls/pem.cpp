// Structures to and from PEM.
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family pem_table = {
    // Writers
    bind<"PEM_write_bio_CMS_stream", PEM_write_bio_CMS_stream, Int(Bio, Cms, Bio, Int)>(),
    bind<"PEM_write_bio_DSAPrivateKey", PEM_write_bio_DSAPrivateKey,
         Int(Bio, Dsa, ConstCipher, Bytes, Int, PasswordCallback, VoidPtr)>(),
    bind<"PEM_write_bio_DSA_PUBKEY", PEM_write_bio_DSA_PUBKEY, Int(Bio, Dsa)>(),
    bind<"PEM_write_bio_PKCS8PrivateKey", PEM_write_bio_PKCS8PrivateKey,
         Int(Bio, Pkey, ConstCipher, Chars, Int, PasswordCallback, VoidPtr)>(),
    bind<"PEM_write_bio_PKCS8PrivateKey_nid", PEM_write_bio_PKCS8PrivateKey_nid,
         Int(Bio, Pkey, Int, Chars, Int, PasswordCallback, VoidPtr)>(),
    bind<"PEM_write_bio_PUBKEY", PEM_write_bio_PUBKEY, Int(Bio, Pkey)>(),
    bind<"PEM_write_bio_PrivateKey", PEM_write_bio_PrivateKey,
         Int(Bio, Pkey, ConstCipher, Bytes, Int, PasswordCallback, VoidPtr)>(),
    bind<"PEM_write_bio_RSAPrivateKey", PEM_write_bio_RSAPrivateKey,
         Int(Bio, Rsa, ConstCipher, Bytes, Int, PasswordCallback, VoidPtr)>(),
    bind<"PEM_write_bio_RSAPublicKey", PEM_write_bio_RSAPublicKey, Int(Bio, ConstRsa)>(),
    bind<"PEM_write_bio_X509", PEM_write_bio_X509, Int(Bio, Cert)>(),
    bind<"PEM_write_bio_X509_CRL", PEM_write_bio_X509_CRL, Int(Bio, Crl)>(),
    bind<"PEM_write_bio_X509_REQ", PEM_write_bio_X509_REQ, Int(Bio, Request)>(),

    // Readers
    bind<"PEM_read_bio_DHparams", PEM_read_bio_DHparams, Dh(Bio, DhCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_DSAPrivateKey", PEM_read_bio_DSAPrivateKey,
         Dsa(Bio, DsaCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_DSA_PUBKEY", PEM_read_bio_DSA_PUBKEY, Dsa(Bio, DsaCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_PKCS7", PEM_read_bio_PKCS7, Pkcs7(Bio, Pkcs7Cell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_PUBKEY", PEM_read_bio_PUBKEY, Pkey(Bio, PkeyCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_PrivateKey", PEM_read_bio_PrivateKey,
         Pkey(Bio, PkeyCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_RSAPrivateKey", PEM_read_bio_RSAPrivateKey,
         Rsa(Bio, RsaCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_RSAPublicKey", PEM_read_bio_RSAPublicKey,
         Rsa(Bio, RsaCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_X509", PEM_read_bio_X509, Cert(Bio, CertCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_X509_CRL", PEM_read_bio_X509_CRL, Crl(Bio, CrlCell, PasswordCallback, VoidPtr)>(),
    bind<"PEM_read_bio_X509_REQ", PEM_read_bio_X509_REQ,
         Request(Bio, RequestCell, PasswordCallback, VoidPtr)>(),
};

}  // namespace bindings::tls
