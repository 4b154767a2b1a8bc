// The layouts, as the compiler has them. A structure that the library hides has none to give.
#include "bindings/core/layouts.h"

#include "bindings/core/compat/hmac_record.h"
#include "bindings/core/compat/openssl.h"

#include <cstddef>

namespace bindings {
namespace {

// Lists the size, the alignment, and the offset and size of each given FIELD.
template <Name Text, class Structure, Py_ssize_t... Fields>
constexpr Binding layout() {
    // Captures nothing, so it converts to a plain C function pointer; the structure and its fields
    // reach it as template arguments.
    constexpr PyCFunction list = [](PyObject*, PyObject*) {
        // Offset 0 is a real value, so -1 closes the list. For asn1_string_st with 8-byte pointers
        // and longs this gives 24, 8, then 0, 4 for length, 4, 4 for type, 8, 8 for data, 16, 8
        // for flags, and -1. Without any FIELD, only size, alignment and -1 remain.
        static constexpr Py_ssize_t numbers[] = {sizeof(Structure), alignof(Structure), Fields..., -1};
        return _tundrel_api_table.struct_layout_to_list(numbers);
    };
    return {Text.text, list, METH_NOARGS, nullptr};
}

// Expands to two template arguments, so that an offset is directly followed by its size in the
// list.
#define FIELD(structure, member) offsetof(structure, member), sizeof(decltype(structure::member))

// An invented offset would have its callers corrupt memory.
template <Name Text>
constexpr Binding opaque() {
    // The name is a template argument because a function without captures could not otherwise put
    // it in the message.
    constexpr PyCFunction refuse = [](PyObject*, PyObject*) {
        return PyErr_Format(PyExc_NotImplementedError, "%s: the structure is opaque", Text.text);
    };
    // The row stays in the table, so looking the method up works and only calling it raises.
    return {Text.text, refuse, METH_NOARGS, nullptr};
}

}  // namespace

// layouts.h declares this extern, which gives the constant external linkage; without that include
// the method table could not link to it. The HMAC_CTX row measures HmacRecord, because that is
// what callers allocate, so a change to the record changes the size they are told.
constexpr Family layouts_by_typedef = {
    layout<"_tundrel_layout__ASN1_TIME", ASN1_TIME>(),
    opaque<"_tundrel_layout__DSA_SIG">(),
    opaque<"_tundrel_layout__ECDSA_SIG">(),
    layout<"_tundrel_layout__EC_builtin_curve", EC_builtin_curve, FIELD(EC_builtin_curve, nid),
           FIELD(EC_builtin_curve, comment)>(),
    layout<"_tundrel_layout__EDIPARTYNAME", EDIPARTYNAME>(),
    opaque<"_tundrel_layout__EVP_CIPHER_CTX">(),
    layout<"_tundrel_layout__GENERAL_NAME", GENERAL_NAME, FIELD(GENERAL_NAME, type),
           FIELD(GENERAL_NAME, d)>(),
    layout<"_tundrel_layout__HMAC_CTX", compat::HmacRecord>(),
    layout<"_tundrel_layout__OTHERNAME", OTHERNAME>(),
    layout<"_tundrel_layout__PKCS7", PKCS7, FIELD(PKCS7, type)>(),
    opaque<"_tundrel_layout__SSL">(),
    opaque<"_tundrel_layout__SSL3_STATE">(),
    opaque<"_tundrel_layout__SSL_SESSION">(),
    opaque<"_tundrel_layout__X509">(),
    layout<"_tundrel_layout__X509V3_CTX", X509V3_CTX, FIELD(X509V3_CTX, issuer_cert),
           FIELD(X509V3_CTX, subject_cert)>(),
    layout<"_tundrel_layout__X509V3_EXT_METHOD", X509V3_EXT_METHOD, FIELD(X509V3_EXT_METHOD, it),
           FIELD(X509V3_EXT_METHOD, d2i)>(),
    layout<"_tundrel_layout__X509_ALGOR", X509_ALGOR, FIELD(X509_ALGOR, algorithm)>(),
    opaque<"_tundrel_layout__X509_CINF">(),
    opaque<"_tundrel_layout__X509_CRL">(),
    opaque<"_tundrel_layout__X509_CRL_INFO">(),
    opaque<"_tundrel_layout__X509_EXTENSION">(),
    opaque<"_tundrel_layout__X509_REVOKED">(),
};

// An opaque row passes only its name, so it compiles even where the headers have no structure with
// that tag.
constexpr Family layouts_by_tag = {
    layout<"_tundrel_layout_struct_ERR_string_data_st", ERR_string_data_st, FIELD(ERR_string_data_st, error),
           FIELD(ERR_string_data_st, string)>(),
    layout<"_tundrel_layout_struct_aes_key_st", aes_key_st>(),
    layout<"_tundrel_layout_struct_asn1_string_st", asn1_string_st, FIELD(asn1_string_st, length),
           FIELD(asn1_string_st, type), FIELD(asn1_string_st, data), FIELD(asn1_string_st, flags)>(),
    opaque<"_tundrel_layout_struct_bio_method_st">(),
    opaque<"_tundrel_layout_struct_bio_st">(),
    opaque<"_tundrel_layout_struct_dh_st">(),
    opaque<"_tundrel_layout_struct_dsa_st">(),
    opaque<"_tundrel_layout_struct_env_md_ctx_st">(),
    opaque<"_tundrel_layout_struct_evp_pkey_st">(),
    opaque<"_tundrel_layout_struct_rsa_st">(),
    opaque<"_tundrel_layout_struct_ssl_st">(),
};

}  // namespace bindings
