// The locking interface. OpenSSL 3.0 locks by itself and has emptied these macros, so the callbacks are kept
// here, for the callers that read them back or take the numbered locks themselves.
#pragma once

#include "bindings/core/compat/openssl.h"

#undef CRYPTO_get_id_callback
#undef CRYPTO_get_locking_callback
#undef CRYPTO_num_locks
#undef CRYPTO_set_id_callback
#undef CRYPTO_set_locking_callback

namespace bindings::compat {

using LockingFunction = void (*)(int mode, int type, const char* file, int line);
using IdFunction = unsigned long (*)();

// Callers size their table of locks by this, and index it with CRYPTO_LOCK_SSL and the like.
inline int CRYPTO_num_locks() {
    return 41;
}

void CRYPTO_set_locking_callback(LockingFunction callback);
LockingFunction CRYPTO_get_locking_callback();
void CRYPTO_set_id_callback(IdFunction callback);
IdFunction CRYPTO_get_id_callback();

// Calls the locking callback, if there is one.
void CRYPTO_lock(int mode, int type, const char* file, int line);

// Adds under the write lock `type`. The addition is atomic, so it is safe without a callback too.
void CRYPTO_add(int* counter, int amount, int type);

}  // namespace bindings::compat
