// mirelo: parses and validates an SGML document, and writes an equivalent XML document.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <new>

#include "converter/mirelo_app.h"
#include "converter/staged_file.h"

namespace {

// A file opened later must not take the place of a closed standard stream. Using one still fails.
void reserveStandardDescriptors() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) < 0) {
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    reserveStandardDescriptors();
    // So that the write fails instead, and is reported.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    OpenSP::removeStagedFilesOnAbruptEnd();
    // The library puts its own in place when it runs, and MireloApp ours again.
    std::set_new_handler(OpenSP::endForLackOfMemory);

    MireloApp app;
    return app.run(argc, argv);
}
