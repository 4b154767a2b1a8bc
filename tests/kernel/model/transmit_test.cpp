// The two transmit buffers, transmit errors and the watchdog.
#include "tests/kernel/model/rig.h"

namespace model {
namespace {

// Follows frames from send() through the two transmit buffers to the modelled wire, with
// complete() playing the end of a transmission and its interrupt. In buffers(), a length of 0
// marks a free buffer, a positive one a loaded frame that waits, and -1 the frame being sent. The
// third number records which buffer was started last, or 10 or 20 once the transmitter falls idle.
// An interrupt frees the finished buffer and starts the waiting one, so the order of send() and
// complete() decides each expected state.
struct Transmit : testing::Test, OpenRig {
    void complete() {
        chip.finish_sending();
        EXPECT_EQ(interrupt(), IRQ_HANDLED);
    }

    std::array<int, 3> buffers() const { return {board.tx1, board.tx2, board.last_tx_buffer}; }
};

TEST_F(Transmit, AShortFrameIsPaddedWithZeros) {
    Frame frame = make_frame(42);
    EXPECT_EQ(send(frame), NETDEV_TX_OK);
    // 42 bytes are raised to 60, which is 3c. Interrupts stay masked from before the copy until
    // the transmitter has been started.
    EXPECT_EQ(take_trace(), "IMR=00 copy CR=20 CR? TBCR0=3c TBCR1=00 TPSR=40 CR=26 IMR=3f ");
    complete();

    frame.resize(60);
    EXPECT_EQ(chip.wire, Frames{frame});
    EXPECT_EQ(statistics(), (Counters{{"tx_packets", 1}, {"tx_bytes", 60}}));
    EXPECT_EQ(time_stamps, 1);
    EXPECT_EQ(buffers(), (std::array{0, 0, 20}));
}

TEST_F(Transmit, TheBuffersTakeTurnsAndAThirdFrameIsRefused) {
    const Frames frames{make_frame(1514), make_frame(1513), make_frame(61), make_frame(256)};
    send(frames[0]);
    EXPECT_FALSE(queue_stopped);
    send(frames[1]);
    EXPECT_TRUE(queue_stopped);
    EXPECT_EQ(buffers(), (std::array{-1, 1513, -1}));

    take_trace();
    // Reopening the queue by hand forces a send while both buffers are taken. It must copy
    // nothing, count an error and stop the queue again.
    queue_stopped = false;
    EXPECT_EQ(send(frames[2]), NETDEV_TX_BUSY);
    EXPECT_EQ(take_trace(), "IMR=00 IMR=3f ");
    EXPECT_TRUE(queue_stopped);

    complete();
    EXPECT_EQ(buffers(), (std::array{0, -1, 2}));
    EXPECT_FALSE(queue_stopped);
    send(frames[2]);
    complete();
    EXPECT_EQ(buffers(), (std::array{-1, 0, 1}));
    send(frames[3]);
    complete();
    complete();
    EXPECT_EQ(buffers(), (std::array{0, 0, 10}));

    EXPECT_EQ(chip.wire, frames);
    EXPECT_FALSE(board.tx_active);
    // Only the first frame was started by send(). The other three waited in a buffer until an
    // interrupt started them.
    EXPECT_EQ(transmit_restarts, 3);
    EXPECT_EQ(queue_wakes, 4);
    EXPECT_EQ(statistics(), (Counters{{"tx_packets", 4}, {"tx_bytes", 3344}, {"tx_errors", 1}}));
}

TEST_F(Transmit, ConfusedBookkeepingIsReportedAndOutlived) {
    send(make_frame(60));
    send(make_frame(60));
    board.last_tx_buffer = 2;
    complete();
    board.last_tx_buffer = 20;
    complete();
    EXPECT_EQ(take_log(), "error: model: bogus last_tx_buffer 2, tx1=-1\n"
                          "error: model: bogus last_tx_buffer 20, tx2=-1\n");

    // A sent event with neither buffer on the wire must change nothing and log nothing.
    chip.isr = event::sent;
    interrupt();
    EXPECT_EQ(buffers(), (std::array{0, 0, 10}));
}

TEST_F(Transmit, ABusyTransmitterIsLeftAlone) {
    chip.sending = true;
    send(make_frame(60));
    EXPECT_EQ(take_trace(), "IMR=00 copy CR=20 CR? IMR=3f ");
    EXPECT_EQ(take_log(), "warning: eth0: trigger_send() called with the transmitter busy\n");
}

TEST(TransmitOutcome, IsCountedAndDecidesWhetherTheBufferIsFree) {
    // 0x55 holds the success bit 0x01, so its carrier and heartbeat bits count for nothing and
    // only the collision is added. 0x0c is an abort, worth 16 collisions, plus the collision bit:
    // 17. After a transmit error only an abort (0x08) or a FIFO underrun (0x20) frees the buffer.
    const std::tuple<u8, u8, bool, Counters> cases[] = {
        {event::sent, 0x55, true, {{"tx_packets", 1}, {"collisions", 1}}},
        {event::sent, 0x90, true, {{"tx_errors", 1}, {"tx_carrier_errors", 1}, {"tx_window_errors", 1}}},
        {event::transmit_error, 0x0c, true, {{"tx_errors", 1}, {"tx_aborted_errors", 1}, {"collisions", 17}}},
        {event::transmit_error, 0x20, true, {{"tx_errors", 1}, {"tx_fifo_errors", 1}}},
        {event::transmit_error, 0x14, false, {{"tx_errors", 1}, {"tx_carrier_errors", 1}}},
        {event::transmit_error, 0x40, false, {{"tx_errors", 1}, {"tx_heartbeat_errors", 1}}},
    };
    for (const auto& [events, status, freed, counters] : cases) {
        SCOPED_TRACE(+status);
        OpenRig rig;
        rig.send(make_frame(60));
        // Bytes are counted when a frame is sent, so clearing here leaves only what the interrupt
        // counts.
        rig.dev->stats = {};
        rig.chip.finish_sending(status, events);
        rig.interrupt();
        EXPECT_EQ(rig.statistics(), counters);
        EXPECT_EQ(rig.board.tx1 == 0, freed);
        EXPECT_EQ(rig.chip.isr, 0);
    }
}

TEST_F(Transmit, TheWatchdogResetsTheBoardAndFreesBothBuffers) {
    send(make_frame(60));
    send(make_frame(60));
    take_trace();
    dev->netdev_ops->ndo_tx_timeout(dev, 0);
    EXPECT_TRUE(take_trace().starts_with("ISR? reset CR=21 "));
    EXPECT_EQ(buffers(), (std::array{0, 0, -1}));
    EXPECT_EQ(queue_wakes, 1);
    EXPECT_EQ(dev->stats.tx_errors, 1U);

    const Frame frame = make_frame(100);
    send(frame);
    chip.finish_sending();
    // An unmasked interrupt shows that the restart enabled the controller again.
    EXPECT_TRUE(chip.raises_line());
    EXPECT_EQ(chip.wire, Frames{frame});
}

TEST_F(Transmit, TheWatchdogTriesTheOtherInterfaceOnlyOnASilentBoard) {
    const std::tuple<u8, unsigned, int> cases[] = {{0, 0, 2}, {event::received, 0, 3}, {0, 1, 3}};
    for (const auto& [events, frames_sent, interface] : cases) {
        board.interface_num = 3;
        chip.isr = events;
        dev->stats.tx_packets = frames_sent;
        ei_tx_timeout(dev, 0);
        EXPECT_EQ(board.interface_num, interface);
    }
}

}  // namespace
}  // namespace model
