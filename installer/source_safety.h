// Whether making room for a copy would take a source away.
#pragma once

#include "installer/entries.h"

namespace installer {

// Whether `entry` is the source's own directory entry, a symbolic link that the source leads through, or
// the entry at which it arrives. Another hard link of the same file is none of these. A way that cannot
// be followed counts as leading through anything.
bool source_leads_through(const char* source, const EntryIdentity& entry);

// The same, or a link that a folder on the source's way goes through: replacing any of them takes the
// source away.
bool source_stands_on(const char* source, const EntryIdentity& entry);

// The same, where a way that cannot be followed counts as standing on nothing.
bool source_known_to_stand_on(const char* source, const EntryIdentity& entry);

// Whether `entry` is the folder of `name`, or a link that the way to that folder goes through. The strip
// program and the later operands of the run reach the folder by that way, so replacing such an entry
// would lead them to other files.
bool folder_way_stands_on(const char* name, const EntryIdentity& entry);

// Remembers those entries of the source and the links of its folders. Where the way cannot be followed
// to a file that is there, the set is marked incomplete.
void remember_source_entries(EntrySet& entries, const char* source);

// Whether replacing the destination is to be refused as a copy of a file onto itself. `source_file` is
// what the source resolves to, and `destination_entry` describes a link itself.
bool is_same_file(const char* source, const support::FileStatus& source_file, const Place& destination,
                  const support::FileStatus& destination_entry, bool with_backup);

}  // namespace installer
