// Takes a text apart from the left, piece by piece.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace socks {

// The text still to be split. An empty text holds one more, empty, piece; no text holds none.
using Cursor = std::optional<std::string_view>;

struct Piece {
    std::optional<std::string> text;
    char delimiter = '\0';  // What ended the piece, unless the text did.
};

// Takes the text up to the first of `delimiters`, and moves the cursor past that.
inline Piece split_at_any(Cursor& cursor, std::string_view delimiters) {
    if (!cursor) return {};
    const std::string_view rest = *cursor;
    const std::size_t end = rest.find_first_of(delimiters);
    if (end == std::string_view::npos) {
        cursor.reset();
        return {std::string{rest}};
    }
    cursor = rest.substr(end + 1);
    return {std::string{rest.substr(0, end)}, rest[end]};
}

}  // namespace socks
