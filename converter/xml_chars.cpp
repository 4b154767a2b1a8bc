// The character classes of XML 1.0, fifth edition.
#include "converter/xml_chars.h"

#include <algorithm>
#include <span>

#include "converter/messages.h"

namespace OpenSP {
namespace {

// Decides which characters XML text and names admit, and filters text by that. The range tables
// define the name classes, and the ASCII lookup is computed from them at compile time, so a change
// to a range reaches both. The filter hands text back untouched when every character passes, and
// otherwise gathers the rest in its buffer and reports each one dropped.
struct Range {
    Char first;
    Char last;
};

constexpr Range nameStartRanges[] = {
    {':', ':'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},
    {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
    {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
};

// Characters that may continue a name but not begin it. The full class is this table together with
// the one above, so a check needs both.
constexpr Range otherNameRanges[] = {
    {'-', '.'}, {'0', '9'}, {0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040},
};

constexpr bool isIn(Char character, std::span<const Range> ranges) {
    return std::ranges::any_of(
        ranges, [character](Range range) { return character >= range.first && character <= range.last; });
}

// Names are checked at every tag, and almost all of their characters are ASCII.
struct AsciiNameClasses {
    bool start[128]{};
    bool other[128]{};
};

constexpr AsciiNameClasses asciiNameClasses = [] {
    AsciiNameClasses classes;
    for (Char character = 0; character < 128; ++character) {
        classes.start[character] = isIn(character, nameStartRanges);
        // Includes the start characters, so a single lookup settles whether a character may
        // continue a name.
        classes.other[character] = classes.start[character] || isIn(character, otherNameRanges);
    }
    return classes;
}();

// Most text lies in this stretch, which one comparison tells.
constexpr bool isPlainXmlChar(Char character) {
    // Needs an unsigned `Char` at least as wide as int: 0x1F minus 0x20 then wraps to a huge value
    // and fails, while 0xD7FF passes and 0xD800 does not.
    return character - 0x20 < 0xD800 - 0x20;
}

}  // namespace

bool isXmlChar(Char character) {
    if (isPlainXmlChar(character)) return true;
    if (character < 0x20) return character == '\t' || character == '\n' || character == '\r';
    // The gaps leave out the surrogates, 0xFFFE and 0xFFFF.
    return (character >= 0xE000 && character <= 0xFFFD) || (character >= 0x10000 && character <= 0x10FFFF);
}

bool isXmlNameStartChar(Char character) {
    return character < 128 ? asciiNameClasses.start[character] : isIn(character, nameStartRanges);
}

bool isXmlNameChar(Char character) {
    if (character < 128) return asciiNameClasses.other[character];
    return isIn(character, nameStartRanges) || isIn(character, otherNameRanges);
}

bool isAsciiXmlName(Chars name, bool asToken) {
    // Emptiness and the ASCII range are tested before the lookup, which has only 128 entries. As a
    // token `1st` passes, but not as a name.
    if (name.empty() || name[0] >= 128 ||
        !(asToken ? asciiNameClasses.other : asciiNameClasses.start)[name[0]]) {
        return false;
    }
    return std::all_of(name.begin() + 1, name.end(),
                       [](Char character) { return character < 128 && asciiNameClasses.other[character]; });
}

bool isXmlName(Chars name) {
    return !name.empty() && isXmlNameStartChar(name[0]) && std::ranges::all_of(name, isXmlNameChar);
}

Chars CharacterFilter::legal(Chars text, const Location& start) {
    return keep(text, start, false);
}

Chars CharacterFilter::literal(Chars text, const Location& start) {
    return keep(text, start, true);
}

Chars CharacterFilter::keep(Chars text, const Location& start, bool literal) {
    const auto kept = [&](Char character) {
        return isXmlChar(character) && (!literal || encoding_.canEncode(character));
    };
    // The usual case costs no copy, and the result is then the caller's own text.
    if (std::ranges::all_of(text, kept)) return text;
    // A result from the buffer lasts until the next call that drops something, and must not be
    // passed in as `text`, since it is emptied here before the text is read.
    buffer_.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (kept(text[i])) {
            buffer_ += text[i];
            continue;
        }
        Location where = start;
        where += static_cast<Index>(i);
        // A character that is both illegal and not encodable is reported as not allowed.
        host_.reportErrorAt(where,
                            isXmlChar(text[i]) ? XmlOutputHandlerMessages::characterNotEncodable
                                               : XmlOutputHandlerMessages::characterNotAllowed,
                            text[i]);
    }
    return buffer_;
}

}  // namespace OpenSP
