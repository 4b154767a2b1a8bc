// The characters that XML 1.0 can carry, in text and in names.
#pragma once

#include "converter/encoding_check.h"
#include "converter/host.h"

namespace OpenSP {

bool isXmlChar(Char character);
bool isXmlNameStartChar(Char character);
bool isXmlNameChar(Char character);

bool isXmlName(Chars name);
// A name (or with `asToken`, a name token) of ASCII characters only, which every output encoding writes.
bool isAsciiXmlName(Chars name, bool asToken);

// Leaves out of a document's texts what XML cannot carry, not even as a character reference.
class CharacterFilter {
public:
    CharacterFilter(EncodingCheck& encoding, Host& host) : encoding_{encoding}, host_{host} {}

    // `text` itself when XML can carry all of it; else a copy without the rest, valid until the next call.
    // Each character left out is reported where it stands, counting from `start`.
    Chars legal(Chars text, const Location& start);

    // The same for a comment, a processing instruction or a literal, where no character reference can
    // stand for what the output encoding cannot write.
    Chars literal(Chars text, const Location& start);

private:
    Chars keep(Chars text, const Location& start, bool literal);

    EncodingCheck& encoding_;
    Host& host_;
    CharString buffer_;
};

}  // namespace OpenSP
