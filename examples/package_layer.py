"""The least that stands in for the package layer: it describes the C types and sets the modules up."""

import functools
import re
import types

import _tundrel_backend as backend
import _Vorlash_tundrel_1bf7e579x4f158fee as comparison_module
import _Vorlash_tundrel_67ae6899xc1767c5a as padding_module
import _Vorlash_tundrel_f5257afcx2bad1bae as openssl_module

# In the order that bindings/core/types.h fixes.
TYPE_LIST = [
    # 0
    "const char *", "const unsigned char *", "unsigned char *", "const AES_KEY *", "unsigned int *", "void *",
    "AES_KEY *", "ASN1_ENUMERATED *", "ASN1_GENERALIZEDTIME *", "ASN1_INTEGER *",
    # 10
    "BIGNUM *", "ASN1_ITEM_EXP *", "const ASN1_ITEM *", "ASN1_OBJECT *", "ASN1_OCTET_STRING *",
    "ASN1_STRING *", "const void *", "char *", "unsigned char **", "ASN1_TIME *",
    # 20
    "ASN1_GENERALIZEDTIME **", "const ASN1_UTCTIME *", "ASN1_VALUE **", "const unsigned char **",
    "ASN1_VALUE *", "BIO *", "int (*)(BIO *, int, int)", "void *", "BIO_METHOD *", "FILE **",
    # 30
    "int (**)(BIO *, int, int)", "char **", "BUF_MEM **", "const BIO *", "CMS_ContentInfo *", "FILE *",
    "BUF_MEM *", "BN_CTX *", "const BIGNUM *", "BIGNUM **",
    # 40
    "CMAC_CTX *", "const CMAC_CTX *", "size_t *", "const EVP_CIPHER *", "ENGINE *", "X509 *", "EVP_PKEY *",
    "const EVP_MD *", "CMS_SignerInfo *", "STACK_OF(X509) *",
    # 50
    "X509_STORE *", "int *", "unsigned long (*)(void)", "void (*)(int, int, const char *, int)",
    "EVP_PKEY_CTX *", "HMAC_CTX *", "const SSL_CTX *", "const SSL_METHOD *", "const DH *", "DH *",
    # 60
    "void (*)(int, int, void *)", "BN_GENCB *", "DSA_SIG *", "DSA *", "unsigned long *", "const DSA *",
    "const EC_POINT *", "EC_KEY *", "void *(*)(const void *, size_t, void *, size_t *)", "CRYPTO_EX_new *",
    # 70
    "CRYPTO_EX_dup *", "CRYPTO_EX_free *", "const ECDSA_METHOD *", "ECDSA_SIG *", "const ECDSA_SIG *",
    "const EC_KEY *", "const EC_METHOD *", "EC_GROUP *", "const EC_GROUP *", "point_conversion_form_t",
    # 80
    "void *(*)(void *)", "void (*)(void *)", "EC_POINT *", "EC_POINT **", "const EC_POINT **",
    "const BIGNUM **", "EC_builtin_curve *", "void (*)(void)", "const ENGINE *", "const DH_METHOD *",
    # 90
    "const DSA_METHOD *", "const ECDH_METHOD *", "const RAND_METHOD *", "const RSA_METHOD *",
    "const STORE_METHOD *", "const ENGINE_CMD_DEFN *", "UI_METHOD *", "ENGINE_CIPHERS *",
    "ENGINE_CTRL_FUNC *", "ENGINE_GEN_INT_FUNC *",
    # 100
    "ENGINE_DIGESTS *", "ENGINE_LOAD_KEY *", "void (*)(int, ...)", "const char **", "const CRYPTO_THREADID *",
    "const EVP_CIPHER_CTX *", "EVP_CIPHER_CTX *", "EVP_MD_CTX *", "const EVP_MD_CTX *", "EVP_MD *",
    # 110
    "X509_ATTRIBUTE *", "const ASN1_OBJECT *", "RSA *", "const EVP_PKEY *", "GENERAL_NAMES *",
    "GENERAL_NAME *", "NETSCAPE_SPKI *", "DH **", "int (*)(char *, int, int, void *)", "DSA **",
    # 120
    "PKCS7 **", "PKCS7 *", "EVP_PKEY **", "RSA **", "X509 **", "X509_CRL **", "X509_CRL *", "X509_REQ **",
    "X509_REQ *", "const RSA *",
    # 130
    "PKCS12 *", "STACK_OF(X509) **", "const SSL_CIPHER *", "const COMP_METHOD *", "SSL_CTX *",
    "void (*)(const SSL *, int, int)", "int (*)(int, X509_STORE_CTX *)", "SSL_METHOD *",
    "int (*)(SSL *, const unsigned char **, unsigned char *, const unsigned char *, unsigned int, void *)",
    "STACK_OF(X509_NAME) *",
    # 140
    "int (*)(SSL *, unsigned char **, unsigned char *, const unsigned char *, unsigned int, void *)",
    "int (*)(SSL *, const unsigned char **, unsigned int *, void *)", "int (*)(const SSL *, int *, void *)",
    "SSL_SESSION *", "SSL *", "const SSL *", "STACK_OF(SSL_CIPHER) *", "X509_EXTENSION *",
    "const X509V3_EXT_METHOD *", "CONF *",
    # 150
    "X509V3_CTX *", "X509_REVOKED *", "X509_NAME *", "X509_NAME_ENTRY *", "const X509_NAME *",
    "STACK_OF(X509_EXTENSION) *", "X509_STORE_CTX *", "X509_VERIFY_PARAM *", "STACK_OF(X509_CRL) *",
    "const X509_VERIFY_PARAM *",
    # 160
    "STACK_OF(ASN1_OBJECT) *", "const X509 *", "ASN1_OBJECT **", "DSA_SIG **", "ECDSA_SIG **", "EC_KEY **",
    "PKCS12 **", "const DSA_SIG *", "SSL_CIPHER *", "STACK_OF(X509_REVOKED) *",
]

PRIMITIVES = {"char", "unsigned char", "int", "unsigned int", "long", "unsigned long", "size_t"}

# The structures that a caller allocates itself. All others stay opaque.
LAYOUTS = {
    "AES_KEY": openssl_module._tundrel_layout_struct_aes_key_st,
    "EC_builtin_curve": openssl_module._tundrel_layout__EC_builtin_curve,
    "HMAC_CTX": openssl_module._tundrel_layout__HMAC_CTX,
    "X509V3_CTX": openssl_module._tundrel_layout__X509V3_CTX,
}


def ctype(declaration):
    """The descriptor of a type spelled as in TYPE_LIST. The backend compares them by identity."""
    return _descriptor(declaration.replace("const ", "").strip())


@functools.cache
def _descriptor(name):
    if "(**)" in name:
        return backend.new_pointer_type(ctype(name.replace("(**)", "(*)")))
    if function := re.fullmatch(r"(.*)\(\*\)\((.*)\)", name):
        result, parameters = function[1], function[2].split(", ")
        fixed = tuple(ctype(each) for each in parameters if each not in ("void", "..."))
        return backend.new_function_type(fixed, ctype(result), "..." in parameters)
    if name.endswith("[]"):
        return backend.new_array_type(ctype(name.removesuffix("[]") + " *"), None)
    if name.endswith("*"):
        return backend.new_pointer_type(ctype(name.removesuffix("*")))
    if name in PRIMITIVES:
        return backend.new_primitive_type(name)
    if name == "void":
        return backend.new_void_type()
    if name == "point_conversion_form_t":
        forms = tuple(f"POINT_CONVERSION_{form}" for form in ("COMPRESSED", "UNCOMPRESSED", "HYBRID"))
        return backend.new_enum_type(name, forms, (2, 4, 6), ctype("unsigned int"))
    structure = backend.new_struct_type(name)
    if name in LAYOUTS:
        size, alignment, *_ = LAYOUTS[name]()
        backend.complete_struct_or_union(structure, [], None, size, alignment)
    return structure


def load():
    """Sets the three modules up and returns an object with all their functions and constants."""
    library = types.SimpleNamespace()
    for module, declarations in (
        (openssl_module, TYPE_LIST),
        (comparison_module, ["unsigned char *"]),
        (padding_module, ["unsigned char *"]),
    ):
        module._tundrel_setup([ctype(each) for each in declarations], RuntimeError, library)
        vars(library).update((name, value) for name, value in vars(module).items() if name[0] != "_")
    return library
