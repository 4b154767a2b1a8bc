// What callers allocate as an HMAC_CTX, now that the library's own is opaque.
#pragma once

#include "bindings/core/compat/openssl.h"

namespace bindings::compat {

// Holds the library's context from the first use until HMAC_CTX_cleanup. All zero is a valid empty record.
struct HmacRecord {
    HMAC_CTX* context;

    // Null if the context cannot be made.
    HMAC_CTX* ensure_context() {
        if (!context) context = HMAC_CTX_new();
        return context;
    }
};

// The memory may hold anything before.
inline void HMAC_CTX_init(HmacRecord* record) {
    record->context = nullptr;
}

inline void HMAC_CTX_cleanup(HmacRecord* record) {
    HMAC_CTX_free(record->context);
    record->context = nullptr;
}

}  // namespace bindings::compat
