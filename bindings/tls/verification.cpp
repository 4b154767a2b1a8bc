// The verification of certificate chains.
#include "bindings/core/optional_functions.h"
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family verification_table = {
    bind<"X509_verify_cert", X509_verify_cert, Int(StoreCtx)>(),
    bind<"X509_verify_cert_error_string", X509_verify_cert_error_string, ConstChars(Long)>(),

    // Stores
    bind<"X509_STORE_new", X509_STORE_new, Store()>(),
    bind<"X509_STORE_free", X509_STORE_free, Void(Store)>(),
    bind<"X509_STORE_add_cert", X509_STORE_add_cert, Int(Store, Cert)>(),

    // Contexts
    bind<"X509_STORE_CTX_new", X509_STORE_CTX_new, StoreCtx()>(),
    bind<"X509_STORE_CTX_init", X509_STORE_CTX_init, Int(StoreCtx, Store, Cert, CertStack)>(),
    bind<"X509_STORE_CTX_cleanup", X509_STORE_CTX_cleanup, Void(StoreCtx)>(),
    bind<"X509_STORE_CTX_free", X509_STORE_CTX_free, Void(StoreCtx)>(),

    // Setting up a context
    bind<"X509_STORE_CTX_set_cert", X509_STORE_CTX_set_cert, Void(StoreCtx, Cert)>(),
    bind<"X509_STORE_CTX_set_chain", X509_STORE_CTX_set_chain, Void(StoreCtx, CertStack)>(),
    bind<"X509_STORE_CTX_trusted_stack", X509_STORE_CTX_trusted_stack, Void(StoreCtx, CertStack)>(),
    bind<"X509_STORE_CTX_set0_crls", X509_STORE_CTX_set0_crls, Void(StoreCtx, CrlStack)>(),
    bind<"X509_STORE_CTX_set0_param", X509_STORE_CTX_set0_param, Void(StoreCtx, VerifyParam)>(),
    bind<"X509_STORE_CTX_set_default", X509_STORE_CTX_set_default, Int(StoreCtx, ConstChars)>(),
    bind<"X509_STORE_CTX_set_verify_cb", X509_STORE_CTX_set_verify_cb, Void(StoreCtx, VerifyCallback)>(),
    bind<"X509_STORE_CTX_set_error", X509_STORE_CTX_set_error, Void(StoreCtx, Int)>(),
    bind<"X509_STORE_CTX_set_ex_data", X509_STORE_CTX_set_ex_data, Int(StoreCtx, Int, VoidPtr)>(),

    // Reading a context
    bind<"X509_STORE_CTX_get_ex_data", X509_STORE_CTX_get_ex_data, VoidPtr(StoreCtx, Int)>(),
    bind<"X509_STORE_CTX_get_error", X509_STORE_CTX_get_error, Int(StoreCtx)>(),
    bind<"X509_STORE_CTX_get_error_depth", X509_STORE_CTX_get_error_depth, Int(StoreCtx)>(),
    bind<"X509_STORE_CTX_get_current_cert", X509_STORE_CTX_get_current_cert, Cert(StoreCtx)>(),
    bind<"X509_STORE_CTX_get_chain", X509_STORE_CTX_get_chain, CertStack(StoreCtx)>(),
    bind<"X509_STORE_CTX_get1_chain", X509_STORE_CTX_get1_chain, CertStack(StoreCtx)>(),
    bind<"X509_STORE_CTX_get0_param", X509_STORE_CTX_get0_param, VerifyParam(StoreCtx)>(),

    // Parameter sets
    bind<"X509_VERIFY_PARAM_new", X509_VERIFY_PARAM_new, VerifyParam()>(),
    bind<"X509_VERIFY_PARAM_set_flags", X509_VERIFY_PARAM_set_flags, Int(VerifyParam, ULong)>(),
    bind<"X509_VERIFY_PARAM_clear_flags", X509_VERIFY_PARAM_clear_flags, Int(VerifyParam, ULong)>(),
    bind<"X509_VERIFY_PARAM_get_flags", X509_VERIFY_PARAM_get_flags, ULong(VerifyParam)>(),
    bind<"X509_VERIFY_PARAM_set_purpose", X509_VERIFY_PARAM_set_purpose, Int(VerifyParam, Int)>(),
    bind<"X509_VERIFY_PARAM_set_trust", X509_VERIFY_PARAM_set_trust, Int(VerifyParam, Int)>(),
    bind<"X509_VERIFY_PARAM_set_time", X509_VERIFY_PARAM_set_time, Void(VerifyParam, Time)>(),
    bind<"X509_VERIFY_PARAM_set_depth", X509_VERIFY_PARAM_set_depth, Void(VerifyParam, Int)>(),
    bind<"X509_VERIFY_PARAM_get_depth", X509_VERIFY_PARAM_get_depth, Int(ConstVerifyParam)>(),
    bind<"X509_VERIFY_PARAM_add0_policy", X509_VERIFY_PARAM_add0_policy, Int(VerifyParam, Asn1Object)>(),
    bind<"X509_VERIFY_PARAM_set1_policies", X509_VERIFY_PARAM_set1_policies,
         Int(VerifyParam, Asn1ObjectStack)>(),

    // The expected identity
    through_variable<"X509_VERIFY_PARAM_set1_host", X509_VERIFY_PARAM_set1_host_variable,
                     Int(VerifyParam, ConstChars, Size)>(),
    through_variable<"X509_VERIFY_PARAM_set1_email", X509_VERIFY_PARAM_set1_email_variable,
                     Int(VerifyParam, ConstChars, Size)>(),
    through_variable<"X509_VERIFY_PARAM_set1_ip", X509_VERIFY_PARAM_set1_ip_variable,
                     Int(VerifyParam, ConstBytes, Size)>(),
    through_variable<"X509_VERIFY_PARAM_set1_ip_asc", X509_VERIFY_PARAM_set1_ip_asc_variable,
                     Int(VerifyParam, ConstChars)>(),
    through_variable<"X509_VERIFY_PARAM_set_hostflags", X509_VERIFY_PARAM_set_hostflags_variable,
                     Void(VerifyParam, UInt)>(),
};

}  // namespace bindings::tls
