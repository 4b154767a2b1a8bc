#include "pymodules/grp/group_record.h"

namespace groups {
namespace {

std::optional<GroupRecord> copy_if_found(const group* record) {
    if (!record) return std::nullopt;
    return copy_of(*record);
}

// One pass over the database, closed however it ends.
class GroupScan {
public:
    GroupScan() { setgrent(); }
    GroupScan(const GroupScan&) = delete;
    GroupScan& operator=(const GroupScan&) = delete;
    ~GroupScan() { endgrent(); }

    const group* next() { return getgrent(); }
};

}  // namespace

GroupRecord copy_of(const group& record) {
    GroupRecord copy{record.gr_name, std::nullopt, record.gr_gid, {}};
    if (record.gr_passwd) copy.password = record.gr_passwd;
    for (char** member = record.gr_mem; *member; ++member) copy.members.emplace_back(*member);
    return copy;
}

std::optional<GroupRecord> find_group(gid_t gid) {
    return copy_if_found(getgrgid(gid));
}

std::optional<GroupRecord> find_group(const char* name) {
    return copy_if_found(getgrnam(name));
}

std::vector<GroupRecord> every_group() {
    std::vector<GroupRecord> records;
    for (GroupScan scan; const group* record = scan.next();) records.push_back(copy_of(*record));
    return records;
}

}  // namespace groups
