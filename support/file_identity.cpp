#include "support/file_identity.h"

#include "support/file_name.h"
#include "support/string_hash.h"

namespace support {
namespace {

file_identity identity_of(std::string_view name, const FileStatus& status) {
    return {std::string{name}, status.st_ino, status.st_dev};
}

bool same_file(const file_identity& a, const file_identity& b) {
    return a.inode == b.inode && a.device == b.device;
}

}  // namespace

std::size_t file_identity_hash(const file_identity& file, std::size_t bucket_count) {
    return (file.inode ^ string_hash_rotl9(file.path, bucket_count)) % bucket_count;
}

std::size_t file_identity_hash_ino(const file_identity& file, std::size_t bucket_count) {
    return file.inode % bucket_count;
}

bool file_identity_equal(const file_identity& a, const file_identity& b) {
    return same_file(a, b) && names_same_entry(a.path, b.path);
}

bool file_identity_equal_names(const file_identity& a, const file_identity& b) {
    return same_file(a, b) && a.path == b.path;
}

void file_identity_free(file_identity* file) {
    delete file;
}

void remember_file_identity(chain_hash<file_identity>* table, std::string_view name,
                            const FileStatus& status) {
    if (!table) return;
    auto* const file = new file_identity{identity_of(name, status)};
    const file_identity* const stored = chain_hash_insert(*table, file);
    if (!stored) die_memory_exhausted();
    if (stored != file) file_identity_free(file);
}

bool file_identity_seen(const chain_hash<file_identity>* table, std::string_view name,
                        const FileStatus& status) {
    return table && chain_hash_lookup(*table, identity_of(name, status));
}

}  // namespace support
