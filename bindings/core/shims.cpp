// Functions whose signatures stay the same whichever library version is behind them.
#include "bindings/core/shims.h"

#include "bindings/core/compat/hmac_record.h"
#include "bindings/core/export.h"
#include "bindings/core/random_engine.h"
#include "bindings/core/types.h"

#include <cstddef>

namespace bindings {

using compat::HmacRecord;

// Forwards a fixed set of exported C functions to the library and lists them in a table that binds
// them to Python names. The HMAC functions work on a record that holds a pointer to the library's
// context. Initialising a record, or copying into it, makes sure that this context exists;
// updating and finishing only use one that is there already. Initialisation therefore has to come
// first, and failures are reported through the return value alone, since wrappers call these
// functions without the interpreter lock.
VORLASH_EXPORT const long Vorlash_HAS_GCM = 1;
VORLASH_EXPORT const long Vorlash_HAS_PBKDF2_HMAC = 1;
VORLASH_EXPORT const long Vorlash_HAS_PKEY_CTX = 1;

VORLASH_EXPORT int Vorlash_EVP_PKEY_encrypt(EVP_PKEY_CTX* ctx, unsigned char* out, std::size_t* outlen,
                                            const unsigned char* in, std::size_t inlen) {
    return EVP_PKEY_encrypt(ctx, out, outlen, in, inlen);
}

VORLASH_EXPORT int Vorlash_EVP_PKEY_decrypt(EVP_PKEY_CTX* ctx, unsigned char* out, std::size_t* outlen,
                                            const unsigned char* in, std::size_t inlen) {
    return EVP_PKEY_decrypt(ctx, out, outlen, in, inlen);
}

// Asks the record for its context before the library sees the key. If there is none to be had, the
// result is 0, the same value that the library gives for failure, so callers need only one test.
VORLASH_EXPORT int Vorlash_HMAC_Init_ex(HmacRecord* ctx, const void* key, int key_len, const EVP_MD* md,
                                        ENGINE* impl) {
    return ctx->ensure_context() ? HMAC_Init_ex(ctx->context, key, key_len, md, impl) : 0;
}

// Creates no context of its own: a record that was never initialised gives 0 and the data is not
// read.
VORLASH_EXPORT int Vorlash_HMAC_Update(HmacRecord* ctx, const unsigned char* data, std::size_t len) {
    return ctx->context ? HMAC_Update(ctx->context, data, len) : 0;
}

VORLASH_EXPORT int Vorlash_HMAC_Final(HmacRecord* ctx, unsigned char* md, unsigned* len) {
    return ctx->context ? HMAC_Final(ctx->context, md, len) : 0;
}

// The source is tested first, so copying from a record without a context gives 0 and leaves the
// destination as it was. Otherwise the destination gets a context of its own, and the two can then
// be updated independently.
VORLASH_EXPORT int Vorlash_HMAC_CTX_copy(HmacRecord* dst, HmacRecord* src) {
    return src->context && dst->ensure_context() ? HMAC_CTX_copy(dst->context, src->context) : 0;
}

VORLASH_EXPORT const SSL_METHOD* Vorlash_SSL_CTX_get_method(const SSL_CTX* ctx) {
    return SSL_CTX_get_ssl_method(ctx);
}

// The HMAC entries mark their records NonNull because the functions above read ctx->context
// without testing ctx. The extern declaration in shims.h gives this table external linkage; a
// constexpr object without it would be visible in this file only.
constexpr Family shims = {
    bind<"Vorlash_add_osrandom_engine", Vorlash_add_osrandom_engine, Int()>(),
    bind<"Vorlash_EVP_PKEY_encrypt", Vorlash_EVP_PKEY_encrypt,
         Int(PkeyCtx, Bytes, SizeCell, ConstBytes, Size)>(),
    bind<"Vorlash_EVP_PKEY_decrypt", Vorlash_EVP_PKEY_decrypt,
         Int(PkeyCtx, Bytes, SizeCell, ConstBytes, Size)>(),
    bind<"Vorlash_HMAC_Init_ex", Vorlash_HMAC_Init_ex,
         Int(NonNull<HmacCtx>, ConstVoid, Int, ConstMd, Engine)>(),
    bind<"Vorlash_HMAC_Update", Vorlash_HMAC_Update, Int(NonNull<HmacCtx>, ConstBytes, Size)>(),
    bind<"Vorlash_HMAC_Final", Vorlash_HMAC_Final, Int(NonNull<HmacCtx>, Bytes, UIntCell)>(),
    bind<"Vorlash_HMAC_CTX_copy", Vorlash_HMAC_CTX_copy, Int(NonNull<HmacCtx>, NonNull<HmacCtx>)>(),
    bind<"Vorlash_SSL_CTX_get_method", Vorlash_SSL_CTX_get_method, ConstSslMethod(NonNull<ConstSslCtx>)>(),
};

}  // namespace bindings
