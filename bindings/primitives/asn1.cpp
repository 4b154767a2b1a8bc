// ASN.1 strings, integers, objects and times.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

// Binds the library's ASN.1 functions to Python names, with signatures that fix the conversions.
// Ownership stays with the caller: what the new and dup functions return needs the matching free,
// and ASN1_STRING_to_UTF8 stores a buffer that the caller must release. ASN1_STRING_data instead
// returns a pointer into the string, valid only while the string lives, and needs
// ASN1_STRING_length because the bytes may contain zeros. ASN1_ITEM_ptr is a macro without an
// address, so a lambda wraps it, and the plus sign turns that into a plain function pointer. Its
// argument is NonNull since the macro may call through it.
constexpr Family asn1_table = {
    // Generic strings
    bind<"ASN1_STRING_new", ASN1_STRING_new, Asn1String()>(),
    bind<"ASN1_STRING_type_new", ASN1_STRING_type_new, Asn1String(Int)>(),
    bind<"ASN1_STRING_free", ASN1_STRING_free, Void(Asn1String)>(),
    bind<"ASN1_STRING_dup", ASN1_STRING_dup, Asn1String(Asn1String)>(),
    bind<"ASN1_STRING_set", ASN1_STRING_set, Int(Asn1String, ConstVoid, Int)>(),
    bind<"ASN1_STRING_data", ASN1_STRING_data, Bytes(Asn1String)>(),
    bind<"ASN1_STRING_length", ASN1_STRING_length, Int(Asn1String)>(),
    bind<"ASN1_STRING_type", ASN1_STRING_type, Int(Asn1String)>(),
    bind<"ASN1_STRING_cmp", ASN1_STRING_cmp, Int(Asn1String, Asn1String)>(),
    bind<"ASN1_STRING_to_UTF8", ASN1_STRING_to_UTF8, Int(BytesCell, Asn1String)>(),
    bind<"ASN1_STRING_set_default_mask_asc", ASN1_STRING_set_default_mask_asc, Int(Chars)>(),

    // Octet strings
    bind<"ASN1_OCTET_STRING_new", ASN1_OCTET_STRING_new, OctetString()>(),
    bind<"ASN1_OCTET_STRING_free", ASN1_OCTET_STRING_free, Void(OctetString)>(),
    bind<"ASN1_OCTET_STRING_dup", ASN1_OCTET_STRING_dup, OctetString(OctetString)>(),
    bind<"ASN1_OCTET_STRING_set", ASN1_OCTET_STRING_set, Int(OctetString, ConstBytes, Int)>(),
    bind<"ASN1_OCTET_STRING_cmp", ASN1_OCTET_STRING_cmp, Int(OctetString, OctetString)>(),

    // Integers and enumerated values
    bind<"ASN1_INTEGER_new", ASN1_INTEGER_new, Asn1Integer()>(),
    bind<"ASN1_INTEGER_free", ASN1_INTEGER_free, Void(Asn1Integer)>(),
    bind<"ASN1_INTEGER_dup", ASN1_INTEGER_dup, Asn1Integer(Asn1Integer)>(),
    bind<"ASN1_INTEGER_set", ASN1_INTEGER_set, Int(Asn1Integer, Long)>(),
    bind<"ASN1_INTEGER_get", ASN1_INTEGER_get, Long(Asn1Integer)>(),
    bind<"ASN1_INTEGER_cmp", ASN1_INTEGER_cmp, Int(Asn1Integer, Asn1Integer)>(),
    bind<"ASN1_INTEGER_to_BN", ASN1_INTEGER_to_BN, Bignum(Asn1Integer, Bignum)>(),
    bind<"ASN1_ENUMERATED_new", ASN1_ENUMERATED_new, Asn1Enumerated()>(),
    bind<"ASN1_ENUMERATED_free", ASN1_ENUMERATED_free, Void(Asn1Enumerated)>(),
    bind<"ASN1_ENUMERATED_set", ASN1_ENUMERATED_set, Int(Asn1Enumerated, Long)>(),

    // Object identifiers
    bind<"ASN1_OBJECT_new", ASN1_OBJECT_new, Asn1Object()>(),
    bind<"ASN1_OBJECT_free", ASN1_OBJECT_free, Void(Asn1Object)>(),

    // Times
    bind<"ASN1_TIME_new", ASN1_TIME_new, Asn1Time()>(),
    bind<"ASN1_TIME_free", ASN1_TIME_free, Void(Asn1Time)>(),
    bind<"M_ASN1_TIME_dup", compat::M_ASN1_TIME_dup, Asn1Time(VoidPtr)>(),
    bind<"ASN1_TIME_to_generalizedtime", ASN1_TIME_to_generalizedtime,
         GeneralizedTime(Asn1Time, GeneralizedTimeCell)>(),
    bind<"ASN1_UTCTIME_cmp_time_t", ASN1_UTCTIME_cmp_time_t, Int(ConstUtcTime, Time)>(),
    bind<"ASN1_GENERALIZEDTIME_set_string", ASN1_GENERALIZEDTIME_set_string,
         Int(GeneralizedTime, ConstChars)>(),
    bind<"ASN1_GENERALIZEDTIME_check", ASN1_GENERALIZEDTIME_check, Int(GeneralizedTime)>(),
    bind<"ASN1_GENERALIZEDTIME_free", ASN1_GENERALIZEDTIME_free, Void(GeneralizedTime)>(),

    // Item templates
    bind<"ASN1_ITEM_ptr", +[](ASN1_ITEM_EXP* exported) { return ASN1_ITEM_ptr(exported); },
         ConstAsn1Item(NonNull<Asn1ItemExport>)>(),
    bind<"ASN1_item_d2i", ASN1_item_d2i, Asn1Value(Asn1ValueCell, ConstBytesCell, Long, ConstAsn1Item)>(),
};

}  // namespace bindings::primitives
