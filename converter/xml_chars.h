// The characters that XML 1.0 can carry, in text and in names.
#pragma once

#include "converter/host.h"

namespace OpenSP {

bool isXmlChar(Char character);
bool isXmlNameStartChar(Char character);
bool isXmlNameChar(Char character);

bool isXmlName(Chars name);

// Leaves out of a document's texts what XML cannot carry, not even as a character reference.
class CharacterFilter {
public:
    explicit CharacterFilter(Host& host) : host_{host} {}

    // `text` itself when XML can carry all of it; else a copy without the rest, valid until the next call.
    // Each character left out is reported where it stands, counting from `start`.
    Chars legal(Chars text, const Location& start);

private:
    Host& host_;
    CharString buffer_;
};

}  // namespace OpenSP
