#include "support/make_directory.h"

#include <string>

#include "support/file_name.h"
#include "support/report.h"

namespace support {
namespace {

// `options` carries over from one ancestor to the next: below a directory that we made, no link is ours.
chdir_outcome enter_ancestor(const std::string& name, std::size_t start, savewd_state& state,
                             const ancestor_mkdir_fn& make_ancestor, unsigned& options) {
    const char* const component = &name[start];
    if (name.substr(start) == ".") return chdir_outcome::done;

    int make_error = 0;
    if (name.substr(start) == "..") {
        options = 0;
    } else {
        switch (make_ancestor(name.c_str(), component)) {
            case ancestor_outcome::made: options = chdir_nofollow | chdir_need_open; break;
            case ancestor_outcome::made_maybe_unreadable: options = chdir_nofollow; break;
            case ancestor_outcome::failed: make_error = errno; break;
        }
    }
    const chdir_outcome outcome = savewd_chdir(state, component, options);
    if (outcome == chdir_outcome::failed && errno == ENOENT && make_error != 0) errno = make_error;
    return outcome;
}

bool cannot_create(int error_number, const char* name) {
    return report_failure(error_number, "cannot create directory %s", name);
}

// The last component of a name, whose parent is the working directory.
class FinalDirectory {
public:
    FinalDirectory(const char* name, const char* component, const DirectoryAttributes& wanted)
        : name_{name}, component_{component}, wanted_{wanted} {}

    bool make(savewd_state& state, const dir_announce_fn& announce, bool may_exist, bool preserve_existing) {
        if (mkdir(component_, initial_mode()) == 0) {
            announce(name_);
            return (keeps_owner() && keeps_special_bits()) || finish_new(state);
        }
        const int mkdir_error = errno;
        may_exist = may_exist && mkdir_error != ENOENT;
        if (preserve_existing) return (may_exist && is_directory()) || cannot_create(mkdir_error, name_);
        if (adjust_existing(state)) return true;
        return may_exist && errno != ENOTDIR ? cannot_adjust(errno) : cannot_create(mkdir_error, name_);
    }

private:
    bool keeps_owner() const { return wanted_.owner == same_owner && wanted_.group == same_group; }
    bool keeps_special_bits() const {
        return !(wanted_.mode_bits & set_id_bits) && !(wanted_.mode & S_ISVTX);
    }

    // Keeps others out until the owner and the special bits are right.
    mode_t initial_mode() const {
        if (!keeps_owner()) return wanted_.mode & ~mode_t{S_IRWXG | S_IRWXO};
        if (!keeps_special_bits()) return wanted_.mode & ~mode_t{S_IWGRP | S_IWOTH};
        return wanted_.mode;
    }

    bool is_directory() const {
        const auto status = file_status(component_);
        return status && S_ISDIR(status->st_mode);
    }

    bool finish_new(savewd_state& state) const {
        const bool readable = wanted_.mode & S_IRUSR;
        const unsigned options = chdir_open_only | chdir_nofollow | (readable ? chdir_need_open : 0);
        OpenedDirectory opened;
        const chdir_outcome outcome = savewd_chdir(state, component_, options, &opened);
        if (outcome == chdir_outcome::delegated) return true;
        // What refuses the access that we have just granted is no longer our directory.
        if (outcome == chdir_outcome::failed && wanted_.mode & S_IXUSR) return cannot_adjust(errno);
        if (!opened.descriptor && readable) return cannot_adjust(opened.error_number);
        return fix_dir_owner_mode(std::move(opened.descriptor), name_after(outcome), true, wanted_) ||
               cannot_adjust(errno);
    }

    bool adjust_existing(savewd_state& state) const {
        OpenedDirectory opened;
        const chdir_outcome outcome = savewd_chdir(state, component_, chdir_open_only, &opened);
        return outcome == chdir_outcome::delegated ||
               fix_dir_owner_mode(std::move(opened.descriptor), name_after(outcome), false, wanted_);
    }

    const char* name_after(chdir_outcome outcome) const {
        return outcome == chdir_outcome::done ? "." : component_;
    }

    bool cannot_adjust(int error_number) const {
        const char* const format =
            keeps_owner() ? "cannot change permissions of %s" : "cannot change owner and permissions of %s";
        return report_failure(error_number, format, name_);
    }

    const char* name_;
    const char* component_;
    DirectoryAttributes wanted_;
};

bool change_owner(const Descriptor& descriptor, const char* name, bool just_made,
                  const DirectoryAttributes& wanted) {
    if (descriptor) return fchown(descriptor.get(), wanted.owner, wanted.group) == 0;
    return (just_made ? lchown : chown)(name, wanted.owner, wanted.group) == 0;
}

}  // namespace

AncestorWalk create_missing_ancestors(std::string_view name, savewd_state& state,
                                      const ancestor_mkdir_fn& make_ancestor) {
    const std::size_t last_start = name.size() - final_component(name).size();
    unsigned options = 0;
    std::size_t start = 0;  // The first component keeps the slashes that make it absolute.
    while (name.find_first_not_of('/', start) < last_start) {
        const std::size_t end = name.find('/', name.find_first_not_of('/', start));
        const std::string ancestor{name.substr(0, end)};
        const chdir_outcome outcome = enter_ancestor(ancestor, start, state, make_ancestor, options);
        if (outcome != chdir_outcome::done) return {outcome, end};
        start = name.find_first_not_of('/', end);
    }
    return {chdir_outcome::done, start};
}

bool mkdir_with_ancestors(const char* name, savewd_state& state, const ancestor_mkdir_fn& make_ancestor,
                          const dir_announce_fn& announce, const DirectoryAttributes& attributes,
                          bool preserve_existing) {
    if (*name != '/' && savewd_error_of(state) != 0) return cannot_create(savewd_error_of(state), name);

    const char* component = name;
    if (make_ancestor) {
        const auto [outcome, offset] = create_missing_ancestors(name, state, make_ancestor);
        const int error_number = errno;
        if (outcome == chdir_outcome::delegated) return true;
        if (outcome == chdir_outcome::failed) {
            return cannot_create(error_number, std::string{name, offset}.c_str());
        }
        component += offset;
    }
    return FinalDirectory{name, component, attributes}.make(state, announce, make_ancestor != nullptr,
                                                            preserve_existing);
}

bool fix_dir_owner_mode(Descriptor descriptor, const char* name, bool just_made,
                        const DirectoryAttributes& attributes) {
    const auto status = descriptor ? file_status(descriptor.get()) : file_status(name);
    if (!status) return false;
    if (!S_ISDIR(status->st_mode)) {
        errno = ENOTDIR;
        return false;
    }

    mode_t doubtful_bits = status->st_mode ^ attributes.mode;
    if ((attributes.owner != same_owner && attributes.owner != status->st_uid) ||
        (attributes.group != same_group && attributes.group != status->st_gid)) {
        if (!change_owner(descriptor, name, just_made, attributes)) return false;
        // A change of owner may have cleared them.
        if (status->st_mode & execute_bits) doubtful_bits |= status->st_mode & set_id_bits;
    }
    if (doubtful_bits & attributes.mode_bits) {
        const mode_t mode = attributes.mode | (status->st_mode & ALLPERMS & ~attributes.mode_bits);
        if ((descriptor ? fchmod(descriptor.get(), mode) : chmod(name, mode)) != 0) return false;
    }
    return descriptor.close();
}

}  // namespace support
