// The constants that OpenSSL 3.0 no longer defines. They are still published, so that callers find them.
#pragma once

namespace bindings {

// The protocol is gone, and its method constructors with it.
inline constexpr int has_ssl2 = 0;

// Arguments of calls that are still bound keep their values.
inline constexpr int CRYPTO_LOCK_SSL = 16;
inline constexpr int CRYPTO_MEM_CHECK_OFF = 0;
inline constexpr int CRYPTO_MEM_CHECK_ON = 1;
inline constexpr int CRYPTO_MEM_CHECK_ENABLE = 2;
inline constexpr int CRYPTO_MEM_CHECK_DISABLE = 3;
inline constexpr int RSA_SSLV23_PADDING = 2;

// Kinds of BIO, classes of engine method and handshake states that no longer exist.
inline constexpr int BIO_TYPE_BER = 0;
inline constexpr int BIO_TYPE_PROXY_CLIENT = 0;
inline constexpr int BIO_TYPE_PROXY_SERVER = 0;
inline constexpr int ENGINE_METHOD_ECDH = 0;
inline constexpr int ENGINE_METHOD_ECDSA = 0;
inline constexpr int ENGINE_METHOD_STORE = 0;
inline constexpr int SSL_ST_BEFORE = 0;
inline constexpr int SSL_ST_INIT = 0;
inline constexpr int SSL_ST_OK = 0;
inline constexpr int SSL_ST_RENEGOTIATE = 0;

// Errors no longer name a function. The function codes that the library still defines are 0 as well.
inline constexpr int ASN1_F_ASN1_ENUMERATED_TO_BN = 0;
inline constexpr int ASN1_F_ASN1_GENERALIZEDTIME_SET = 0;
inline constexpr int ASN1_F_ASN1_TIME_SET = 0;
inline constexpr int ASN1_F_ASN1_UNPACK_STRING = 0;
inline constexpr int ASN1_F_ASN1_UTCTIME_SET = 0;
inline constexpr int ASN1_F_BN_TO_ASN1_ENUMERATED = 0;
inline constexpr int ASN1_F_BN_TO_ASN1_INTEGER = 0;
inline constexpr int ASN1_F_D2I_ASN1_TYPE_BYTES = 0;
inline constexpr int ASN1_F_D2I_ASN1_UTCTIME = 0;
inline constexpr int ASN1_F_D2I_NETSCAPE_RSA = 0;
inline constexpr int ASN1_F_D2I_NETSCAPE_RSA_2 = 0;
inline constexpr int ASN1_F_D2I_X509 = 0;
inline constexpr int ASN1_F_D2I_X509_CINF = 0;
inline constexpr int ASN1_F_D2I_X509_PKEY = 0;
inline constexpr int ASN1_F_I2D_ASN1_SET = 0;
inline constexpr int ASN1_F_I2D_ASN1_TIME = 0;
inline constexpr int ASN1_F_X509_CINF_NEW = 0;
inline constexpr int EVP_F_D2I_PKEY = 0;
inline constexpr int EVP_F_DSAPKEY2PKCS8 = 0;
inline constexpr int EVP_F_DSA_PKEY2PKCS8 = 0;
inline constexpr int EVP_F_ECDSA_PKEY2PKCS8 = 0;
inline constexpr int EVP_F_ECKEY_PKEY2PKCS8 = 0;
inline constexpr int EVP_F_EVP_PKEY2PKCS8_BROKEN = 0;
inline constexpr int EVP_F_EVP_PKEY_GET1_DH = 0;
inline constexpr int EVP_F_EVP_PKEY_GET1_DSA = 0;
inline constexpr int EVP_F_EVP_PKEY_GET1_ECDSA = 0;
inline constexpr int EVP_F_EVP_PKEY_GET1_EC_KEY = 0;
inline constexpr int EVP_F_EVP_PKEY_GET1_RSA = 0;
inline constexpr int EVP_F_EVP_RIJNDAEL = 0;
inline constexpr int EVP_F_PKCS8_SET_BROKEN = 0;
inline constexpr int PEM_F_PEM_F_PEM_WRITE_PKCS8PRIVATEKEY = 0;
inline constexpr int PEM_F_PEM_PK8PKEY = 0;
inline constexpr int PEM_F_PEM_SEALFINAL = 0;
inline constexpr int PEM_F_PEM_SEALINIT = 0;

// Reasons that the library no longer gives.
inline constexpr int ASN1_R_DECODING_ERROR = 0;
inline constexpr int ASN1_R_UNKOWN_FORMAT = 0;
inline constexpr int ASN1_R_UNSUPPORTED_ENCRYPTION_ALGORITHM = 0;
inline constexpr int ASN1_R_WRONG_TYPE = 0;
inline constexpr int EVP_R_ASN1_LIB = 0;
inline constexpr int EVP_R_BAD_BLOCK_LENGTH = 0;
inline constexpr int EVP_R_BN_DECODE_ERROR = 0;
inline constexpr int EVP_R_BN_PUBKEY_ERROR = 0;
inline constexpr int EVP_R_ENCODE_ERROR = 0;
inline constexpr int EVP_R_IV_TOO_LARGE = 0;
inline constexpr int EVP_R_KEYGEN_FAILURE = 0;
inline constexpr int EVP_R_NO_DSA_PARAMETERS = 0;
inline constexpr int EVP_R_NO_SIGN_FUNCTION_CONFIGURED = 0;
inline constexpr int EVP_R_NO_VERIFY_FUNCTION_CONFIGURED = 0;
inline constexpr int EVP_R_PKCS8_UNKNOWN_BROKEN_TYPE = 0;
inline constexpr int EVP_R_UNSUPORTED_NUMBER_OF_ROUNDS = 0;
inline constexpr int EVP_R_WRONG_PUBLIC_KEY_TYPE = 0;
inline constexpr int PEM_R_PUBLIC_KEY_NO_RSA = 0;

}  // namespace bindings
