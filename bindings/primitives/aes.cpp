// AES key schedules, key wrap and counter mode.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

// Binds the library's AES functions to Python names, each with a signature that decides how
// arguments and result are converted. A key schedule has to be filled before it is used: for
// encryption before wrapping or counter mode, for decryption before unwrapping. The two functions
// that fill it return 0 on success. In counter mode the last three arguments are the counter
// block, the current keystream block and the position in it; the library updates them, so passing
// them on unchanged continues the stream.
constexpr Family aes_table = {
    bind<"AES_set_encrypt_key", AES_set_encrypt_key, Int(ConstBytes, Int, AesKey)>(),
    bind<"AES_set_decrypt_key", AES_set_decrypt_key, Int(ConstBytes, Int, AesKey)>(),
    bind<"AES_wrap_key", AES_wrap_key, Int(AesKey, ConstBytes, Bytes, ConstBytes, UInt)>(),
    bind<"AES_unwrap_key", AES_unwrap_key, Int(AesKey, ConstBytes, Bytes, ConstBytes, UInt)>(),
    bind<"AES_ctr128_encrypt", compat::AES_ctr128_encrypt,
         Void(ConstBytes, Bytes, Size, ConstAesKey, Bytes, Bytes, UIntCell)>(),
};

}  // namespace bindings::primitives
