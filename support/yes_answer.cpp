#include "support/yes_answer.h"

#include <cstdio>
#include <cstdlib>

#include "support/allocation.h"

namespace support {

bool read_yes_answer() {
    char* line = nullptr;
    std::size_t capacity = 0;
    const ssize_t length = getdelim(&line, &capacity, '\n', stdin);
    const Block<char> owner{line};
    if (length <= 0) return false;
    if (line[length - 1] == '\n') line[length - 1] = '\0';
    return rpmatch(line) > 0;
}

}  // namespace support
