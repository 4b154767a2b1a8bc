// Sources, sinks and filters.
#include "bindings/core/compat/functions.h"
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

// Binds the library's BIO functions to Python names. Many of them are macros over BIO_ctrl and
// have no address, so lambdas give them one, and the wrapper casts their results to the declared
// type. BIO_set keeps its name and signature but has no function behind it. Lifetimes are the
// caller's concern: BIO_new_mem_buf does not copy its buffer, which must outlive the BIO, and
// BIO_get_mem_data yields a pointer into the BIO's own memory, which later writes may move.
// BIO_free releases a single BIO, whereas BIO_free_all releases the whole chain that BIO_push has
// built.
constexpr Family bio_table = {
    // Method tables
    bind<"BIO_s_mem", BIO_s_mem, BioMethod()>(),
    bind<"BIO_s_file", BIO_s_file, BioMethod()>(),
    bind<"BIO_s_fd", BIO_s_fd, BioMethod()>(),
    bind<"BIO_s_socket", BIO_s_socket, BioMethod()>(),
    bind<"BIO_s_null", BIO_s_null, BioMethod()>(),
    bind<"BIO_f_buffer", BIO_f_buffer, BioMethod()>(),
    bind<"BIO_f_null", BIO_f_null, BioMethod()>(),
    bind<"BIO_method_type", BIO_method_type, Int(ConstBio)>(),

    // Creating and freeing
    bind<"BIO_new", BIO_new, Bio(BioMethod)>(),
    unavailable<"BIO_set", Int(Bio, BioMethod)>(),
    bind<"BIO_new_mem_buf", BIO_new_mem_buf, Bio(VoidPtr, Int)>(),
    bind<"BIO_new_file", BIO_new_file, Bio(ConstChars, ConstChars)>(),
    bind<"BIO_new_fp", BIO_new_fp, Bio(File, Int)>(),
    bind<"BIO_new_fd", BIO_new_fd, Bio(Int, Int)>(),
    bind<"BIO_new_socket", BIO_new_socket, Bio(Int, Int)>(),
    bind<"BIO_new_CMS", BIO_new_CMS, Bio(Bio, Cms)>(),
    bind<"BIO_free", BIO_free, Int(Bio)>(),
    bind<"BIO_vfree", BIO_vfree, Void(Bio)>(),
    bind<"BIO_free_all", BIO_free_all, Void(Bio)>(),

    // Chains
    bind<"BIO_push", BIO_push, Bio(Bio, Bio)>(),
    bind<"BIO_pop", BIO_pop, Bio(Bio)>(),
    bind<"BIO_next", BIO_next, Bio(Bio)>(),
    bind<"BIO_find_type", BIO_find_type, Bio(Bio, Int)>(),

    // Reading and writing
    bind<"BIO_read", BIO_read, Int(Bio, VoidPtr, Int)>(),
    bind<"BIO_gets", BIO_gets, Int(Bio, Chars, Int)>(),
    bind<"BIO_write", BIO_write, Int(Bio, ConstVoid, Int)>(),
    bind<"BIO_puts", BIO_puts, Int(Bio, ConstChars)>(),

    // Control functions
    bind<"BIO_ctrl", BIO_ctrl, Long(Bio, Int, Long, VoidPtr)>(),
    bind<"BIO_int_ctrl", BIO_int_ctrl, Long(Bio, Int, Long, Int)>(),
    bind<"BIO_ptr_ctrl", compat::BIO_ptr_ctrl, Chars(Bio, Int, Long)>(),
    bind<"BIO_callback_ctrl", BIO_callback_ctrl, Long(Bio, Int, BioInfoCallback)>(),
    bind<"BIO_ctrl_pending", BIO_ctrl_pending, Size(Bio)>(),
    bind<"BIO_ctrl_wpending", BIO_ctrl_wpending, Size(Bio)>(),

    // Retry and flag tests
    bind<"BIO_should_read", +[](BIO* bio) { return BIO_should_read(bio); }, Int(Bio)>(),
    bind<"BIO_should_write", +[](BIO* bio) { return BIO_should_write(bio); }, Int(Bio)>(),
    bind<"BIO_should_io_special", +[](BIO* bio) { return BIO_should_io_special(bio); }, Int(Bio)>(),
    bind<"BIO_retry_type", +[](BIO* bio) { return BIO_retry_type(bio); }, Int(Bio)>(),
    bind<"BIO_should_retry", +[](BIO* bio) { return BIO_should_retry(bio); }, Int(Bio)>(),

    // Generic controls
    bind<"BIO_reset", +[](BIO* bio) { return BIO_reset(bio); }, Int(Bio)>(),
    bind<"BIO_eof", +[](BIO* bio) { return BIO_eof(bio); }, Int(Bio)>(),
    bind<"BIO_get_close", +[](BIO* bio) { return BIO_get_close(bio); }, Int(Bio)>(),
    bind<"BIO_set_close", +[](BIO* bio, long close) { return BIO_set_close(bio, close); }, Int(Bio, Long)>(),
    bind<"BIO_pending", +[](BIO* bio) { return BIO_pending(bio); }, Int(Bio)>(),
    bind<"BIO_flush", +[](BIO* bio) { return BIO_flush(bio); }, Int(Bio)>(),
    bind<"BIO_wpending", +[](BIO* bio) { return BIO_wpending(bio); }, Int(Bio)>(),
    bind<"BIO_set_info_callback",
         +[](BIO* bio, BIO_info_cb* callback) { return BIO_set_info_callback(bio, callback); },
         Int(Bio, BioInfoCallback)>(),
    bind<"BIO_get_info_callback",
         +[](BIO* bio, BIO_info_cb** cell) { return BIO_get_info_callback(bio, cell); },
         Int(Bio, BioInfoCallbackCell)>(),

    // Files, C streams and descriptors
    bind<"BIO_read_filename", +[](BIO* bio, char* name) { return BIO_read_filename(bio, name); },
         Int(Bio, Chars)>(),
    bind<"BIO_write_filename", +[](BIO* bio, char* name) { return BIO_write_filename(bio, name); },
         Int(Bio, Chars)>(),
    bind<"BIO_append_filename", +[](BIO* bio, char* name) { return BIO_append_filename(bio, name); },
         Int(Bio, Chars)>(),
    bind<"BIO_rw_filename", +[](BIO* bio, char* name) { return BIO_rw_filename(bio, name); },
         Int(Bio, Chars)>(),
    bind<"BIO_set_fp", +[](BIO* bio, FILE* file, long close) { return BIO_set_fp(bio, file, close); },
         Long(Bio, File, Long)>(),
    bind<"BIO_get_fp", +[](BIO* bio, FILE** cell) { return BIO_get_fp(bio, cell); }, Long(Bio, FileCell)>(),
    bind<"BIO_set_fd", +[](BIO* bio, int fd, long close) { return BIO_set_fd(bio, fd, close); },
         Long(Bio, Int, Long)>(),
    bind<"BIO_get_fd", +[](BIO* bio, char* cell) { return BIO_get_fd(bio, cell); }, Long(Bio, Chars)>(),
    bind<"BIO_seek", +[](BIO* bio, long offset) { return BIO_seek(bio, offset); }, Int(Bio, Long)>(),
    bind<"BIO_tell", +[](BIO* bio) { return BIO_tell(bio); }, Int(Bio)>(),

    // Memory BIOs
    bind<"BIO_set_mem_buf",
         +[](BIO* bio, BUF_MEM* memory, long close) { return BIO_set_mem_buf(bio, memory, close); },
         Long(Bio, BufMem, Long)>(),
    bind<"BIO_get_mem_ptr", +[](BIO* bio, BUF_MEM** cell) { return BIO_get_mem_ptr(bio, cell); },
         Long(Bio, BufMemCell)>(),
    bind<"BIO_get_mem_data", +[](BIO* bio, char** cell) { return BIO_get_mem_data(bio, cell); },
         Long(Bio, CharsCell)>(),
    bind<"BIO_set_mem_eof_return", +[](BIO* bio, long value) { return BIO_set_mem_eof_return(bio, value); },
         Long(Bio, Long)>(),

    // Buffering filter
    bind<"BIO_get_buffer_num_lines", +[](BIO* bio) { return BIO_get_buffer_num_lines(bio); }, Long(Bio)>(),
    bind<"BIO_set_buffer_size", +[](BIO* bio, long size) { return BIO_set_buffer_size(bio, size); },
         Long(Bio, Long)>(),
    bind<"BIO_set_read_buffer_size", +[](BIO* bio, long size) { return BIO_set_read_buffer_size(bio, size); },
         Long(Bio, Long)>(),
    bind<"BIO_set_write_buffer_size",
         +[](BIO* bio, long size) { return BIO_set_write_buffer_size(bio, size); }, Long(Bio, Long)>(),
    bind<"BIO_set_buffer_read_data",
         +[](BIO* bio, void* data, long size) { return BIO_set_buffer_read_data(bio, data, size); },
         Long(Bio, VoidPtr, Long)>(),
};

}  // namespace bindings::primitives
