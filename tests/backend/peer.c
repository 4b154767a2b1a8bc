// The C side of the tests: variables to look up, and callers that the C library does not offer.
#include <errno.h>

int counter = 7;
int table[3] = {1, 2, 3};
const char* greeting = "hello";

// Returns errno as the hook left it.
int call_with_errno(int value, void (*hook)(void)) {
    errno = value;
    hook();
    return errno;
}

// The result of a slot that has failed, which a caller in Python would only see as the exception.
int failed_result(int (*slot)(void*), void* object, void (*clear_exception)(void)) {
    const int result = slot(object);
    clear_exception();
    return result;
}

// Uses what a function returns, as C code that keeps no reference to the function would.
int doubled(int (*produce)(void)) {
    return 2 * produce();
}
