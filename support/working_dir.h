// A record of the working directory to return to, and a chdir for names of any length. A failure leaves
// its cause in errno.
#pragma once

#include "support/allocation.h"
#include "support/descriptor.h"

namespace support {

struct working_dir_record {
    Descriptor desc;
    Block<char> name;  // only if the directory could not be opened
};

bool record_working_dir(working_dir_record& record);
bool return_to_working_dir(const working_dir_record& record);
void release_working_dir_record(working_dir_record& record);

[[noreturn]] void die_cannot_save_cwd(int error_number);
[[noreturn]] void die_cannot_restore_cwd(int error_number);

// After a failure the working directory is unchanged.
bool chdir_long(const char* directory);

}  // namespace support
