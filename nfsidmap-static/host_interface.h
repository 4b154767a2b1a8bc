// What the identity-mapping library and a plug-in expect of each other.
#pragma once

#include <sys/types.h>

#pragma GCC visibility push(default)
extern "C" {

// Operations return 0 or a negated errno. Those that the plug-in does not offer are null.
struct idmap_trans_table {
    using NotOffered = void (*)();

    const char* name;
    NotOffered init;
    int (*principal_to_ids)(const char* secname, const char* principal, uid_t* uid, gid_t* gid);
    NotOffered name_to_uid;
    NotOffered name_to_gid;
    NotOffered uid_to_name;
    NotOffered gid_to_name;
    int (*principal_to_grouplist)(const char* secname, const char* principal, gid_t* groups, int* count);
};

// Defined by the plug-in.
extern const idmap_trans_table static_trans;
const idmap_trans_table* libnfsidmap_plugin_init();

// Defined by the host. The result of conf_get_str stays the host's, and is null if the key is not set.
const char* conf_get_str(const char* section, const char* key);
extern int idmap_verbosity;
[[gnu::format(printf, 1, 2)]] extern void (*idmap_log_func)(const char* format, ...);
}
#pragma GCC visibility pop
