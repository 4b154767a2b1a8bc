// The board callbacks, and the network stack's side of each call.
#include "tests/kernel/model/rig.h"

#include <algorithm>
#include <random>
#include <utility>

namespace model {
namespace {

// Connects the core to the model from both sides. Below the core, board callbacks copy between its
// buffers and the chip's memory, and check the lock, the page and the interrupt line as they are
// called. Above it, `Rig` opens the device, sends frames and raises interrupts as the network
// stack and processor would. The trace and log build up in the shared `Kernel` state until a test
// takes them, which empties them.
constexpr u8 station_address[ETH_ALEN] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

Controller& chip_for_callback() {
    Kernel& kernel = Kernel::current();
    EXPECT_TRUE(kernel.locked);
    EXPECT_TRUE(kernel.chip.on_page_0());
    return kernel.chip;
}

void read_ring(unsigned address, u8* data, int count) {
    const Controller& chip = chip_for_callback();
    // A failed ASSERT returns at once with `data` unfilled. Checking the start is enough, because
    // `next_in_ring` wraps at the stop page and so never leaves the ring.
    ASSERT_TRUE(chip.in_ring(address)) << "a read outside the ring, at " << std::hex << address;
    std::generate_n(data, count,
                    [&] { return chip.memory.at(std::exchange(address, chip.next_in_ring(address))); });
}

void reset_chip(net_device*) {
    EXPECT_FALSE(Kernel::current().line_enabled);
    chip_for_callback().reset();
}

void read_ring_header(net_device*, ei_ring_header* header, int ring_page) {
    read_ring(static_cast<unsigned>(ring_page) * Controller::page_size, reinterpret_cast<u8*>(header), 4);
}

void read_block(net_device*, int count, sk_buff* skb, int ring_offset) {
    read_ring(static_cast<unsigned>(ring_offset), skb->data, count);
}

void write_block(net_device* dev, int count, const u8* data, int start_page) {
    // The line must be off and `irq_locked` set while a frame is copied to the board. The copy
    // does not wrap, as transmit pages lie outside the ring.
    EXPECT_FALSE(Kernel::current().line_enabled);
    EXPECT_TRUE(static_cast<ei_board*>(netdev_priv(dev))->irq_locked);
    Controller& chip = chip_for_callback();
    chip.trace += "copy ";
    std::copy_n(data, count, &chip.memory.at(static_cast<unsigned>(start_page) * Controller::page_size));
}

}  // namespace

Frame make_frame(std::size_t length) {
    // The generator lives on between calls, so successive frames differ and a stale one is not
    // taken for the expected one. Its seed is fixed, which makes runs repeatable.
    static std::minstd_rand random;
    Frame frame(length);
    std::ranges::generate(frame, [] { return static_cast<u8>(random() >> 8); });
    return frame;
}

// `board` refers into the private area that allocating `dev` creates, so `dev` has to be
// initialised first.
Rig::Rig() : dev{__alloc_ei_netdev(0)}, board{*static_cast<ei_board*>(netdev_priv(dev))} {
    dev->base_addr = base_port;
    dev->irq = line;
    dev->dev_addr = station_address;
    board.board_name = "model";
    board.reset_chip = reset_chip;
    board.read_ring_header = read_ring_header;
    board.write_block = write_block;
    board.read_block = read_block;
    // Pages 0x40 to 0x4b are for sending and 0x4c to 0x7f form the ring. The tests have these
    // numbers in their expected traces.
    board.tx_start_page = 0x40;
    board.rx_start_page = 0x4c;
    board.stop_page = 0x80;
    board.msg_enable = ~0U;
}

Rig::~Rig() {
    // A message that no test asked for is a failure, so expected ones must be taken before the rig
    // goes.
    EXPECT_EQ(log, "");
}

void Rig::open() {
    running = true;
    EXPECT_EQ(dev->netdev_ops->ndo_open(dev), 0);
    // Drops the accesses made while opening, so that a test's trace starts with its own.
    take_trace();
}

// Needs `out_of_memory` to be false. After NETDEV_TX_BUSY the buffer still belongs to the caller
// and is freed here; otherwise the core has to consume it.
netdev_tx_t Rig::send(const Frame& frame) const {
    sk_buff* skb = netdev_alloc_skb(dev, static_cast<unsigned>(frame.size()));
    skb_put(skb, static_cast<unsigned>(frame.size()));
    std::ranges::copy(frame, skb->data);
    const netdev_tx_t result = dev->netdev_ops->ndo_start_xmit(skb, dev);
    if (result == NETDEV_TX_BUSY) dev_consume_skb_any(skb);
    return result;
}

irqreturn_t Rig::interrupt() const {
    // A handler is entered with interrupts off, and `spin_lock` would report a possible deadlock
    // without this.
    const bool were_enabled = disable_interrupts();
    const irqreturn_t result = ei_interrupt(line, dev);
    restore_interrupts(were_enabled);
    return result;
}

std::string Rig::take_trace() {
    return std::exchange(chip.trace, {});
}

std::string Rig::take_log() {
    return std::exchange(log, {});
}

Counters Rig::statistics() const {
#define COUNTER(name) {#name, dev->stats.name}
    Counters all{COUNTER(rx_packets),
                 COUNTER(tx_packets),
                 COUNTER(rx_bytes),
                 COUNTER(tx_bytes),
                 COUNTER(rx_errors),
                 COUNTER(tx_errors),
                 COUNTER(rx_dropped),
                 COUNTER(multicast),
                 COUNTER(collisions),
                 COUNTER(rx_length_errors),
                 COUNTER(rx_over_errors),
                 COUNTER(rx_crc_errors),
                 COUNTER(rx_frame_errors),
                 COUNTER(rx_fifo_errors),
                 COUNTER(rx_missed_errors),
                 COUNTER(tx_aborted_errors),
                 COUNTER(tx_carrier_errors),
                 COUNTER(tx_fifo_errors),
                 COUNTER(tx_heartbeat_errors),
                 COUNTER(tx_window_errors)};
#undef COUNTER
    // Dropping the zeros lets a test name just the counters it expects, while an unexpected
    // nonzero one still breaks the comparison.
    std::erase_if(all, [](const auto& counter) { return counter.second == 0; });
    return all;
}

}  // namespace model
