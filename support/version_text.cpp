#include "support/version_text.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "support/program.h"

namespace support {
namespace {

constexpr const char* packager = "Varnoth";
constexpr const char* packager_version = "8.21 (p1.0)";

// One whole sentence for each number of authors, since languages join lists differently.
constexpr std::array author_formats{
    "Written by %s.\n",
    "Written by %s and %s.\n",
    "Written by %s, %s, and %s.\n",
    "Written by %s, %s, %s,\nand %s.\n",
    "Written by %s, %s, %s,\n%s, and %s.\n",
    "Written by %s, %s, %s,\n%s, %s, and %s.\n",
    "Written by %s, %s, %s,\n%s, %s, %s, and %s.\n",
    "Written by %s, %s, %s,\n%s, %s, %s, %s,\nand %s.\n",
    "Written by %s, %s, %s,\n%s, %s, %s, %s,\n%s, and %s.\n",
    "Written by %s, %s, %s,\n%s, %s, %s, %s,\n%s, %s, and others.\n",
};

using Authors = std::array<const char*, author_formats.size()>;

void print_authors(std::FILE* stream, std::span<const char* const> authors) {
    if (authors.empty()) std::abort();
    Authors names{};
    const std::size_t count = std::min(authors.size(), names.size());
    std::copy_n(authors.begin(), count, names.begin());
    // A format ignores the arguments that it has no use for.
    std::apply([&](auto... name) { std::fprintf(stream, translate(author_formats[count - 1]), name...); },
               names);
}

}  // namespace

void print_version_text_n(std::FILE* stream, const char* command, const char* package, const char* version,
                          std::span<const char* const> authors) {
    if (command) {
        std::fprintf(stream, "%s (%s) %s\n", command, package, version);
    } else {
        std::fprintf(stream, "%s %s\n", package, version);
    }
    std::fprintf(stream, translate("Packaged by %s (%s)\n"), packager, packager_version);
    std::fputs(translate("Copyright the authors. Your distributor states the terms of use.\n"), stream);
    print_authors(stream, authors);
}

void print_version_text_list(std::FILE* stream, const char* command, const char* package, const char* version,
                             const char* const* authors) {
    std::size_t count = 0;
    while (authors[count]) ++count;
    print_version_text_n(stream, command, package, version, {authors, count});
}

void print_version_text_va(std::FILE* stream, const char* command, const char* package, const char* version,
                           std::va_list authors) {
    Authors names{};
    std::size_t count = 0;
    for (; count < names.size(); ++count) {
        names[count] = va_arg(authors, const char*);
        if (!names[count]) break;
    }
    print_version_text_n(stream, command, package, version, {names.data(), count});
}

void print_report_address_lines() {
    std::printf(translate("\nReport bugs to: %s\n"), bug_address);
    std::printf(translate("Report %s bugs to: %s\n"), packager, "https://bugs.example.org/");
    std::printf(translate("%s home page: <%s>\n"), "hobwerk", home_page_address);
    std::printf(translate("General help using this software: <%s>\n"), help_address);
}

}  // namespace support
