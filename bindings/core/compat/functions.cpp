// The bridged functions that take more than one call.
#include "bindings/core/compat/functions.h"

#include "bindings/core/owner.h"

namespace bindings::compat {

// Rebuilds older calls out of ones the library still offers: counter mode over AES, raising an
// error, and creating a revoked entry that already has a date.
void AES_ctr128_encrypt(const unsigned char* input, unsigned char* output, std::size_t length,
                        const AES_KEY* key, unsigned char* counter, unsigned char* key_stream,
                        unsigned* position) {
    // The generic mode hands the key over as an untyped pointer, so this adapter restores its type
    // before each block.
    const block128_f encrypt_block = [](const unsigned char* in, unsigned char* out, const void* schedule) {
        AES_encrypt(in, out, static_cast<const AES_KEY*>(schedule));
    };
    CRYPTO_ctr128_encrypt(input, output, length, key, counter, key_stream, position, encrypt_block);
}

void ERR_put_error(int library, int /*function*/, int reason, const char* file, int line) {
    // Starts the record that the next two calls fill in, so it has to come first.
    ERR_new();
    ERR_set_debug(file, line, nullptr);
    ERR_set_error(library, reason, nullptr);
}

X509_REVOKED* X509_REVOKED_new() {
    Owner<X509_REVOKED, X509_REVOKED_free> entry{::X509_REVOKED_new()};
    // Null asks for a newly allocated time. The entry stores a copy, so this one is still freed
    // here.
    const Owner<ASN1_TIME, ASN1_TIME_free> now{X509_gmtime_adj(nullptr, 0)};
    if (!entry || !now || !X509_REVOKED_set_revocationDate(entry.get(), now.get())) return nullptr;
    return entry.release();
}

}  // namespace bindings::compat
