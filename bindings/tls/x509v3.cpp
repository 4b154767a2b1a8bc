// Making and decoding extensions; general names and object identifiers.
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {
namespace {

// The macro is a statement. Its binding yields the value that was stored.
void* clear_database(X509V3_CTX* ctx) {
    // Writes a null database through the pointer, so the context must not be null; the NonNull in
    // this function's table entry states that precondition.
    X509V3_set_ctx_nodb(ctx);
    // Reads back the field that was just cleared, so the result is null on every call and tells
    // nothing about success or failure.
    return ctx->db;
}

}  // namespace

// X509V3_EXT_d2i yields an untyped pointer because the decoded structure depends on the kind of
// extension; the caller picks the type and the matching free function, such as GENERAL_NAMES_free
// for subject alternative names. A context goes through X509V3_set_ctx before X509V3_EXT_nconf
// reads it. The look-ups that yield an Int NID give 0 for an unknown object, and the strings from
// OBJ_nid2sn and OBJ_nid2ln belong to OpenSSL and must not be freed. OBJ_cleanup is wrapped in a
// lambda since it may be a macro, which has no address.
constexpr Family x509v3_table = {
    // Extensions
    bind<"X509V3_set_ctx", X509V3_set_ctx, Void(ExtensionCtx, Cert, Cert, Request, Crl, Int)>(),
    bind<"X509V3_set_ctx_nodb", clear_database, VoidPtr(NonNull<ExtensionCtx>)>(),
    bind<"X509V3_EXT_nconf", X509V3_EXT_nconf, Extension(Conf, ExtensionCtx, Chars, Chars)>(),
    bind<"X509V3_EXT_get_nid", X509V3_EXT_get_nid, ConstExtensionMethod(Int)>(),
    bind<"X509V3_EXT_get", X509V3_EXT_get, ConstExtensionMethod(Extension)>(),
    bind<"X509V3_EXT_d2i", X509V3_EXT_d2i, VoidPtr(Extension)>(),
    bind<"X509V3_EXT_print", X509V3_EXT_print, Int(Bio, Extension, ULong, Int)>(),

    // General names
    bind<"GENERAL_NAME_print", GENERAL_NAME_print, Int(Bio, GeneralName)>(),
    bind<"GENERAL_NAMES_free", GENERAL_NAMES_free, Void(GeneralNames)>(),

    // Object identifiers
    bind<"OBJ_nid2obj", OBJ_nid2obj, Asn1Object(Int)>(),
    bind<"OBJ_nid2sn", OBJ_nid2sn, ConstChars(Int)>(),
    bind<"OBJ_nid2ln", OBJ_nid2ln, ConstChars(Int)>(),
    bind<"OBJ_obj2nid", OBJ_obj2nid, Int(ConstAsn1Object)>(),
    bind<"OBJ_txt2nid", OBJ_txt2nid, Int(ConstChars)>(),
    bind<"OBJ_sn2nid", OBJ_sn2nid, Int(ConstChars)>(),
    bind<"OBJ_ln2nid", OBJ_ln2nid, Int(ConstChars)>(),
    bind<"OBJ_txt2obj", OBJ_txt2obj, Asn1Object(ConstChars, Int)>(),
    bind<"OBJ_obj2txt", OBJ_obj2txt, Int(Chars, Int, ConstAsn1Object, Int)>(),
    bind<"OBJ_dup", OBJ_dup, Asn1Object(ConstAsn1Object)>(),
    bind<"OBJ_cmp", OBJ_cmp, Int(ConstAsn1Object, ConstAsn1Object)>(),
    bind<"OBJ_create", OBJ_create, Int(ConstChars, ConstChars, ConstChars)>(),
    bind<"OBJ_cleanup", +[] { OBJ_cleanup(); }, Void()>(),
};

}  // namespace bindings::tls
