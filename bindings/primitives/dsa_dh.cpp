// DSA signatures and Diffie-Hellman key agreement.
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family dsa_dh_table = {
    // DSA keys and parameters
    bind<"DSA_new", DSA_new, Dsa()>(),
    bind<"DSA_free", DSA_free, Void(Dsa)>(),
    bind<"DSA_generate_parameters_ex", DSA_generate_parameters_ex,
         Int(Dsa, Int, Bytes, Int, IntCell, ULongCell, BnGencb)>(),
    bind<"DSA_generate_parameters", DSA_generate_parameters,
         Dsa(Int, Bytes, Int, IntCell, ULongCell, ProgressCallback, VoidPtr)>(),
    bind<"DSA_generate_key", DSA_generate_key, Int(Dsa)>(),
    bind<"DSA_size", DSA_size, Int(ConstDsa)>(),

    // DSA signatures
    bind<"DSA_sign", DSA_sign, Int(Int, ConstBytes, Int, Bytes, UIntCell, Dsa)>(),
    bind<"DSA_verify", DSA_verify, Int(Int, ConstBytes, Int, ConstBytes, Int, Dsa)>(),
    bind<"DSA_SIG_new", DSA_SIG_new, DsaSig()>(),
    bind<"DSA_SIG_free", DSA_SIG_free, Void(DsaSig)>(),

    // DH keys and parameters
    bind<"DH_new", DH_new, Dh()>(),
    bind<"DH_free", DH_free, Void(Dh)>(),
    bind<"DH_generate_parameters_ex", DH_generate_parameters_ex, Int(Dh, Int, Int, BnGencb)>(),
    bind<"DH_generate_parameters", DH_generate_parameters, Dh(Int, Int, ProgressCallback, VoidPtr)>(),
    bind<"DH_generate_key", DH_generate_key, Int(Dh)>(),
    bind<"DH_compute_key", DH_compute_key, Int(Bytes, ConstBignum, Dh)>(),
    bind<"DH_check", DH_check, Int(ConstDh, IntCell)>(),
    bind<"DH_size", DH_size, Int(ConstDh)>(),
    bind<"DHparams_print", DHparams_print, Int(Bio, ConstDh)>(),
    bind<"DHparams_print_fp", DHparams_print_fp, Int(File, ConstDh)>(),
    bind<"DH_get_ex_data", DH_get_ex_data, VoidPtr(Dh, Int)>(),
    bind<"DH_set_ex_data", DH_set_ex_data, Int(Dh, Int, VoidPtr)>(),
};

}  // namespace bindings::primitives
