// Functions that OpenSSL 3.0 has dropped or changed, given their old meaning through what it has instead.
#pragma once

#include "bindings/core/compat/openssl.h"

#include <cstddef>

#undef BN_zero
#undef ERR_put_error
#undef RAND_cleanup

namespace bindings::compat {

// Only the generic counter mode is left.
void AES_ctr128_encrypt(const unsigned char* input, unsigned char* output, std::size_t length,
                        const AES_KEY* key, unsigned char* counter, unsigned char* key_stream,
                        unsigned* position);

// The library's function now returns a void pointer.
inline char* BIO_ptr_ctrl(BIO* bio, int command, long number) {
    return static_cast<char*>(::BIO_ptr_ctrl(bio, command, number));
}

// The library's macro no longer has a result.
inline int BN_zero(BIGNUM* number) {
    return BN_set_word(number, 0);
}

// The library's function now asks for the place of the call as well.
inline void CRYPTO_free(void* block) {
    ::CRYPTO_free(block, OPENSSL_FILE, OPENSSL_LINE);
}

// The leak checker is gone.
inline int CRYPTO_is_mem_check_on() {
    return 0;
}

// The C library's allocator is in use from the start.
inline void CRYPTO_malloc_init() {}

// An error code no longer names a function.
inline int ERR_GET_FUNC(unsigned long) {
    return 0;
}

// The library's macro would record the name of our function as the origin of the error.
void ERR_put_error(int library, int function, int reason, const char* file, int line);

// The library's function ignores its argument and has changed its type.
inline void ERR_remove_thread_state(const CRYPTO_THREADID*) {
    ::ERR_remove_thread_state(nullptr);
}

// Renamed.
inline int EVP_MD_CTX_cleanup(EVP_MD_CTX* context) {
    return EVP_MD_CTX_reset(context);
}

// The M_ macros are gone. Every kind of time is a string.
inline ASN1_TIME* M_ASN1_TIME_dup(void* time) {
    return ASN1_STRING_dup(static_cast<const ASN1_STRING*>(time));
}

// The library's macro is empty, but a new default engine is picked up only once the method is forgotten.
inline void RAND_cleanup() {
    RAND_set_rand_method(nullptr);
}

// Revoked as of now. Callers used to store the date in the structure, which is opaque, and a list that has
// an entry without a date is signed and written without complaint, but cannot be read back.
X509_REVOKED* X509_REVOKED_new();

}  // namespace bindings::compat
