#include "support/report.h"

#include <error.h>

#include <cstdlib>

#include "support/program.h"
#include "support/quote.h"
#include "support/saved_errno.h"

namespace support {
namespace {

void report(int status, int error_number, const char* format, const char* first, const char* second) {
    // A format ignores the arguments that it has no use for.
    error(status, error_number, translate(format), first ? quote_for_msg_slot(0, first) : "",
          second ? quote_for_msg_slot(1, second) : "");
}

}  // namespace

bool report_failure(int error_number, const char* format, const char* first, const char* second) {
    const SavedErrno saved;
    report(0, error_number, format, first, second);
    return false;
}

void report_fatal(int error_number, const char* format, const char* name) {
    report(failure_exit_code, error_number, format, name, nullptr);
    std::abort();  // error() returns when the status is 0.
}

}  // namespace support
