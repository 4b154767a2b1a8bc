// Signed and encrypted messages in the Cryptographic Message Syntax.
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family cms_table = {
    bind<"CMS_sign", CMS_sign, Cms(Cert, Pkey, CertStack, Bio, UInt)>(),
    bind<"CMS_add1_signer", CMS_add1_signer, CmsSigner(Cms, Cert, Pkey, ConstMd, UInt)>(),
    bind<"CMS_final", CMS_final, Int(Cms, Bio, Bio, UInt)>(),
    bind<"CMS_verify", CMS_verify, Int(Cms, CertStack, Store, Bio, Bio, UInt)>(),
    bind<"CMS_encrypt", CMS_encrypt, Cms(CertStack, Bio, ConstCipher, UInt)>(),
    bind<"CMS_decrypt", CMS_decrypt, Int(Cms, Pkey, Cert, Bio, Bio, UInt)>(),
};

}  // namespace bindings::primitives
