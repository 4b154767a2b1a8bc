// The interrupt handler's own decisions, and recovery from an overrun.
#include "tests/kernel/model/rig.h"

namespace model {
namespace {

// Sets up events in the modelled chip, runs the core's handler through `interrupt()`, and compares
// its return value, register accesses, log and counters. Fixture tests inherit a new rig each,
// while the table tests build one per case so that no state carries over. Expected log lines have
// to be fetched with `take_log`, because a rig fails the test if text is left in its log when it
// is destroyed.
struct Interrupt : testing::Test, OpenRig {};

TEST_F(Interrupt, OfAnotherDeviceIsNotClaimed) {
    EXPECT_EQ(interrupt(), IRQ_NONE);
    EXPECT_EQ(take_trace(), "CR=20 ISR? ");
}

TEST_F(Interrupt, ServesAllEventsInOnePass) {
    send(make_frame(60));
    chip.finish_sending();
    chip.receive(make_frame(70));
    chip.counters = {1, 2, 3};
    // The bits are added, not assigned, to keep the sent and received events that the lines above
    // raised.
    chip.isr |= event::counters | event::dma_done;
    EXPECT_EQ(interrupt(), IRQ_HANDLED);
    // Only the tail is compared, because the accesses for sending and for emptying the ring come
    // before it. ISR=05 acknowledges received (0x01) and receive error (0x04) together.
    EXPECT_TRUE(take_trace().ends_with("ISR=05 TSR? ISR=02 CNTR0? CNTR1? CNTR2? ISR=20 ISR=40 CR=22 ISR? "));
    EXPECT_EQ(statistics(), (Counters{{"tx_packets", 1},
                                      {"tx_bytes", 60},
                                      {"rx_packets", 1},
                                      {"rx_bytes", 70},
                                      {"rx_frame_errors", 1},
                                      {"rx_crc_errors", 2},
                                      {"rx_missed_errors", 3}}));
}

TEST_F(Interrupt, WhileMaskedReportsTheMaskLastWritten) {
    chip.receive(make_frame(60));
    board.irq_locked = true;
    // With `irq_locked` set, the handler reads ISR but neither selects a page nor acknowledges
    // anything.
    EXPECT_EQ(interrupt(), IRQ_NONE);
    EXPECT_EQ(take_trace(), "ISR? ");
    ei_close(dev);
    // Assigning drops the received event, which was never acknowledged, so the second message
    // shows isr=0x2. Its mask is 0 because closing the device changed it.
    chip.isr = event::sent;
    interrupt();
    EXPECT_EQ(take_log(), "error: eth0: Interrupted while interrupts are masked! isr=0x1 imr=0x3f\n"
                          "error: eth0: Interrupted while interrupts are masked! isr=0x2 imr= 0\n");
}

TEST_F(Interrupt, FromAStoppedCardIsOnlyAcknowledged) {
    running = false;
    chip.isr = event::received | event::dma_done;
    EXPECT_EQ(interrupt(), IRQ_HANDLED);
    EXPECT_EQ(take_trace(), "CR=20 ISR? ISR=41 ");
    EXPECT_EQ(take_log(), "warning: eth0: interrupt from stopped card\n");
}

// Both event values contain the sent bit, 0x02, which wakes the queue once in each pass, so
// `queue_wakes` counts passes. Bit 0x200 of the message mask decides whether giving up is logged
// and ISR cleared with 0x3f; status 0xff gets that write but no message.
TEST(StuckInterrupt, IsGivenUpAfterElevenPasses) {
    const std::tuple<u8, u32, const char*, const char*> cases[] = {
        {0x02, ~0x200U, "CR=22 ISR? ", ""},
        {0x02, 0x200, "ISR? CR=22 ISR=3f ", "warning: eth0: Too much work at interrupt, status 0x02\n"},
        {0xff, 0x200, "ISR? CR=22 ISR=3f ", ""},
    };
    for (const auto& [events, messages, last_accesses, message] : cases) {
        OpenRig rig;
        rig.chip.stuck_events = events;
        rig.board.msg_enable = messages;
        EXPECT_EQ(rig.interrupt(), IRQ_HANDLED);
        EXPECT_EQ(rig.queue_wakes, 11);
        EXPECT_TRUE(rig.chip.trace.ends_with(last_accesses)) << rig.chip.trace;
        EXPECT_EQ(rig.take_log(), message);
    }
}

TEST_F(Interrupt, AnOverrunIsDrainedInLoopback) {
    const Frame frame = make_frame(60);
    chip.receive(frame);
    chip.isr |= event::overrun;
    interrupt();
    // The controller is stopped with CR=21, given 10 ms, and restarted with TCR=02 while the ring
    // is emptied. The overrun is acknowledged with ISR=10 before TCR=00 ends the loopback.
    EXPECT_EQ(take_trace(),
              "CR=20 ISR? CR? CR=21 10ms RBCR0=00 RBCR1=00 TCR=02 CR=22 "
              "CR=60 CURR? CR=20 BNRY? BNRY=4c CR=60 CURR? CR=20 BNRY? ISR=05 ISR=10 TCR=00 CR=22 ISR? ");
    EXPECT_EQ(delivered, Frames{frame});
    EXPECT_EQ(dev->stats.rx_over_errors, 1U);
}

TEST(Overrun, ResendsAFrameOnlyIfStoppingCancelledIt) {
    for (const u8 event_on_stop : {u8{0}, event::sent, event::transmit_error}) {
        // The plus promotes the byte to int, so that it prints as a number, not as a character.
        SCOPED_TRACE(+event_on_stop);
        OpenRig rig;
        const Frame frame = make_frame(100);
        rig.send(frame);
        rig.chip.event_on_stop = event_on_stop;
        rig.chip.isr = event::overrun;
        rig.interrupt();
        // Stopping clears `sending` in each case, so it is set here only if the core started the
        // frame again.
        EXPECT_EQ(rig.chip.sending, event_on_stop == 0);
        if (rig.chip.sending) {
            rig.chip.finish_sending();
            rig.interrupt();
        }
        // One copy in each case: a lost frame would leave the wire empty, and a needless second
        // sending would put it there twice.
        EXPECT_EQ(rig.chip.wire, Frames{frame});
        EXPECT_FALSE(rig.board.tx_active);
    }
}

}  // namespace
}  // namespace model
