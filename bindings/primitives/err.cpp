// Error codes and the error queue of the calling thread.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family err_table = {
    // The fields of a code
    bind<"ERR_GET_LIB", ERR_GET_LIB, Int(ULong)>(),
    bind<"ERR_GET_FUNC", compat::ERR_GET_FUNC, Int(ULong)>(),
    bind<"ERR_GET_REASON", ERR_GET_REASON, Int(ULong)>(),
    bind<"ERR_FATAL_ERROR", ERR_FATAL_ERROR, Int(ULong)>(),
    bind<"ERR_PACK",
         +[](int library, [[maybe_unused]] int function, int reason) {
             return ERR_PACK(library, function, reason);
         },
         ULong(Int, Int, Int)>(),

    // Taking and peeking errors
    bind<"ERR_get_error", ERR_get_error, ULong()>(),
    bind<"ERR_get_error_line", ERR_get_error_line, ULong(ConstCharsCell, IntCell)>(),
    bind<"ERR_get_error_line_data", ERR_get_error_line_data,
         ULong(ConstCharsCell, IntCell, ConstCharsCell, IntCell)>(),
    bind<"ERR_peek_error", ERR_peek_error, ULong()>(),
    bind<"ERR_peek_error_line", ERR_peek_error_line, ULong(ConstCharsCell, IntCell)>(),
    bind<"ERR_peek_error_line_data", ERR_peek_error_line_data,
         ULong(ConstCharsCell, IntCell, ConstCharsCell, IntCell)>(),
    bind<"ERR_peek_last_error", ERR_peek_last_error, ULong()>(),
    bind<"ERR_peek_last_error_line", ERR_peek_last_error_line, ULong(ConstCharsCell, IntCell)>(),
    bind<"ERR_peek_last_error_line_data", ERR_peek_last_error_line_data,
         ULong(ConstCharsCell, IntCell, ConstCharsCell, IntCell)>(),

    // Pushing errors
    bind<"ERR_put_error", compat::ERR_put_error, Void(Int, Int, Int, ConstChars, Int)>(),
    bind<"ERR_get_next_error_library", ERR_get_next_error_library, Int()>(),

    // Texts
    bind<"ERR_error_string", ERR_error_string, Chars(ULong, Chars)>(),
    bind<"ERR_error_string_n", ERR_error_string_n, Void(ULong, Chars, Size)>(),
    bind<"ERR_lib_error_string", ERR_lib_error_string, ConstChars(ULong)>(),
    bind<"ERR_func_error_string", ERR_func_error_string, ConstChars(ULong)>(),
    bind<"ERR_reason_error_string", ERR_reason_error_string, ConstChars(ULong)>(),
    bind<"ERR_load_crypto_strings", +[] { return ERR_load_crypto_strings(); }, Void()>(),
    bind<"ERR_load_SSL_strings", ERR_load_SSL_strings, Void()>(),
    bind<"ERR_load_RAND_strings", ERR_load_RAND_strings, Void()>(),
    bind<"ERR_free_strings", +[] { ERR_free_strings(); }, Void()>(),

    // Printing the queue
    bind<"ERR_print_errors", ERR_print_errors, Void(Bio)>(),
    bind<"ERR_print_errors_fp", ERR_print_errors_fp, Void(File)>(),

    // Thread state
    bind<"ERR_remove_thread_state", compat::ERR_remove_thread_state, Void(ConstThreadId)>(),
};

}  // namespace bindings::primitives
