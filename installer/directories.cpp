/*
 * Makes directories in two ways: each operand as a directory of its own, or just what is missing
 * above a destination. Both leave the walk along the name to the support library and pass it
 * callbacks that make a missing parent and, in verbose mode, announce it. A savewd_state goes with
 * the walk, and make_leading_directories uses it to return to the working directory before it
 * ends.
 */
#include "installer/directories.h"

#include <error.h>

#include <cstdarg>
#include <cstdio>
#include <functional>

#include "support/make_directory.h"
#include "support/program.h"
#include "support/quote.h"

namespace installer {
namespace {

using support::ancestor_outcome;

[[gnu::format(printf, 2, 3)]] void print_with_program_name(std::FILE* stream, const char* format, ...) {
    std::fprintf(stream, "%s: ", support::current_program_name);
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stream, format, arguments);
    va_end(arguments);
    std::fputc('\n', stream);
}

void report_created_dir(const char* name) {
    print_with_program_name(stdout, support::translate("creating directory %s"),
                            support::quote_for_msg(name));
}

void on_dir_created(const copy_options& options, const char* name) {
    if (options.verbose) report_created_dir(name);
}

// mkdir gets `component`, while the message shows `name`. After a failure errno still holds
// mkdir's cause. The umask is 0 from main on, so it takes no bit from default_mode.
ancestor_outcome make_missing_parent(const copy_options& options, const char* name, const char* component) {
    if (mkdir(component, default_mode) != 0) return ancestor_outcome::failed;
    on_dir_created(options, name);
    return ancestor_outcome::made;
}

int make_dir_operand(const install_settings& settings, const char* name, support::savewd_state& state) {
    // bind_front stores copies of its arguments, and copy_options cannot be copied because it owns
    // its sets through unique_ptr. The reference wrapper is stored instead.
    const auto options = std::cref(settings.copy);
    const bool made = support::mkdir_with_ancestors(
        name, state, std::bind_front(make_missing_parent, options), std::bind_front(on_dir_created, options),
        {settings.dir_mode, settings.dir_mode_bits, settings.owner_id, settings.group_id}, false);
    return made ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Reads errno, so it must run before another call can change it.
void report_no_leading_directories(const char* destination) {
    error(0, errno, support::translate("cannot create directory %s"), destination);
}

}  // namespace

bool install_directories(std::span<char* const> names, const install_settings& settings) {
    return support::savewd_each_name(names, std::bind_front(make_dir_operand, std::cref(settings))) ==
           EXIT_SUCCESS;
}

// The walk enters each directory, so the way back is kept even when both operands are absolute.
bool make_leading_directories(const char* destination, const copy_options& options) {
    support::savewd_state state;
    const auto walk = support::create_missing_ancestors(
        destination, state, std::bind_front(make_missing_parent, std::cref(options)));
    const bool failed = walk.outcome == support::chdir_outcome::failed;
    if (failed) report_no_leading_directories(destination);

    // A negative status means that the way back failed. It is reported only after a successful
    // walk, so the destination gets one such message at most.
    const int status = support::savewd_restore(state, failed ? EXIT_FAILURE : EXIT_SUCCESS);
    if (status < 0 && !failed) report_no_leading_directories(destination);
    return status == EXIT_SUCCESS && !failed;
}

}  // namespace installer
