#include "backend/closure_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>

namespace backend {
namespace {

std::size_t page_size() {
    static const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

// The lines of a file; none if it cannot be opened.
class Lines {
public:
    explicit Lines(const char* path) : file_{std::fopen(path, "re")} {}
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() {
        std::free(line_);
        if (file_) std::fclose(file_);
    }

    // Null at the end.
    const char* next() { return file_ && getline(&line_, &capacity_, file_) >= 0 ? line_ : nullptr; }

private:
    std::FILE* file_;
    char* line_ = nullptr;
    std::size_t capacity_ = 0;
};

// Such a kernel refuses memory that is both writable and executable, and runs the trampolines itself.
bool pax_trampoline_emulation_on(const char* status_file) {
    Lines lines{status_file};
    while (const char* line = lines.next()) {
        if (!std::string_view{line}.starts_with("PaX:")) continue;
        char second_flag = 0;
        return std::sscanf(line, "%*s %*c%c", &second_flag) == 1 && second_flag == 'E';
    }
    return false;
}

}  // namespace

constinit ClosurePool closure_pool{"/proc/self/status"};

ffi_closure* ClosurePool::take() {
    if (!free_) refill();
    if (!free_) return nullptr;
    return &std::exchange(free_, free_->next_free)->closure;
}

void ClosurePool::give_back(ffi_closure* closure) {
    auto* slot = reinterpret_cast<Slot*>(closure);
    slot->next_free = std::exchange(free_, slot);
}

void ClosurePool::refill() {
    if (!emulates_trampolines_) emulates_trampolines_ = pax_trampoline_emulation_on(status_file_);
    const int protection = PROT_READ | PROT_WRITE | (*emulates_trampolines_ ? 0 : PROT_EXEC);

    constexpr double growth = 1.3;
    const std::size_t pages = static_cast<std::size_t>(static_cast<double>(pages_per_refill_) * growth) + 1;
    const std::size_t size = pages * page_size();
    void* mapping = mmap(nullptr, size, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return;

    pages_per_refill_ = pages;
    for (Slot& slot : std::span{static_cast<Slot*>(mapping), size / sizeof(Slot)}) give_back(&slot.closure);
}

}  // namespace backend
