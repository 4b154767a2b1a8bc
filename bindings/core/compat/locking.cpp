// Keeps the locking and thread-id callbacks, which any thread may set or use.
#include "bindings/core/compat/locking.h"

#include <atomic>

namespace bindings::compat {
namespace {

std::atomic<LockingFunction> locking_callback;
std::atomic<IdFunction> id_callback;

// The call site that a locking callback is told for CRYPTO_add. It is part of the interface.
constexpr const char* add_file = "bindings/primitives/library.cpp";
constexpr int add_line = 19024;

}  // namespace

void CRYPTO_set_locking_callback(LockingFunction callback) {
    locking_callback = callback;
}

LockingFunction CRYPTO_get_locking_callback() {
    return locking_callback;
}

void CRYPTO_set_id_callback(IdFunction callback) {
    id_callback = callback;
}

IdFunction CRYPTO_get_id_callback() {
    return id_callback;
}

void CRYPTO_lock(int mode, int type, const char* file, int line) {
    if (const LockingFunction callback = locking_callback) callback(mode, type, file, line);
}

void CRYPTO_add(int* counter, int amount, int type) {
    CRYPTO_lock(CRYPTO_LOCK | CRYPTO_WRITE, type, add_file, add_line);
    std::atomic_ref<int>{* counter} += amount;
    CRYPTO_lock(CRYPTO_UNLOCK | CRYPTO_WRITE, type, add_file, add_line);
}

}  // namespace bindings::compat
