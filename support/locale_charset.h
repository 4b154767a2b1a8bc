// The character set of the current locale.
#pragma once

#include <string_view>

namespace support {

// Never empty. The aliases of "charset.alias" in $CHARSETALIASDIR or /usr/lib apply; that file is read
// once. The name is valid until the locale changes.
std::string_view locale_charset_name();

}  // namespace support
