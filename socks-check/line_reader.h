// Cuts a stream into numbered lines, and those into words.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "socks-check/config.h"

namespace socks {

// A line too long for one read comes in pieces, each of which counts as a line.
class LineReader {
public:
    explicit LineReader(std::FILE* stream) : stream_{stream} {}

    // False at the end of the stream and after a read error. Ends the life of the last line's views.
    bool next();

    LineNumber number() const { return number_; }
    std::string_view text() const { return text_; }

    // The words ahead of any comment.
    std::vector<std::string_view> words() const;

    // The text or one of its words, and as output may quote it: with the mark in place of a password.
    PairValue value(std::string_view part) const;
    std::string censored(std::string_view part) const { return value(part).shown; }

private:
    void remember_cut_piece();
    std::optional<std::size_t> password_start() const;

    std::FILE* stream_;
    LineNumber number_ = 0;
    std::string piece_;
    std::string_view text_;
    bool cut_ = false;  // the line goes on in the next piece

    // What the earlier pieces of a long line mean for this one.
    bool inside_password_ = false;
    std::string lead_in_;
};

}  // namespace socks
