// Structures to and from DER.
#include "bindings/core/optional_functions.h"
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family der_table = {
    // Encoders into a BIO
    bind<"i2d_CMS_bio_stream", i2d_CMS_bio_stream, Int(Bio, Cms, Bio, Int)>(),
    bind<"i2d_DSAPrivateKey_bio", i2d_DSAPrivateKey_bio, Int(Bio, Dsa)>(),
    bind<"i2d_DSA_PUBKEY_bio", i2d_DSA_PUBKEY_bio, Int(Bio, Dsa)>(),
    through_variable<"i2d_ECPrivateKey_bio", i2d_ECPrivateKey_bio_variable, Int(Bio, EcKey)>(),
    through_variable<"i2d_EC_PUBKEY_bio", i2d_EC_PUBKEY_bio_variable, Int(Bio, EcKey)>(),
    bind<"i2d_PKCS12_bio", i2d_PKCS12_bio, Int(Bio, Pkcs12)>(),
    bind<"i2d_PKCS8PrivateKey_bio", i2d_PKCS8PrivateKey_bio,
         Int(Bio, Pkey, ConstCipher, Chars, Int, PasswordCallback, VoidPtr)>(),
    bind<"i2d_PKCS8PrivateKey_nid_bio", i2d_PKCS8PrivateKey_nid_bio,
         Int(Bio, Pkey, Int, Chars, Int, PasswordCallback, VoidPtr)>(),
    bind<"i2d_PUBKEY_bio", i2d_PUBKEY_bio, Int(Bio, Pkey)>(),
    bind<"i2d_PrivateKey_bio", i2d_PrivateKey_bio, Int(Bio, Pkey)>(),
    bind<"i2d_RSAPrivateKey_bio", i2d_RSAPrivateKey_bio, Int(Bio, Rsa)>(),
    bind<"i2d_RSAPublicKey_bio", i2d_RSAPublicKey_bio, Int(Bio, Rsa)>(),
    bind<"i2d_RSA_PUBKEY_bio", i2d_RSA_PUBKEY_bio, Int(Bio, Rsa)>(),
    bind<"i2d_X509_CRL_bio", i2d_X509_CRL_bio, Int(Bio, Crl)>(),
    bind<"i2d_X509_REQ_bio", i2d_X509_REQ_bio, Int(Bio, Request)>(),
    bind<"i2d_X509_bio", i2d_X509_bio, Int(Bio, Cert)>(),

    // Encoders to memory
    bind<"i2d_ASN1_OBJECT", i2d_ASN1_OBJECT, Int(Asn1Object, BytesCell)>(),
    bind<"i2d_DHparams", i2d_DHparams, Int(ConstDh, BytesCell)>(),
    bind<"i2d_DSAPrivateKey", i2d_DSAPrivateKey, Int(Dsa, BytesCell)>(),
    bind<"i2d_DSAPublicKey", i2d_DSAPublicKey, Int(Dsa, BytesCell)>(),
    bind<"i2d_DSA_PUBKEY", i2d_DSA_PUBKEY, Int(Dsa, BytesCell)>(),
    bind<"i2d_DSA_SIG", i2d_DSA_SIG, Int(ConstDsaSig, BytesCell)>(),
    through_variable<"i2d_ECDSA_SIG", i2d_ECDSA_SIG_variable, Int(ConstEcdsaSig, BytesCell)>(),
    through_variable<"i2d_EC_PUBKEY", i2d_EC_PUBKEY_variable, Int(EcKey, BytesCell)>(),
    bind<"i2d_RSAPrivateKey", i2d_RSAPrivateKey, Int(Rsa, BytesCell)>(),
    bind<"i2d_RSAPublicKey", i2d_RSAPublicKey, Int(Rsa, BytesCell)>(),
    bind<"i2d_RSA_PUBKEY", i2d_RSA_PUBKEY, Int(Rsa, BytesCell)>(),
    bind<"i2d_X509_NAME", i2d_X509_NAME, Int(X509Name, BytesCell)>(),

    // Text output of an INTEGER
    bind<"i2a_ASN1_INTEGER", i2a_ASN1_INTEGER, Int(Bio, Asn1Integer)>(),

    // Decoders from a BIO
    bind<"d2i_DSAPrivateKey_bio", d2i_DSAPrivateKey_bio, Dsa(Bio, DsaCell)>(),
    bind<"d2i_DSA_PUBKEY_bio", d2i_DSA_PUBKEY_bio, Dsa(Bio, DsaCell)>(),
    through_variable<"d2i_ECPrivateKey_bio", d2i_ECPrivateKey_bio_variable, EcKey(Bio, EcKeyCell)>(),
    through_variable<"d2i_EC_PUBKEY_bio", d2i_EC_PUBKEY_bio_variable, EcKey(Bio, EcKeyCell)>(),
    bind<"d2i_PKCS12_bio", d2i_PKCS12_bio, Pkcs12(Bio, Pkcs12Cell)>(),
    bind<"d2i_PKCS7_bio", d2i_PKCS7_bio, Pkcs7(Bio, Pkcs7Cell)>(),
    bind<"d2i_PKCS8PrivateKey_bio", d2i_PKCS8PrivateKey_bio,
         Pkey(Bio, PkeyCell, PasswordCallback, VoidPtr)>(),
    bind<"d2i_PUBKEY_bio", d2i_PUBKEY_bio, Pkey(Bio, PkeyCell)>(),
    bind<"d2i_PrivateKey_bio", d2i_PrivateKey_bio, Pkey(Bio, PkeyCell)>(),
    bind<"d2i_RSAPrivateKey_bio", d2i_RSAPrivateKey_bio, Rsa(Bio, RsaCell)>(),
    bind<"d2i_RSAPublicKey_bio", d2i_RSAPublicKey_bio, Rsa(Bio, RsaCell)>(),
    bind<"d2i_RSA_PUBKEY_bio", d2i_RSA_PUBKEY_bio, Rsa(Bio, RsaCell)>(),
    bind<"d2i_X509_CRL_bio", d2i_X509_CRL_bio, Crl(Bio, CrlCell)>(),
    bind<"d2i_X509_REQ_bio", d2i_X509_REQ_bio, Request(Bio, RequestCell)>(),
    bind<"d2i_X509_bio", d2i_X509_bio, Cert(Bio, CertCell)>(),

    // Decoders from memory
    bind<"d2i_ASN1_OBJECT", d2i_ASN1_OBJECT, Asn1Object(Asn1ObjectCell, ConstBytesCell, Long)>(),
    bind<"d2i_DHparams", d2i_DHparams, Dh(DhCell, ConstBytesCell, Long)>(),
    bind<"d2i_DSAPrivateKey", d2i_DSAPrivateKey, Dsa(DsaCell, ConstBytesCell, Long)>(),
    bind<"d2i_DSAPublicKey", d2i_DSAPublicKey, Dsa(DsaCell, ConstBytesCell, Long)>(),
    bind<"d2i_DSA_PUBKEY", d2i_DSA_PUBKEY, Dsa(DsaCell, ConstBytesCell, Long)>(),
    bind<"d2i_DSA_SIG", d2i_DSA_SIG, DsaSig(DsaSigCell, ConstBytesCell, Long)>(),
    through_variable<"d2i_ECDSA_SIG", d2i_ECDSA_SIG_variable, EcdsaSig(EcdsaSigCell, ConstBytesCell, Long)>(),
    through_variable<"d2i_EC_PUBKEY", d2i_EC_PUBKEY_variable, EcKey(EcKeyCell, ConstBytesCell, Long)>(),
    bind<"d2i_RSAPrivateKey", d2i_RSAPrivateKey, Rsa(RsaCell, ConstBytesCell, Long)>(),
    bind<"d2i_RSAPublicKey", d2i_RSAPublicKey, Rsa(RsaCell, ConstBytesCell, Long)>(),
    bind<"d2i_RSA_PUBKEY", d2i_RSA_PUBKEY, Rsa(RsaCell, ConstBytesCell, Long)>(),
};

}  // namespace bindings::tls
