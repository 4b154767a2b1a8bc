// The parser library, and standard views of its strings.
#pragma once

// The other headers depend on this one without including it.
#include <OpenSP/config.h>

#include <OpenSP/ErrnoMessageArg.h>
#include <OpenSP/ErrorCountEventHandler.h>
#include <OpenSP/InputSource.h>
#include <OpenSP/MessageArg.h>
#include <OpenSP/MessageModule.h>
#include <OpenSP/ParserApp.h>
#include <OpenSP/PosixStorage.h>
#include <OpenSP/StorageManager.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace OpenSP {

// The generic traits would pass the null pointer of an empty view to memcpy().
struct CharTraits : std::char_traits<Char> {
    static Char* copy(Char* to, const Char* from, size_t count) {
        std::copy_n(from, count, to);
        return to;
    }
};

using Chars = std::basic_string_view<Char, CharTraits>;
using CharString = std::basic_string<Char, CharTraits>;

// The parser delimits lines with these two. Every line end that we write is a record end too.
constexpr char recordEnd = '\r';
constexpr char recordStart = '\n';

inline Chars view(const StringC& string) {
    return {string.data(), string.size()};
}

inline StringC toStringC(Chars chars) {
    return {chars.data(), chars.size()};
}

inline CharString widen(std::string_view bytes) {
    CharString chars;
    for (const char byte : bytes) chars += static_cast<unsigned char>(byte);
    return chars;
}

inline bool contains(Chars chars, std::string_view ascii) {
    return chars.find(widen(ascii)) != Chars::npos;
}

}  // namespace OpenSP
