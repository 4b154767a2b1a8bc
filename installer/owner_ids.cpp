/*
 * Turns the text for a user or group into an ID. The database is asked first, so a name made of
 * digits wins over the number it spells; text that is neither ends the process.
 */
#include "installer/owner_ids.h"

#include <grp.h>
#include <pwd.h>

#include <limits>

#include "support/report.h"
#include "support/unsigned_number.h"

namespace installer {
namespace {

// The largest value is no ID: chown takes it for "unchanged".
template <class Id>
Id number_or_die(const char* text, const char* complaint) {
    unsigned long number = 0;
    // Checked before the cast, which could cut a larger number down to another ID.
    if (support::xstrtoul(text, nullptr, 0, number, "") != support::conv_ok ||
        number >= std::numeric_limits<Id>::max()) {
        support::report_fatal(0, complaint, text);
    }
    return static_cast<Id>(number);
}

}  // namespace

uid_t user_id_or_die(const char* text) {
    const passwd* entry = getpwnam(text);
    // The entry lies in storage that getpwnam owns, so the ID is copied out before endpwent.
    const uid_t id = entry ? entry->pw_uid : number_or_die<uid_t>(text, "invalid user %s");
    endpwent();
    return id;
}

gid_t group_id_or_die(const char* text) {
    const group* entry = getgrnam(text);
    const gid_t id = entry ? entry->gr_gid : number_or_die<gid_t>(text, "invalid group %s");
    endgrent();
    return id;
}

}  // namespace installer
