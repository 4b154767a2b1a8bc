// Elliptic-curve signatures and key agreement, all through optional function variables.
#include "bindings/core/optional_functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family ecdsa_ecdh_table = {
    // ECDSA methods
    through_variable<"ECDSA_OpenSSL", ECDSA_OpenSSL_variable, ConstEcdsaMethod()>(),
    through_variable<"ECDSA_get_default_method", ECDSA_get_default_method_variable, ConstEcdsaMethod()>(),
    through_variable<"ECDSA_set_default_method", ECDSA_set_default_method_variable, Void(ConstEcdsaMethod)>(),
    through_variable<"ECDSA_set_method", ECDSA_set_method_variable, Int(EcKey, ConstEcdsaMethod)>(),

    // Signature objects
    through_variable<"ECDSA_SIG_new", ECDSA_SIG_new_variable, EcdsaSig()>(),
    through_variable<"ECDSA_SIG_free", ECDSA_SIG_free_variable, Void(EcdsaSig)>(),

    // Signing and verifying
    through_variable<"ECDSA_size", ECDSA_size_variable, Int(ConstEcKey)>(),
    through_variable<"ECDSA_sign_setup", ECDSA_sign_setup_variable,
                     Int(EcKey, BnCtx, BignumCell, BignumCell)>(),
    through_variable<"ECDSA_sign", ECDSA_sign_variable, Int(Int, ConstBytes, Int, Bytes, UIntCell, EcKey)>(),
    through_variable<"ECDSA_sign_ex", ECDSA_sign_ex_variable,
                     Int(Int, ConstBytes, Int, Bytes, UIntCell, ConstBignum, ConstBignum, EcKey)>(),
    through_variable<"ECDSA_verify", ECDSA_verify_variable,
                     Int(Int, ConstBytes, Int, ConstBytes, Int, EcKey)>(),
    through_variable<"ECDSA_do_sign", ECDSA_do_sign_variable, EcdsaSig(ConstBytes, Int, EcKey)>(),
    through_variable<"ECDSA_do_sign_ex", ECDSA_do_sign_ex_variable,
                     EcdsaSig(ConstBytes, Int, ConstBignum, ConstBignum, EcKey)>(),
    through_variable<"ECDSA_do_verify", ECDSA_do_verify_variable,
                     Int(ConstBytes, Int, ConstEcdsaSig, EcKey)>(),

    // ECDSA extra data
    through_variable<"ECDSA_get_ex_new_index", ECDSA_get_ex_new_index_variable,
                     Int(Long, VoidPtr, ExNew, ExDup, ExFree)>(),
    through_variable<"ECDSA_set_ex_data", ECDSA_set_ex_data_variable, Int(EcKey, Int, VoidPtr)>(),
    through_variable<"ECDSA_get_ex_data", ECDSA_get_ex_data_variable, VoidPtr(EcKey, Int)>(),

    // ECDH
    through_variable<"ECDH_compute_key", ECDH_compute_key_variable,
                     Int(VoidPtr, Size, ConstEcPoint, EcKey, KdfCallback)>(),
    through_variable<"ECDH_get_ex_new_index", ECDH_get_ex_new_index_variable,
                     Int(Long, VoidPtr, ExNew, ExDup, ExFree)>(),
    through_variable<"ECDH_set_ex_data", ECDH_set_ex_data_variable, Int(EcKey, Int, VoidPtr)>(),
    through_variable<"ECDH_get_ex_data", ECDH_get_ex_data_variable, VoidPtr(EcKey, Int)>(),
};

}  // namespace bindings::primitives
