#include "socks-check/line_reader.h"

#include <algorithm>

#include "socks-check/password.h"

namespace socks {
namespace {

constexpr std::size_t max_piece_size = 8191;
constexpr std::size_t max_words = 10;
constexpr std::string_view blanks = " \t";

// As fgets, whose result would not tell how far a line with a NUL byte goes.
std::string read_piece(std::FILE* stream) {
    std::string piece;
    while (piece.size() < max_piece_size && !piece.ends_with('\n')) {
        const int c = std::getc(stream);
        if (c == EOF) break;
        piece += static_cast<char>(c);
    }
    return piece;
}

}  // namespace

bool LineReader::next() {
    remember_cut_piece();
    piece_ = read_piece(stream_);
    cut_ = piece_.size() == max_piece_size && !piece_.ends_with('\n');
    text_ = piece_.c_str();
    if (text_.ends_with('\n')) text_.remove_suffix(1);
    ++number_;
    return !piece_.empty() && !std::ferror(stream_);
}

std::vector<std::string_view> LineReader::words() const {
    std::vector<std::string_view> words;
    std::size_t start = text_.find_first_not_of(blanks);
    while (start != std::string_view::npos && text_[start] != '#' && words.size() < max_words) {
        const std::size_t end = text_.find_first_of(blanks, start);
        words.push_back(text_.substr(start, end - start));
        start = text_.find_first_not_of(blanks, end);
    }
    return words;
}

PairValue LineReader::value(std::string_view part) const {
    const auto offset = static_cast<std::size_t>(part.data() - text_.data());
    const std::optional<std::size_t> secret = password_start();
    if (!secret || *secret >= offset + part.size()) return {std::string{part}, std::string{part}};
    const std::string_view visible = part.substr(0, std::max(*secret, offset) - offset);
    return {std::string{part}, std::string{visible} + std::string{hidden_mark}, true};
}

// The cut may fall inside a password, or inside its key, or between a key and its sign.
void LineReader::remember_cut_piece() {
    inside_password_ = cut_ && password_start();
    lead_in_ = cut_ ? piece_.substr(piece_.size() - max_misspelt_key_size) : "";
}

std::optional<std::size_t> LineReader::password_start() const {
    if (inside_password_) return 0;
    const LineGoesOn goes_on = cut_ ? LineGoesOn::yes : LineGoesOn::no;
    const std::optional<std::size_t> start = find_password(lead_in_ + piece_, goes_on);
    if (!start) return std::nullopt;
    return std::max(*start, lead_in_.size()) - lead_in_.size();
}

}  // namespace socks
