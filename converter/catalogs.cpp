// Reads just enough of the catalog format to tell entries apart.
#include "converter/catalogs.h"

#include <algorithm>
#include <optional>

namespace OpenSP {
namespace {

// Scans the text of a catalog for the other catalogs it names, without parsing it fully. The scan
// pulls one token at a time, looks it up as a keyword and then takes as many parameters as that
// keyword has, so that a parameter spelt like a keyword is not mistaken for an entry. A BASE entry
// changes what later names are relative to, so entries have to be read in order. Tokens are views
// into the caller's text, and only what is returned is copied.
constexpr std::string_view blanks = " \t\r\n\f";

struct EntryType {
    std::string_view keyword;
    int parameters;
    // Counted from zero: DELEGATE has 1 because its catalog follows the prefix of public
    // identifiers.
    int catalogParameter;  // None when negative.
};

// Keywords must be in capitals here, since the comparison raises only the letters of the text. An
// entry type left out would have its parameters read as keywords.
constexpr EntryType entryTypes[] = {
    {"BASE", 1, -1},    {"CATALOG", 1, 0},   {"DELEGATE", 2, 1},  {"DOCTYPE", 2, -1},  {"DOCUMENT", 1, -1},
    {"DTDDECL", 2, -1}, {"ENTITY", 2, -1},   {"LINKTYPE", 2, -1}, {"NOTATION", 2, -1}, {"OVERRIDE", 1, -1},
    {"PUBLIC", 2, -1},  {"SGMLDECL", 1, -1}, {"SYSTEM", 2, -1},
};

// Names, and literals without their quotes. Comments are skipped.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_{text} {}

    std::optional<std::string_view> next() {
        for (;;) {
            skipPast(text_.find_first_not_of(blanks), 0);
            if (text_.empty()) return std::nullopt;
            if (!text_.starts_with("--")) break;
            // The search starts after the opening hyphens, so that they cannot close the comment
            // themselves. A comment that is never closed swallows the rest, and the next pass
            // finds no token.
            skipPast(text_.find("--", 2), 2);
        }
        const bool quoted = text_[0] == '"' || text_[0] == '\'';
        // The end is counted with the opening quote included. For 'a b' it is 4, the token is a b,
        // and skipping 4 and 1 more drops the closing quote too. Without a closing quote the token
        // runs to the end of the text.
        const size_t end = quoted ? text_.find(text_[0], 1) : text_.find_first_of(blanks);
        const std::string_view token = text_.substr(0, end).substr(quoted ? 1 : 0);
        skipPast(end, quoted ? 1 : 0);
        return token;
    }

private:
    // Drops the text before `position`, and `delimiter` characters more; all of it if there is no position.
    void skipPast(size_t position, size_t delimiter) {
        // The missing position is tested first, because adding a delimiter to npos would wrap
        // round to a small number. Removing more than the view holds is undefined, hence the
        // minimum.
        text_.remove_prefix(
            position == std::string_view::npos ? text_.size() : std::min(position + delimiter, text_.size()));
    }

    std::string_view text_;
};

const EntryType* entryTypeOf(std::string_view keyword) {
    // Clearing bit 0x20 turns a small ASCII letter into its capital, so c (0x63) matches C (0x43).
    const auto sameLetters = [](char a, char b) { return (a & ~0x20) == b; };
    const auto* type = std::ranges::find_if(entryTypes, [&](const EntryType& candidate) {
        return std::ranges::equal(keyword, candidate.keyword, sameLetters);
    });
    return type == std::end(entryTypes) ? nullptr : type;
}

// Replaces what follows the last slash of the base: a/b/catalog and c/d give a/b/c/d. A base
// without a slash adds nothing, and a name that starts with a slash stands alone.
std::string resolve(const std::string& base, std::string_view systemId) {
    if (systemId.starts_with('/')) return std::string{systemId};
    const size_t slash = base.rfind('/');
    return (slash == std::string::npos ? "" : base.substr(0, slash + 1)) + std::string{systemId};
}

}  // namespace

std::string NamedCatalog::path() const {
    return resolve(base, systemId);
}

std::vector<NamedCatalog> catalogsNamedIn(const std::string& path, std::string_view text) {
    std::vector<NamedCatalog> catalogs;
    std::string base = path;
    Tokens tokens{text};
    while (const std::optional<std::string_view> keyword = tokens.next()) {
        const EntryType* type = entryTypeOf(*keyword);
        // An unknown word is skipped alone, and the scan goes on with the token after it.
        if (!type) continue;
        for (int i = 0; i < type->parameters; ++i) {
            const std::optional<std::string_view> parameter = tokens.next();
            // The text ended within an entry. The outer loop then gets no token either and stops,
            // keeping the catalogs found so far.
            if (!parameter) break;
            // The base is copied as it stands now, so a later BASE does not affect this entry.
            if (i == type->catalogParameter) catalogs.push_back({base, std::string{*parameter}});
            // Resolved against the base in force, so several relative BASE entries build on one
            // another.
            if (type->keyword == "BASE") base = resolve(base, *parameter);
        }
    }
    return catalogs;
}

}  // namespace OpenSP
