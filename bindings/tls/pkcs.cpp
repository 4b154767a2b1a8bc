// PKCS#7 content types and PKCS#12 bundles.
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family pkcs_table = {
    bind<"PKCS7_free", PKCS7_free, Void(Pkcs7)>(),
    bind<"PKCS7_type_is_data", +[](PKCS7* p7) { return PKCS7_type_is_data(p7); }, Int(NonNull<Pkcs7>)>(),
    bind<"PKCS7_type_is_enveloped", +[](PKCS7* p7) { return PKCS7_type_is_enveloped(p7); },
         Int(NonNull<Pkcs7>)>(),
    bind<"PKCS7_type_is_signed", +[](PKCS7* p7) { return PKCS7_type_is_signed(p7); }, Int(NonNull<Pkcs7>)>(),
    bind<"PKCS7_type_is_signedAndEnveloped", +[](PKCS7* p7) { return PKCS7_type_is_signedAndEnveloped(p7); },
         Int(NonNull<Pkcs7>)>(),
    bind<"PKCS12_create", PKCS12_create,
         Pkcs12(Chars, Chars, Pkey, Cert, CertStack, Int, Int, Int, Int, Int)>(),
    bind<"PKCS12_free", PKCS12_free, Void(Pkcs12)>(),
    bind<"PKCS12_parse", PKCS12_parse, Int(Pkcs12, ConstChars, PkeyCell, CertCell, CertStackCell)>(),
};

}  // namespace bindings::tls
