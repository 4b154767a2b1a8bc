// The escaping rules of XML.
#include "converter/xml_text.h"

namespace OpenSP {
namespace {

// Empty for a character that stands for itself.
std::string_view escapeOf(Char character, Escapes escapes) {
    switch (character) {
        case '&': return "&amp;";
        case '<': return "&lt;";
        case '>': return "&gt;";
        case '\t': return escapes.quotesAndControls ? "&#9;" : "";
        case '\n': return escapes.quotesAndControls ? "&#10;" : "";
        case '\r': return escapes.quotesAndControls ? "&#13;" : "";
        case '"': return escapes.quotesAndControls ? "&quot;" : "";
        case '\'': return escapes.apostrophes ? "&apos;" : "";
        default: return {};
    }
}

}  // namespace

XmlText& XmlText::writeEscapedChars(Chars chars, Escapes escapes) {
    size_t unwritten = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const std::string_view escape = escapeOf(chars[i], escapes);
        if (escape.empty()) continue;
        *this << chars.substr(unwritten, i - unwritten) << escape;
        unwritten = i + 1;
    }
    return *this << chars.substr(unwritten);
}

XmlText& XmlText::writeCharRef(Char character) {
    return *this << "&#" << std::to_string(character) << ';';
}

XmlText& XmlText::writePiChars(Chars chars) {
    for (const Char character : chars) {
        if (character == '>' && chars_.ends_with('?')) {
            *this << "&gt;";
        } else {
            *this << character;
        }
    }
    return *this;
}

XmlText& XmlText::writeComment(Chars chars) {
    *this << "<!--";
    for (size_t i = 0; i < chars.size(); ++i) {
        *this << chars[i];
        if (chars[i] == '-' && (i + 1 == chars.size() || chars[i + 1] == '-')) *this << ' ';
    }
    return *this << "-->";
}

XmlText& XmlText::writeEntityValue(Chars xml, char quote) {
    for (size_t i = 0; i < xml.size(); ++i) {
        // A character reference would be replaced when the declaration is read, which is too early.
        const bool startsCharRef = xml[i] == '&' && xml.substr(i + 1).starts_with('#');
        if (startsCharRef || xml[i] == '%' || xml[i] == static_cast<Char>(quote)) {
            writeCharRef(xml[i]);
        } else {
            *this << xml[i];
        }
    }
    return *this;
}

XmlText& XmlText::writeXmlDeclaration(Chars encodingName) {
    *this << "<?xml version=\"1.0\"";
    if (!encodingName.empty()) *this << " encoding=\"" << encodingName << '"';
    return *this << "?>";
}

}  // namespace OpenSP
