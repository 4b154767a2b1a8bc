// XML under construction, with the escapes that each context needs.
#pragma once

#include "converter/opensp.h"

namespace OpenSP {

// What is escaped besides "&", "<" and ">".
struct Escapes {
    bool quotesAndControls = false;
    bool apostrophes = false;
};

constexpr Escapes attributeEscapes{.quotesAndControls = true};

class XmlText {
public:
    XmlText& operator<<(char ascii) { return *this << static_cast<Char>(ascii); }
    XmlText& operator<<(const StringC& string) { return *this << view(string); }
    XmlText& operator<<(Char character) {
        chars_.push_back(character);
        return *this;
    }
    XmlText& operator<<(Chars chars) {
        chars_.append(chars);
        return *this;
    }
    XmlText& operator<<(std::string_view ascii) {
        for (const char character : ascii) *this << character;
        return *this;
    }

    XmlText& writeEscapedChars(Chars chars, Escapes escapes = {});
    XmlText& writeCharRef(Char character);
    XmlText& writeEntityRef(Chars name) { return *this << '&' << name << ';'; }

    // Text for the inside of a processing instruction, unchanged unless it would end it.
    XmlText& writePiChars(Chars chars);

    XmlText& writeComment(Chars chars);

    // The inside of a literal between two `quote`s whose replacement text is exactly `xml`.
    XmlText& writeEntityValue(Chars xml, char quote);

    // Without an encoding attribute when the name is empty.
    XmlText& writeXmlDeclaration(Chars encodingName);

    Chars chars() const { return chars_; }
    size_t size() const { return chars_.size(); }
    void truncate(size_t size) { chars_.resize(size); }

private:
    CharString chars_;
};

}  // namespace OpenSP
