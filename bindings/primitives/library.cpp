// What concerns the library as a whole: version, initialisation, memory and locking.
#include "bindings/core/compat/functions.h"
#include "bindings/core/compat/locking.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family library_table = {
    // Version
    bind<"SSLeay", SSLeay, ULong()>(),
    bind<"SSLeay_version", SSLeay_version, ConstChars(Int)>(),

    // Initialisation and clean-up
    bind<"OpenSSL_add_all_algorithms", +[] { return OpenSSL_add_all_algorithms(); }, Void()>(),
    bind<"OPENSSL_config", OPENSSL_config, Void(ConstChars)>(),
    bind<"OPENSSL_no_config", +[] { return OPENSSL_no_config(); }, Void()>(),
    bind<"CRYPTO_cleanup_all_ex_data", +[] { CRYPTO_cleanup_all_ex_data(); }, Void()>(),

    // Memory
    bind<"CRYPTO_malloc_init", compat::CRYPTO_malloc_init, Void()>(),
    unavailable<"CRYPTO_malloc_debug_init", Void()>(),
    unavailable<"CRYPTO_mem_ctrl", Int(Int)>(),
    bind<"CRYPTO_is_mem_check_on", compat::CRYPTO_is_mem_check_on, Int()>(),
    unavailable<"CRYPTO_mem_leaks", Void(Bio)>(),
    bind<"CRYPTO_free", compat::CRYPTO_free, Void(VoidPtr)>(),
    bind<"OPENSSL_free", +[](void* block) { return OPENSSL_free(block); }, Void(VoidPtr)>(),

    // Locking and thread identity
    bind<"CRYPTO_num_locks", compat::CRYPTO_num_locks, Int()>(),
    bind<"CRYPTO_set_locking_callback", compat::CRYPTO_set_locking_callback, Void(LockingCallback)>(),
    bind<"CRYPTO_get_locking_callback", compat::CRYPTO_get_locking_callback, LockingCallback()>(),
    bind<"CRYPTO_set_id_callback", compat::CRYPTO_set_id_callback, Void(IdCallback)>(),
    bind<"CRYPTO_get_id_callback", compat::CRYPTO_get_id_callback, IdCallback()>(),
    bind<"CRYPTO_lock", compat::CRYPTO_lock, Void(Int, Int, ConstChars, Int)>(),
    bind<"CRYPTO_add", compat::CRYPTO_add, Void(NonNull<IntCell>, Int, Int)>(),
};

}  // namespace bindings::primitives
