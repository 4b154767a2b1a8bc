// Reading an unsigned number that may end in a multiplier, such as 12k or 3MB.
#pragma once

namespace support {

enum class strtoul_status {
    conv_ok = 0,
    conv_overflow = 1,    // the value is ULONG_MAX
    conv_bad_suffix = 2,  // the value is that of what precedes the bad part
    conv_bad_suffix_overflow = conv_overflow | conv_bad_suffix,
    conv_invalid = 4,  // no value is stored
};
using enum strtoul_status;

// `suffixes` lists the multiplier letters to accept; a "0" among them lets "B" or "D" after a letter choose
// powers of 1000, and "iB" powers of 1024. With null, what follows the number is not examined. `end`, which
// may be null, receives the first byte that was not used.
strtoul_status xstrtoul(const char* text, const char** end, int base, unsigned long& value,
                        const char* suffixes);

}  // namespace support
