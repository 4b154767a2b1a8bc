// Records of the group database, copied out of the C library's storage.
//
// getgrgid, getgrnam and getgrent return a record in storage that the library owns and reuses at the next
// call, or restarts with the scan. Making any Python object can start a collection whose finalizers call
// them again, or let the interpreter lock go so that another thread does. So a record is copied whole
// here, where no Python code runs, and only the copy ever reaches the code that makes objects.
#pragma once

#include <grp.h>

#include <optional>
#include <string>
#include <vector>

namespace groups {

struct GroupRecord {
    std::string name;
    std::optional<std::string> password;  // Nothing when the record has no password field.
    gid_t gid = 0;
    std::vector<std::string> members;
};

// A failed allocation throws std::bad_alloc; the database is closed again all the same.
GroupRecord copy_of(const group& record);
std::optional<GroupRecord> find_group(gid_t gid);
std::optional<GroupRecord> find_group(const char* name);
std::vector<GroupRecord> every_group();

}  // namespace groups
