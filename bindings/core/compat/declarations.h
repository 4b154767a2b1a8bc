// Types and prototypes that OpenSSL 3.0 no longer declares, but that the type list and the optional function
// variables still name. Nothing defines them.
#pragma once

#include "bindings/core/compat/openssl.h"

namespace bindings {

// EC_KEY_METHOD took the place of the first two, with other calls. The store became a different interface.
struct ECDH_METHOD;
struct ECDSA_METHOD;
struct STORE_METHOD;

// Gone with ECDSA_METHOD.
const ECDSA_METHOD* ECDSA_OpenSSL();
const ECDSA_METHOD* ECDSA_get_default_method();
void ECDSA_set_default_method(const ECDSA_METHOD*);
int ECDSA_set_method(EC_KEY*, const ECDSA_METHOD*);

// A key no longer keeps data for each of its methods.
void* EC_KEY_get_key_method_data(EC_KEY*, void* (*)(void*), void (*)(void*), void (*)(void*));
void EC_KEY_insert_key_method_data(EC_KEY*, void*, void* (*)(void*), void (*)(void*), void (*)(void*));
int ECDH_get_ex_new_index(long, void*, CRYPTO_EX_new*, CRYPTO_EX_dup*, CRYPTO_EX_free*);
int ECDH_set_ex_data(EC_KEY*, int, void*);
void* ECDH_get_ex_data(EC_KEY*, int);
int ECDSA_get_ex_new_index(long, void*, CRYPTO_EX_new*, CRYPTO_EX_dup*, CRYPTO_EX_free*);
int ECDSA_set_ex_data(EC_KEY*, int, void*);
void* ECDSA_get_ex_data(EC_KEY*, int);

// Macros in the library. The parentheses keep them from expanding.
int(EVP_PKEY_assign_EC_KEY)(EVP_PKEY*, EC_KEY*);
long(SSL_CTX_set_tmp_ecdh)(SSL_CTX*, EC_KEY*);

}  // namespace bindings
