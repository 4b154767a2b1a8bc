// Message authentication codes and the key derivation built on them.
#include "bindings/core/compat/hmac_record.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family mac_table = {
    // HMAC
    bind<"HMAC_CTX_init", compat::HMAC_CTX_init, Void(NonNull<HmacCtx>)>(),
    bind<"HMAC_CTX_cleanup", compat::HMAC_CTX_cleanup, Void(NonNull<HmacCtx>)>(),

    // Key derivation
    bind<"PKCS5_PBKDF2_HMAC_SHA1", PKCS5_PBKDF2_HMAC_SHA1,
         Int(ConstChars, Int, ConstBytes, Int, Int, Int, Bytes)>(),
    bind<"PKCS5_PBKDF2_HMAC", PKCS5_PBKDF2_HMAC,
         Int(ConstChars, Int, ConstBytes, Int, Int, ConstMd, Int, Bytes)>(),

    // CMAC
    bind<"CMAC_CTX_new", CMAC_CTX_new, CmacCtx()>(),
    bind<"CMAC_CTX_free", CMAC_CTX_free, Void(CmacCtx)>(),
    bind<"CMAC_CTX_copy", CMAC_CTX_copy, Int(CmacCtx, ConstCmacCtx)>(),
    bind<"CMAC_Init", CMAC_Init, Int(CmacCtx, ConstVoid, Size, ConstCipher, Engine)>(),
    bind<"CMAC_Update", CMAC_Update, Int(CmacCtx, ConstVoid, Size)>(),
    bind<"CMAC_Final", CMAC_Final, Int(CmacCtx, Bytes, SizeCell)>(),
};

}  // namespace bindings::primitives
