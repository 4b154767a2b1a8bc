// The core between the modelled kernel and controller, with the part of a board driver played here.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "tests/kernel/model/kernel.h"

extern "C" {
#include "kernel/8390/8390.h"
}

namespace model {

using Counters = std::map<std::string, unsigned long>;
using Frames = std::vector<Frame>;

// Each call gives other contents.
Frame make_frame(std::size_t length);

// A board with every message enabled, its transmit area at page 0x40 and its ring from 0x4c up to 0x80.
// A message that the test has not taken from the log fails it.
struct Rig : Kernel {
    Rig();
    ~Rig();

    // Opens the device, and starts the trace afresh.
    void open();
    netdev_tx_t send(const Frame& frame) const;
    irqreturn_t interrupt() const;

    std::string take_trace();
    std::string take_log();
    // The statistics that are not zero.
    Counters statistics() const;

    net_device* dev;
    ei_board& board;
};

struct OpenRig : Rig {
    OpenRig() { open(); }
};

}  // namespace model
