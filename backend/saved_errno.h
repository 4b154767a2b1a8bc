// Carries errno between C calls and Python code, past the interpreter's own use of it.
#pragma once

namespace backend {

// Both work on the calling thread's own value, and need no lock.
void restore_saved_errno();
void save_current_errno();

}  // namespace backend
