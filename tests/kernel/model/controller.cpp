// The modelled controller's registers, ring and transmitter.
#include "tests/kernel/model/controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace model {
namespace {

// Emulates the chip at the level of port accesses: reads and writes first go through `name_of`,
// which checks them against the selected page and run state, and the name it returns goes into
// `trace`. Only then does the access take effect, so the page in force is the one chosen by an
// earlier CR write. Tests play the wire: `receive` writes a frame into `memory` at CURR and links
// it to the next page, and `finish_sending` copies the frame at TPSR out to `wire`. Both raise
// bits in `isr`, which stay until the core writes them back.
enum Offset : unsigned {
    CR = 0,
    PSTART = 1,
    PSTOP = 2,
    BNRY = 3,
    TPSR = 4,
    TSR = 4,
    TBCR0 = 5,
    TBCR1 = 6,
    ISR = 7,
    CNTR0 = 13,
    IMR = 15,
    PAR0 = 1,
    CURR = 7,
    MAR0 = 8
};

constexpr std::uint8_t stop_bit = 0x01, start_bit = 0x02, transmit_bit = 0x04, page_1_bit = 0x40;

// An empty name marks an offset at which the core has no business.
using Names = std::array<const char*, 16>;
constexpr Names page_0_writes{"CR", "PSTART", "PSTOP", "BNRY",  "TPSR", "TBCR0", "TBCR1", "ISR",
                              "",   "",       "RBCR0", "RBCR1", "RCR",  "TCR",   "DCR",   "IMR"};
// Reading and writing differ on page 0: offset 4 is TSR here but TPSR when written, and offset 15
// is CNTR2 here but IMR when written.
constexpr Names page_0_reads{"CR", "", "", "BNRY", "TSR", "",      "",      "ISR",
                             "",   "", "", "",     "",    "CNTR0", "CNTR1", "CNTR2"};
constexpr Names page_1_names{"CR",   "PAR0", "PAR1", "PAR2", "PAR3", "PAR4", "PAR5", "CURR",
                             "MAR0", "MAR1", "MAR2", "MAR3", "MAR4", "MAR5", "MAR6", "MAR7"};

}  // namespace

// An offset does not say which page was meant, but an access on the wrong one breaks one of these rules.
std::string Controller::name_of(unsigned offset, bool writing) {
    std::string name = (page_1_ ? page_1_names : writing ? page_0_writes : page_0_reads).at(offset);
    EXPECT_NE(name, "") << "offset " << offset << " on the wrong page, after " << trace;

    // The letter P covers PSTART, PSTOP and PAR0 to PAR5. CURR may be read while started, because
    // the core polls it to find new frames.
    const bool part_of_setup = name.starts_with('P') || name == "DCR" || (writing && name == "CURR");
    EXPECT_FALSE(part_of_setup && started_) << name << " while started, after " << trace;

    if (name.starts_with("MAR")) {
        // The count runs on from one call to the next, so the filter must be written as whole sets
        // from MAR0 to MAR7. A read fails at `writing` and leaves the count alone.
        EXPECT_TRUE(writing && offset - MAR0 == next_filter_byte_++ % 8)
            << name << " out of turn, after " << trace;
    }
    return name;
}

std::uint8_t Controller::read(unsigned offset) {
    trace += name_of(offset, false) + "? ";
    if (offset == CR) return sending ? transmit_bit : 0;
    // An empty `dead_address_byte` equals no offset. Set to 2, it makes PAR2, at offset 3, read as
    // 0xff whatever was written.
    if (page_1_) return offset - PAR0 == dead_address_byte ? 0xff : page_1_registers_.at(offset);
    switch (offset) {
        case BNRY: return bnry;
        case TSR: return tsr;
        case ISR: return isr | stuck_events;
        // Reading a counter clears it. Offsets 13 to 15 give indexes 0 to 2; a smaller offset
        // wraps to a huge unsigned index, and `at` throws.
        default: return std::exchange(counters.at(offset - CNTR0), 0);
    }
}

void Controller::write(unsigned offset, std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "=%02x ", value);
    trace += name_of(offset, true) + text;

    if (offset == CR) {
        command(value);
    } else if (page_1_) {
        page_1_registers_.at(offset) = value;
    } else {
        write_page_0(offset, value);
    }
}

void Controller::write_page_0(unsigned offset, std::uint8_t value) {
    switch (offset) {
        case PSTART: pstart_ = value; break;
        case PSTOP: pstop_ = value; break;
        case BNRY: bnry = value; break;
        case TPSR: tpsr_ = value; break;
        case TBCR0: tbcr_[0] = value; break;
        case TBCR1: tbcr_[1] = value; break;
        // Writing a one clears that event: 0x05 written to 0x07 leaves 0x02. `stuck_events` is
        // kept apart from `isr` so that it survives this.
        case ISR: isr &= static_cast<std::uint8_t>(~value); break;
        case IMR: imr_ = value; break;
        default: break;
    }
}

void Controller::command(std::uint8_t value) {
    page_1_ = value & page_1_bit;
    if (value & stop_bit) {
        // This must come before `sending` is cleared, since `finish_sending` expects a frame in
        // progress. With `event_on_stop` zero, the frame is dropped without reaching the wire or
        // raising an event.
        if (sending && event_on_stop) {
            finish_sending(event_on_stop == event::sent ? 0x01 : 0x08, event_on_stop);
        }
        started_ = sending = false;
    }
    // Start is handled after stop, so a value with both bits leaves the controller started.
    if (value & start_bit) started_ = true;
    if (value & transmit_bit) {
        EXPECT_FALSE(sending) << "a second frame was started, after " << trace;
        sending = true;
    }
}

void Controller::reset() {
    trace += "reset ";
    page_1_ = started_ = sending = false;
}

bool Controller::in_ring(unsigned address) const {
    return address / page_size >= pstart_ && address / page_size < pstop_;
}

// With a ring from page 0x4c up to 0x80, the byte after 0x7fff is 0x4c00.
unsigned Controller::next_in_ring(unsigned address) const {
    return address + 1 == pstop_ * page_size ? pstart_ * page_size : address + 1;
}

// Requires a started controller and enough free pages, as room is not checked. A 300-byte frame
// has a count of 304; with the checksum that is 308 bytes, rounded up to 512, so a frame at page
// 0x4c links to 0x4e.
std::uint8_t Controller::receive(const Frame& frame, std::uint8_t status) {
    EXPECT_TRUE(started_);
    std::uint8_t& curr = page_1_registers_[CURR];
    const std::uint8_t page = curr;
    const std::size_t count = 4 + frame.size();

    // The second byte, the link, stays zero until the copy below has shown where the next frame
    // starts.
    Frame stored{status, 0, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    for (const std::uint8_t byte : frame) stored.push_back(byte);
    // The checksum takes room without being counted, and each frame starts a page.
    stored.resize((count + 4 + page_size - 1) / page_size * page_size);

    unsigned address = page * page_size;
    for (const std::uint8_t byte : stored) memory.at(std::exchange(address, next_in_ring(address))) = byte;
    // The stored size is a whole number of pages, so `address` now stands at the start of a page,
    // already wrapped if need be.
    memory.at(page * page_size + 1) = curr = static_cast<std::uint8_t>(address / page_size);
    isr |= status & 0x01 ? event::received : event::receive_error;
    return page;
}

void Controller::finish_sending(std::uint8_t status, std::uint8_t events) {
    EXPECT_TRUE(std::exchange(sending, false)) << "nothing is being sent";
    const std::uint8_t* start = &memory.at(tpsr_ * page_size);
    // TBCR1 is the high byte of the length: 0x05 and 0xdc make 1500.
    wire.emplace_back(start, start + (tbcr_[1] << 8 | tbcr_[0]));
    tsr = status;
    isr |= events;
}

}  // namespace model
