// The state behind kernel_api.h: one processor, one device, and a record of what the core did with them.
#pragma once

#include <string>
#include <vector>

#include "tests/kernel/model/controller.h"
#include "tests/kernel/model/kernel_api.h"

namespace model {

// The kernel calls act on the one instance that exists.
struct Kernel {
    static constexpr unsigned long base_port = 0x300;
    static constexpr int line = 5;

    Kernel();
    ~Kernel();
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;
    static Kernel& current();

    Controller chip;
    net_device device{};
    std::vector<std::byte> private_area;

    bool running = false;
    bool out_of_memory = false;
    bool lock_waived = false;

    bool locked = false;
    bool interrupts_enabled = true;
    bool line_enabled = true;

    bool queue_stopped = true;
    int queue_wakes = 0;
    int transmit_restarts = 0;
    int time_stamps = 0;
    int live_buffers = 0;
    std::vector<Frame> delivered;
    std::string log;
};

}  // namespace model
