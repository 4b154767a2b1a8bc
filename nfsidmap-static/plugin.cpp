// static: maps Kerberos 5 and SPKM-3 principals to local users through a table in the host's configuration.
#include <grp.h>

#include <cerrno>
#include <string_view>

#include "nfsidmap-static/host_interface.h"
#include "nfsidmap-static/user_lookup.h"

namespace idmap {
namespace {

UserLookup find_user(std::string_view secname, const char* principal) {
    if (secname != "krb5" && secname != "spkm3") return {nullptr, EINVAL};
    return static_getpwnam(principal);
}

int static_principal_to_ids(const char* secname, const char* principal, uid_t* uid, gid_t* gid) {
    const auto [user, error] = find_user(secname, principal);
    if (!user) return -error;
    *uid = user->pw_uid;
    *gid = user->pw_gid;
    return 0;
}

// When the array is too small, `count` receives the size needed.
int static_principal_to_grouplist(const char* secname, const char* principal, gid_t* groups, int* count) {
    const auto [user, error] = find_user(secname, principal);
    if (!user) return -error;
    return getgrouplist(user->pw_name, user->pw_gid, groups, count) < 0 ? -ERANGE : 0;
}

}  // namespace
}  // namespace idmap

const idmap_trans_table static_trans = {
    .name = "static",
    .init = nullptr,
    .principal_to_ids = idmap::static_principal_to_ids,
    .name_to_uid = nullptr,
    .name_to_gid = nullptr,
    .uid_to_name = nullptr,
    .gid_to_name = nullptr,
    .principal_to_grouplist = idmap::static_principal_to_grouplist,
};

const idmap_trans_table* libnfsidmap_plugin_init() {
    return &static_trans;
}
