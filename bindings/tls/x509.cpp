// Certificates with their names and extensions.
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

// Builds, at compile time, the table that ties OpenSSL's certificate functions to the names and
// signatures they are bound under. Every entry gives bind a name, something callable and a
// signature in the bindings' own types, so the three have to change together. X509_NAME_hash goes
// through a lambda, which is a real function even where OpenSSL defines a macro. Ownership follows
// OpenSSL: X509_get_issuer_name, X509_get_subject_name and X509_get_ext lend pointers into the
// certificate, while X509_get_pubkey and the dup functions give the caller something to free, as
// does X509_NAME_delete_entry, which only detaches the entry. Versions count from zero, so 2 means
// version 3.
constexpr Family x509_table = {
    // Life cycle
    bind<"X509_new", X509_new, Cert()>(),
    bind<"X509_dup", X509_dup, Cert(Cert)>(),
    bind<"X509_free", X509_free, Void(Cert)>(),

    // Filling in and signing
    bind<"X509_set_version", X509_set_version, Int(Cert, Long)>(),
    bind<"X509_set_serialNumber", X509_set_serialNumber, Int(Cert, Asn1Integer)>(),
    bind<"X509_set_issuer_name", X509_set_issuer_name, Int(Cert, X509Name)>(),
    bind<"X509_set_subject_name", X509_set_subject_name, Int(Cert, X509Name)>(),
    bind<"X509_set_pubkey", X509_set_pubkey, Int(Cert, Pkey)>(),
    bind<"X509_gmtime_adj", X509_gmtime_adj, Asn1Time(Asn1Time, Long)>(),
    bind<"X509_add_ext", X509_add_ext, Int(Cert, Extension, Int)>(),
    bind<"X509_sign", X509_sign, Int(Cert, Pkey, ConstMd)>(),

    // Reading
    bind<"X509_get_version", X509_get_version, Long(NonNull<Cert>)>(),
    bind<"X509_get_serialNumber", X509_get_serialNumber, Asn1Integer(Cert)>(),
    bind<"X509_get_issuer_name", X509_get_issuer_name, X509Name(Cert)>(),
    bind<"X509_get_subject_name", X509_get_subject_name, X509Name(Cert)>(),
    bind<"X509_get_notBefore", X509_get_notBefore, Asn1Time(NonNull<Cert>)>(),
    bind<"X509_get_notAfter", X509_get_notAfter, Asn1Time(NonNull<Cert>)>(),
    bind<"X509_get_pubkey", X509_get_pubkey, Pkey(Cert)>(),
    bind<"X509_get_ext_count", X509_get_ext_count, Int(Cert)>(),
    bind<"X509_get_ext", X509_get_ext, Extension(Cert, Int)>(),
    bind<"X509_alias_get0", X509_alias_get0, Bytes(Cert, IntCell)>(),

    // Derived values
    bind<"X509_subject_name_hash", X509_subject_name_hash, ULong(Cert)>(),
    bind<"X509_digest", X509_digest, Int(ConstCert, ConstMd, Bytes, UIntCell)>(),
    bind<"X509_print_ex", X509_print_ex, Int(Bio, Cert, ULong, ULong)>(),

    // Default locations
    bind<"X509_get_default_cert_area", X509_get_default_cert_area, ConstChars()>(),
    bind<"X509_get_default_cert_dir", X509_get_default_cert_dir, ConstChars()>(),
    bind<"X509_get_default_cert_dir_env", X509_get_default_cert_dir_env, ConstChars()>(),
    bind<"X509_get_default_cert_file", X509_get_default_cert_file, ConstChars()>(),
    bind<"X509_get_default_cert_file_env", X509_get_default_cert_file_env, ConstChars()>(),
    bind<"X509_get_default_private_dir", X509_get_default_private_dir, ConstChars()>(),

    // Distinguished names
    bind<"X509_NAME_dup", X509_NAME_dup, X509Name(X509Name)>(),
    bind<"X509_NAME_free", X509_NAME_free, Void(X509Name)>(),
    bind<"X509_NAME_entry_count", X509_NAME_entry_count, Int(X509Name)>(),
    bind<"X509_NAME_get_entry", X509_NAME_get_entry, NameEntry(X509Name, Int)>(),
    bind<"X509_NAME_get_index_by_NID", X509_NAME_get_index_by_NID, Int(X509Name, Int, Int)>(),
    bind<"X509_NAME_add_entry_by_NID", X509_NAME_add_entry_by_NID,
         Int(X509Name, Int, Int, Bytes, Int, Int, Int)>(),
    bind<"X509_NAME_delete_entry", X509_NAME_delete_entry, NameEntry(X509Name, Int)>(),
    bind<"X509_NAME_cmp", X509_NAME_cmp, Int(ConstX509Name, ConstX509Name)>(),
    bind<"X509_NAME_hash", +[](X509_NAME* name) { return X509_NAME_hash(name); }, ULong(X509Name)>(),
    bind<"X509_NAME_oneline", X509_NAME_oneline, Chars(X509Name, Chars, Int)>(),

    // Name entries
    bind<"X509_NAME_ENTRY_get_object", X509_NAME_ENTRY_get_object, Asn1Object(NameEntry)>(),
    bind<"X509_NAME_ENTRY_get_data", X509_NAME_ENTRY_get_data, Asn1String(NameEntry)>(),
    bind<"X509_NAME_ENTRY_free", X509_NAME_ENTRY_free, Void(NameEntry)>(),

    // Extensions
    bind<"X509_EXTENSION_dup", X509_EXTENSION_dup, Extension(Extension)>(),
    bind<"X509_EXTENSION_free", X509_EXTENSION_free, Void(Extension)>(),
    bind<"X509_EXTENSION_get_object", X509_EXTENSION_get_object, Asn1Object(Extension)>(),
    bind<"X509_EXTENSION_get_data", X509_EXTENSION_get_data, OctetString(Extension)>(),
    bind<"X509_EXTENSION_get_critical", X509_EXTENSION_get_critical, Int(Extension)>(),
};

}  // namespace bindings::tls
