// The bridged functions that take more than one call.
#include "bindings/core/compat/functions.h"

#include <memory>

namespace bindings::compat {

void AES_ctr128_encrypt(const unsigned char* input, unsigned char* output, std::size_t length,
                        const AES_KEY* key, unsigned char* counter, unsigned char* key_stream,
                        unsigned* position) {
    const block128_f encrypt_block = [](const unsigned char* in, unsigned char* out, const void* schedule) {
        AES_encrypt(in, out, static_cast<const AES_KEY*>(schedule));
    };
    CRYPTO_ctr128_encrypt(input, output, length, key, counter, key_stream, position, encrypt_block);
}

void ERR_put_error(int library, int /*function*/, int reason, const char* file, int line) {
    ERR_new();
    ERR_set_debug(file, line, nullptr);
    ERR_set_error(library, reason, nullptr);
}

X509_REVOKED* X509_REVOKED_new() {
    std::unique_ptr<X509_REVOKED, decltype(&X509_REVOKED_free)> entry{::X509_REVOKED_new(),
                                                                      X509_REVOKED_free};
    const std::unique_ptr<ASN1_TIME, decltype(&ASN1_TIME_free)> now{X509_gmtime_adj(nullptr, 0),
                                                                    ASN1_TIME_free};
    return entry && now && X509_REVOKED_set_revocationDate(entry.get(), now.get()) ? entry.release()
                                                                                   : nullptr;
}

}  // namespace bindings::compat
