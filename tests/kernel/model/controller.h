// A model of the 8390 and its board memory. It fails the test on an access that makes no sense on the
// selected page, and shares no constants with the core.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {

using Frame = std::vector<std::uint8_t>;

namespace event {
constexpr std::uint8_t received = 0x01, sent = 0x02, receive_error = 0x04, transmit_error = 0x08,
                       overrun = 0x10, counters = 0x20, dma_done = 0x40;
}

class Controller {
public:
    static constexpr unsigned page_size = 256;

    std::uint8_t read(unsigned offset);
    void write(unsigned offset, std::uint8_t value);
    void reset();

    // Stores a frame from the wire, and returns the page of its header.
    std::uint8_t receive(const Frame& frame, std::uint8_t status = 0x01);
    // Puts the frame being sent on the wire.
    void finish_sending(std::uint8_t status = 0x01, std::uint8_t events = event::sent);

    // The byte after `address`, as the ring runs.
    unsigned next_in_ring(unsigned address) const;
    bool in_ring(unsigned address) const;
    bool raises_line() const { return (isr & imr_) != 0; }
    bool on_page_0() const { return !page_1_; }

    // Accesses so far, each followed by a blank: "CR=22" is a write, "ISR?" a read.
    std::string trace;
    std::vector<Frame> wire;

    std::array<std::uint8_t, 256 * page_size> memory{};
    std::array<std::uint8_t, 3> counters{};
    std::uint8_t isr = 0;
    std::uint8_t tsr = 0;
    std::uint8_t bnry = 0;
    bool sending = false;

    // Faults.
    std::uint8_t stuck_events = 0;
    std::optional<unsigned> dead_address_byte;
    std::uint8_t event_on_stop = 0;  // how a transmission ends as the controller stops, if at all

private:
    std::string name_of(unsigned offset, bool writing);
    void command(std::uint8_t value);
    void write_page_0(unsigned offset, std::uint8_t value);

    bool page_1_ = false;
    bool started_ = false;
    std::uint8_t pstart_ = 0;
    std::uint8_t pstop_ = 0;
    std::uint8_t tpsr_ = 0;
    std::uint8_t imr_ = 0;
    std::array<std::uint8_t, 2> tbcr_{};
    std::array<std::uint8_t, 16> page_1_registers_{};
    unsigned next_filter_byte_ = 0;
};

}  // namespace model
