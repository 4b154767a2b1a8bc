// Loads the built plug-in as a host does, and checks it against the real user and group databases.
#include <dlfcn.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>

#include <array>
#include <climits>
#include <vector>

#include "nfsidmap-static/host_interface.h"
#include "tests/nfsidmap-static/host.h"

namespace idmap {
namespace {

// Drives the plug-in through the table its init function returns, with the global `host` supplying
// the configuration, collecting the log and injecting faults into sysconf and getpwnam_r. Each
// test loads the library anew and starts from a cleared `host`, where admin@SITE maps to an
// existing user and ghost@SITE to a missing one. Outputs are preset to this value, so that a write
// on a failing path shows. Results are 0 or a negated errno value.
constexpr unsigned untouched = 4242;

class Plugin : public testing::Test {
protected:
    void SetUp() override {
        host = {};
        host.static_section = {{"admin@SITE", "root"}, {"ghost@SITE", "no-such-user"}};
        idmap_verbosity = 0;

        // RTLD_NOW makes a symbol that the host fails to supply an error here, not at its first
        // use in a test.
        library_ = dlopen(PLUGIN_PATH, RTLD_NOW);
        ASSERT_TRUE(library_) << dlerror();
        table_ = reinterpret_cast<decltype(&libnfsidmap_plugin_init)>(
            dlsym(library_, "libnfsidmap_plugin_init"))();
    }

    void TearDown() override {
        // TearDown also runs after a failed load, when there is nothing to close.
        if (library_) dlclose(library_);
    }

    int map_to_ids(const char* principal) {
        uid_t uid = untouched;
        gid_t gid = untouched;
        return table_->principal_to_ids("krb5", principal, &uid, &gid);
    }

    // Both operations must fail alike, and leave every output alone.
    void expect_failure(const char* secname, const char* principal, int error) {
        uid_t uid = untouched;
        gid_t gid = untouched;
        int count = 1;
        EXPECT_EQ(table_->principal_to_ids(secname, principal, &uid, &gid), -error) << secname;
        // `gid` serves as an array of one group, matching the count of 1.
        EXPECT_EQ(table_->principal_to_grouplist(secname, principal, &gid, &count), -error) << secname;
        EXPECT_EQ(std::tuple(uid, gid, count), std::tuple(untouched, untouched, 1));
    }

    void* library_ = nullptr;
    const idmap_trans_table* table_ = nullptr;
};

TEST_F(Plugin, TableHasTheLayoutThatHostsExpect) {
    ASSERT_EQ(table_, dlsym(library_, "static_trans"));
    // The cast compiles only if the table is exactly as large as eight pointers, and the indices
    // below then pin each slot's place.
    const auto entries = std::bit_cast<std::array<const char*, 8>>(*table_);
    EXPECT_STREQ(entries[0], "static");
    EXPECT_EQ(entries[2], reinterpret_cast<const char*>(table_->principal_to_ids));
    EXPECT_EQ(entries[7], reinterpret_cast<const char*>(table_->principal_to_grouplist));
    for (const std::size_t empty : {1U, 3U, 4U, 5U, 6U}) EXPECT_EQ(entries[empty], nullptr);
}

TEST_F(Plugin, MapsToEveryUserOfTheSystem) {
    setpwent();
    while (const passwd* user = getpwent()) {
        SCOPED_TRACE(user->pw_name);
        host.static_section["someone"] = user->pw_name;
        uid_t uid = untouched;
        gid_t gid = untouched;
        EXPECT_EQ(table_->principal_to_ids("krb5", "someone", &uid, &gid), 0);
        EXPECT_EQ(std::pair(uid, gid), std::pair(user->pw_uid, user->pw_gid));

        // Both arrays start alike and are compared whole, so for a user in 3 groups the entries
        // from 3 on must still hold 4242. A user in more than 256 groups would not fit.
        std::vector<gid_t> groups(256, untouched), expected = groups;
        int count = 256, expected_count = count;
        getgrouplist(user->pw_name, user->pw_gid, expected.data(), &expected_count);
        EXPECT_EQ(table_->principal_to_grouplist("spkm3", "someone", groups.data(), &count), 0);
        EXPECT_EQ(std::pair(groups, count), std::pair(expected, expected_count));
    }
    endpwent();
    // Without this, an empty user database would pass unnoticed.
    EXPECT_TRUE(host.static_section.contains("someone"));
}

TEST_F(Plugin, ShortGroupArrayIsRefusedWithTheSizeNeeded) {
    gid_t group = untouched;
    int count = 0;
    EXPECT_EQ(table_->principal_to_grouplist("krb5", "admin@SITE", &group, &count), -ERANGE);
    EXPECT_GE(count, 1);
    EXPECT_EQ(group, untouched);
}

TEST_F(Plugin, RefusesWithoutLogging) {
    idmap_verbosity = 9;
    for (const char* secname : {"", "krb", "krb5p", "KRB5", "spkm", "spkm3i"}) {
        expect_failure(secname, "admin@SITE", EINVAL);
    }
    expect_failure("krb5", "stranger@SITE", ENOENT);
    // A buffer this large cannot be allocated. Under the address sanitizer, that gives a null
    // pointer only because the host sets allocator_may_return_null.
    host.suggested_size = LONG_MAX;
    expect_failure("krb5", "admin@SITE", ENOMEM);
    EXPECT_EQ(host.log, "");
}

TEST_F(Plugin, LogsByVerbosity) {
    const auto log_at = [&](int verbosity, const char* principal) {
        idmap_verbosity = verbosity;
        map_to_ids(principal);
        // The log is emptied as it is returned, so each expectation sees one call. The failure is
        // logged from level 0 up, the mapping only from 4.
        return std::exchange(host.log, "");
    };
    const std::string not_found = "static_getpwnam: name 'no-such-user' not found\n";
    EXPECT_EQ(log_at(-1, "ghost@SITE"), "");
    EXPECT_EQ(log_at(0, "ghost@SITE"), not_found);
    EXPECT_EQ(log_at(4, "ghost@SITE"),
              "static_getpwnam: name 'ghost@SITE' mapped to 'no-such-user'\n" + not_found);
    EXPECT_EQ(log_at(3, "admin@SITE"), "");
    EXPECT_EQ(log_at(4, "admin@SITE"), "static_getpwnam: name 'admin@SITE' mapped to 'root'\n");
}

TEST_F(Plugin, OnlyAnInterruptedLookupIsRepeated) {
    expect_failure("krb5", "ghost@SITE", ENOENT);
    // One call uses up both interruptions and then succeeds. The two EIO entries below serve one
    // operation each, as neither tries again.
    host.lookup_errors = {EINTR, EINTR};
    EXPECT_EQ(map_to_ids("admin@SITE"), 0);
    host.lookup_errors = {EIO, EIO};
    expect_failure("krb5", "admin@SITE", EIO);
    // The queue is empty now, so the real lookup runs and finds 4 bytes too few. The buffer is not
    // enlarged for another try.
    host.suggested_size = 4;
    expect_failure("krb5", "admin@SITE", ERANGE);
}

TEST_F(Plugin, ManagesWithoutASuggestedBufferSize) {
    // sysconf returns -1 when it has no limit to suggest, and a fixed size must take its place.
    host.suggested_size = -1;
    EXPECT_EQ(map_to_ids("admin@SITE"), 0);
    EXPECT_EQ(host.buffer_size, 16384U);
}

}  // namespace
}  // namespace idmap
