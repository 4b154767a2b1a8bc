// Random bytes and seeding.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family rand_table = {
    bind<"RAND_bytes", RAND_bytes, Int(Bytes, Int)>(),
    bind<"RAND_pseudo_bytes", RAND_pseudo_bytes, Int(Bytes, Int)>(),
    bind<"RAND_seed", RAND_seed, Void(ConstVoid, Int)>(),
    bind<"RAND_add", RAND_add, Void(ConstVoid, Int, Double)>(),
    bind<"RAND_status", RAND_status, Int()>(),
    bind<"RAND_cleanup", compat::RAND_cleanup, Void()>(),
    bind<"RAND_load_file", RAND_load_file, Int(ConstChars, Long)>(),
    bind<"RAND_write_file", RAND_write_file, Int(ConstChars)>(),
    bind<"RAND_file_name", RAND_file_name, ConstChars(Chars, Size)>(),
    unavailable<"RAND_egd", Int(ConstChars)>(),
    unavailable<"RAND_egd_bytes", Int(ConstChars, Int)>(),
    unavailable<"RAND_query_egd_bytes", Int(ConstChars, Bytes, Int)>(),
};

}  // namespace bindings::primitives
