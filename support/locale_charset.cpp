#include "support/locale_charset.h"

#include <fcntl.h>
#include <langinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/descriptor.h"

namespace support {
namespace {

struct Alias {
    std::string name;
    std::string canonical;
};

struct CloseStream {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, CloseStream>;

Stream open_alias_file() {
    const char* directory = std::getenv("CHARSETALIASDIR");
    std::string path = directory && *directory ? directory : "/usr/lib";
    if (!path.ends_with('/')) path += '/';
    path += "charset.alias";

    Descriptor file{open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    Stream stream{file ? fdopen(file.get(), "r") : nullptr};
    if (stream) file.release();
    return stream;
}

// Moves to the next word; false at the end of the file.
bool skip_blanks_and_comments(std::FILE* stream) {
    bool in_comment = false;
    for (int c = std::getc(stream); c != EOF; c = std::getc(stream)) {
        in_comment = c == '#' || (in_comment && c != '\n');
        if (!in_comment && c != ' ' && c != '\t' && c != '\n') return std::ungetc(c, stream) != EOF;
    }
    return false;
}

std::vector<Alias> read_aliases() {
    std::vector<Alias> aliases;
    const Stream stream = open_alias_file();
    while (stream && skip_blanks_and_comments(stream.get())) {
        char name[51];
        char canonical[51];
        if (std::fscanf(stream.get(), "%50s %50s", name, canonical) < 2) break;
        aliases.push_back({name, canonical});
    }
    return aliases;
}

}  // namespace

std::string_view locale_charset_name() {
    // Never destroyed: exit handlers quote names too.
    static const auto& charset_aliases = *new std::vector{read_aliases()};

    const char* codeset = nl_langinfo(CODESET);
    std::string_view name = codeset ? codeset : "";
    const auto match = std::ranges::find_if(
        charset_aliases, [name](const Alias& alias) { return alias.name == name || alias.name == "*"; });
    if (match != charset_aliases.end()) name = match->canonical;
    return name.empty() ? "ASCII" : name;
}

}  // namespace support
