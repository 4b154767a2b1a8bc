// The arguments of -o and -g: a name from the system's database, or else a number.
#pragma once

#include <sys/types.h>

namespace installer {

uid_t user_id_or_die(const char* text);
gid_t group_id_or_die(const char* text);

}  // namespace installer
