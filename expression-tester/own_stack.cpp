#include "expression-tester/own_stack.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace tester {
namespace {

// A stack with an inaccessible page below it, so that running past its end faults instead of writing over
// whatever was mapped there.
class MappedStack {
public:
    explicit MappedStack(std::size_t size)
        : guard_{static_cast<std::size_t>(sysconf(_SC_PAGESIZE))},
          length_{guard_ + size},
          base_{mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1,
                     0)} {
        if (base_ != MAP_FAILED && mprotect(base_, guard_, PROT_NONE) != 0) release();
    }
    MappedStack(const MappedStack&) = delete;
    MappedStack& operator=(const MappedStack&) = delete;
    ~MappedStack() { release(); }

    bool usable() const { return base_ != MAP_FAILED; }
    void* bottom() const { return static_cast<char*>(base_) + guard_; }
    std::size_t size() const { return length_ - guard_; }

private:
    void release() {
        if (base_ != MAP_FAILED) munmap(base_, length_);
        base_ = MAP_FAILED;
    }

    std::size_t guard_;
    std::size_t length_;
    void* base_;
};

// The address sanitizer keeps its own picture of the stack in use, and must be told of each switch, or it
// takes the other stack's frames for overflows.
#if defined(__SANITIZE_ADDRESS__)
void leaving_for(const void* bottom, std::size_t size, void** fake_stack) {
    __sanitizer_start_switch_fiber(fake_stack, bottom, size);
}
void arrived(void* fake_stack, const void** old_bottom, std::size_t* old_size) {
    __sanitizer_finish_switch_fiber(fake_stack, old_bottom, old_size);
}
#else
void leaving_for(const void* /*bottom*/, std::size_t /*size*/, void** /*fake_stack*/) {}
void arrived(void* /*fake_stack*/, const void** /*old_bottom*/, std::size_t* /*old_size*/) {}
#endif

// makecontext passes only ints to its function, so what it runs, where it returns to and what the sanitizer
// must keep across the switch wait here, where no register can hold them when getcontext returns again. The
// contexts take a kilobyte each, which the main stack may not have to spare.
struct Switch {
    void (*body)() = nullptr;
    bool started = false;
    ucontext_t own{};
    ucontext_t caller{};
    void* fake_stack = nullptr;
    const void* caller_bottom = nullptr;
    std::size_t caller_size = 0;
};
Switch current;

void run_body() {
    arrived(nullptr, &current.caller_bottom, &current.caller_size);
    current.body();
    // This stack is left for good: its frames need not be kept.
    leaving_for(current.caller_bottom, current.caller_size, nullptr);
}  // returns through uc_link to the caller

// Switches to the own context, and returns when its function has returned; false if it could not switch.
// setcontext rather than swapcontext, which the address sanitizer intercepts to warn on standard error.
bool switch_until_done(const MappedStack& stack) {
    current.started = false;
    if (getcontext(&current.caller) != 0) return false;
    if (!current.started) {  // getcontext returns a second time when uc_link resumes the caller
        current.started = true;
        leaving_for(stack.bottom(), stack.size(), &current.fake_stack);
        setcontext(&current.own);
        arrived(current.fake_stack, nullptr, nullptr);
        return false;
    }
    arrived(current.fake_stack, nullptr, nullptr);
    return true;
}

}  // namespace

bool run_on_own_stack(void (*body)(), std::size_t size) {
    // A body that needs it again (to report that its memory ran out) already has the room of its own stack.
    if (current.body) {
        body();
        return true;
    }
    const MappedStack stack{size};
    if (!stack.usable()) return false;
    ucontext_t& own = current.own;
    if (getcontext(&own) != 0) return false;
    own.uc_stack = {.ss_sp = stack.bottom(), .ss_flags = 0, .ss_size = stack.size()};
    own.uc_link = &current.caller;
    makecontext(&own, run_body, 0);
    current.body = body;
    const bool ran = switch_until_done(stack);
    current.body = nullptr;
    return ran;
}

}  // namespace tester
