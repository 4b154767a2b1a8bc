// RSA keys, raw operations and padding.
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family rsa_table = {
    // Keys
    bind<"RSA_new", RSA_new, Rsa()>(),
    bind<"RSA_free", RSA_free, Void(Rsa)>(),
    bind<"RSAPublicKey_dup", RSAPublicKey_dup, Rsa(Rsa)>(),
    bind<"RSA_generate_key_ex", RSA_generate_key_ex, Int(Rsa, Int, Bignum, BnGencb)>(),
    bind<"RSA_check_key", RSA_check_key, Int(ConstRsa)>(),
    bind<"RSA_size", RSA_size, Int(ConstRsa)>(),
    bind<"RSA_print", RSA_print, Int(Bio, ConstRsa, Int)>(),

    // Raw operations
    bind<"RSA_public_encrypt", RSA_public_encrypt, Int(Int, ConstBytes, Bytes, Rsa, Int)>(),
    bind<"RSA_public_decrypt", RSA_public_decrypt, Int(Int, ConstBytes, Bytes, Rsa, Int)>(),
    bind<"RSA_private_encrypt", RSA_private_encrypt, Int(Int, ConstBytes, Bytes, Rsa, Int)>(),
    bind<"RSA_private_decrypt", RSA_private_decrypt, Int(Int, ConstBytes, Bytes, Rsa, Int)>(),

    // Padding primitives
    bind<"RSA_padding_add_PKCS1_OAEP", RSA_padding_add_PKCS1_OAEP,
         Int(Bytes, Int, ConstBytes, Int, ConstBytes, Int)>(),
    bind<"RSA_padding_check_PKCS1_OAEP", RSA_padding_check_PKCS1_OAEP,
         Int(Bytes, Int, ConstBytes, Int, Int, ConstBytes, Int)>(),
    bind<"RSA_padding_add_PKCS1_PSS", RSA_padding_add_PKCS1_PSS, Int(Rsa, Bytes, ConstBytes, ConstMd, Int)>(),
    bind<"RSA_verify_PKCS1_PSS", RSA_verify_PKCS1_PSS, Int(Rsa, ConstBytes, ConstMd, ConstBytes, Int)>(),

    // Blinding
    bind<"RSA_blinding_on", RSA_blinding_on, Int(Rsa, BnCtx)>(),
    bind<"RSA_blinding_off", RSA_blinding_off, Void(Rsa)>(),
};

}  // namespace bindings::primitives
