// The answer to --version, and the addresses under --help.
#pragma once

#include <array>
#include <concepts>
#include <cstdarg>
#include <cstdio>
#include <span>

namespace support {

inline constexpr const char* bug_address = "bug-hobwerk@example.org";
inline constexpr const char* home_page_address = "https://example.org/hobwerk/";
inline constexpr const char* help_address = "https://example.org/help/";

// `command` may be null. There must be an author; those after the ninth become "others".
void print_version_text_n(std::FILE* stream, const char* command, const char* package, const char* version,
                          std::span<const char* const> authors);

// In these two a null pointer ends the authors.
void print_version_text_list(std::FILE* stream, const char* command, const char* package, const char* version,
                             const char* const* authors);
void print_version_text_va(std::FILE* stream, const char* command, const char* package, const char* version,
                           std::va_list authors);

void print_version_text(std::FILE* stream, const char* command, const char* package, const char* version,
                        std::convertible_to<const char*> auto... authors) {
    const std::array<const char*, sizeof...(authors) + 1> list{authors..., nullptr};
    print_version_text_list(stream, command, package, version, list.data());
}

// Writes to standard output.
void print_report_address_lines();

}  // namespace support
