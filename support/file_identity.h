// Sets of files that have been seen under a name.
#pragma once

#include <string>
#include <string_view>

#include "support/chain_hash.h"
#include "support/file_status.h"

namespace support {

struct file_identity {
    std::string path;
    ino_t inode;
    dev_t device;
};

// The callbacks for a chain_hash. Only the hash by inode lets a file be found under another spelling of
// its name.
std::size_t file_identity_hash(const file_identity& file, std::size_t bucket_count);
std::size_t file_identity_hash_ino(const file_identity& file, std::size_t bucket_count);
bool file_identity_equal(const file_identity& a, const file_identity& b);
bool file_identity_equal_names(const file_identity& a, const file_identity& b);
void file_identity_free(file_identity* file);

// A null table remembers nothing.
void remember_file_identity(chain_hash<file_identity>* table, std::string_view name,
                            const FileStatus& status);
bool file_identity_seen(const chain_hash<file_identity>* table, std::string_view name,
                        const FileStatus& status);

}  // namespace support
