// System identifiers as XML wants them: URLs.
#pragma once

#include <optional>

#include "converter/host.h"

namespace OpenSP {

// Empty when there is nothing to write, as for a missing file; no value when the identifier has no URL.
// Opens the file, to learn where the catalogs and the search path lead. A file is named as a reader that
// takes ".." back by the spelling finds it.
std::optional<CharString> systemIdToUrl(const StringC& systemId, const Host& host, Messenger& messenger);

// Escapes all of ASCII but "/" and the unreserved characters of RFC 1738.
void appendUrlEscapedPath(Chars fileName, CharString& url);

// The path of one of our own files, with only those bytes escaped that a reader would reject or misread.
CharString pathToUrl(std::string_view path);

// Escapes only the double quote, which would end the literal.
CharString quotableUrl(Chars url);

}  // namespace OpenSP
