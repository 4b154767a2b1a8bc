// The receive ring, with sound frames, damaged frames and corrupt headers.
#include "tests/kernel/model/rig.h"

namespace model {
namespace {

// Stores frames in the modelled ring, runs the handler, and compares what was delivered, counted
// and logged. For corrupt headers, `advance_to` first moves the ring to a chosen page, and
// `forge_header` then overwrites the header of a stored frame. Tests that damage something finish
// with `expect_still_receiving`, which shows that core and controller agree again on where the
// next frame starts. Page numbers rest on the rig's ring, which runs from 0x4c up to but not
// including 0x80, or 0x34 pages.
struct Receive : testing::Test, OpenRig {};

// Must follow the `receive` that stored the frame, which writes a sound header of its own.
void forge_header(Rig& rig, u8 page, u8 next_page, u16 count) {
    const ei_ring_header header{.status = 0x01, .next_page = next_page, .count = count};
    memcpy(&rig.chip.memory.at(page * Controller::page_size), &header, sizeof header);
}

// Passes one-page frames through the ring until the next frame will start at `page`.
void advance_to(Rig& rig, u8 page) {
    // A core that no longer advances would keep this loop running, so it also ends at the first
    // failed expectation.
    while (rig.board.current_page != page && !testing::Test::HasFailure()) {
        rig.chip.receive(make_frame(60));
        rig.interrupt();
    }
    rig.delivered.clear();
    rig.dev->stats = {};
}

void expect_still_receiving(Rig& rig) {
    // With header and checksum, 300 bytes take two pages, so a link that always moved by one page
    // would be noticed.
    const Frame frame = make_frame(300);
    rig.delivered.clear();
    rig.chip.receive(frame);
    rig.interrupt();
    EXPECT_EQ(rig.delivered, Frames{frame});
}

TEST_F(Receive, AFrameIsDeliveredAndItsPagesReleased) {
    // Status 0x21 is a good frame, 0x01, with the bit that gets it counted as multicast. It fills
    // pages 0x4c and 0x4d, and BNRY=4d stays one page behind the next frame.
    chip.receive(make_frame(300), 0x21);
    EXPECT_EQ(interrupt(), IRQ_HANDLED);
    EXPECT_EQ(take_trace(),
              "CR=20 ISR? CR=60 CURR? CR=20 BNRY? BNRY=4d CR=60 CURR? CR=20 BNRY? ISR=05 CR=22 ISR? ");
    EXPECT_EQ(statistics(), (Counters{{"rx_packets", 1}, {"rx_bytes", 300}, {"multicast", 1}}));
}

TEST(ReceiveRing, CarriesEveryLengthWhereverItEnds) {
    for (const u8 stop_page : {u8{0x80}, u8{0xff}}) {
        Rig rig;
        rig.board.stop_page = stop_page;
        rig.open();
        Frames frames;
        for (std::size_t length = 60; length <= 1518; ++length) {
            rig.chip.receive(frames.emplace_back(make_frame(length)));
            // Up to six frames wait at a time. The largest take six pages each, 36 in all, which
            // fits the 52 pages of the smaller ring. 1518 is a multiple of six, so the last frames
            // are served too.
            if (length % 6 == 0) rig.interrupt();
        }
        EXPECT_TRUE(rig.delivered == frames) << "stop page " << +stop_page;
    }
}

TEST_F(Receive, OneInterruptTakesNineFrames) {
    for (int i = 0; i < 10; ++i) chip.receive(make_frame(60));
    interrupt();
    // The tenth frame stays in the ring although its event was acknowledged; the next interrupt
    // takes it along with the new one.
    EXPECT_EQ(delivered.size(), 9U);
    chip.receive(make_frame(60));
    interrupt();
    EXPECT_EQ(delivered.size(), 11U);
}

TEST(DamagedFrame, IsCountedAndSkipped) {
    // 59 and 1519 lie just outside the accepted lengths of 60 to 1518. The logged size includes
    // the four bytes of header, so 100 shows as 104.
    const std::tuple<std::size_t, u8, Counters, const char*> cases[] = {
        {59, 0x01, {{"rx_errors", 1}, {"rx_length_errors", 1}}, ""},
        {1519, 0x01, {{"rx_errors", 1}, {"rx_length_errors", 1}}, ""},
        {100, 0x02, {{"rx_errors", 1}}, "error: eth0: bogus packet: status=0x2 nxpg=0x4d size=104\n"},
        {100,
         0x29,
         {{"rx_errors", 1}, {"rx_fifo_errors", 1}},
         "error: eth0: bogus packet: status=0x29 nxpg=0x4d size=104\n"},
    };
    for (const auto& [length, status, counters, message] : cases) {
        for (const u32 messages : {0x040U, ~0x040U}) {
            OpenRig rig;
            rig.board.msg_enable = messages;
            rig.chip.receive(make_frame(length), status);
            rig.interrupt();
            EXPECT_EQ(rig.statistics(), counters);
            EXPECT_EQ(rig.take_log(), messages == 0x040 ? message : "");
            expect_still_receiving(rig);
        }
    }
}

TEST(CorruptHeader, CostsTheFramesInTheRingAndNoMore) {
    // The forged frame lies at page 0x50. A count of 0x104 plus the checksum needs two pages, so
    // link 0x51 is a page short. The count 0x3340 needs 0x34 pages, exactly once round the ring,
    // so its link matches yet leads back to itself. In the last case 0x440 needs five pages and
    // 0x55 agrees, but the controller has written only up to 0x54.
    const std::tuple<const char*, u8, u16> cases[] = {
        {"a page short", 0x51, 0x104},
        {"two pages long", 0x53, 0x040},
        {"all ones", 0xff, 0xffff},
        {"all zeros", 0x00, 0x0000},
        {"wrapped too early, to below the ring", 0x51 - 0x34, 0x040},
        {"once round the ring to itself", 0x50, 0x3340},
        {"once round the page numbers to itself", 0x50, 0xff40},
        {"past the last frame", 0x55, 0x440},
    };
    for (const auto& [fault, next_page, count] : cases) {
        SCOPED_TRACE(fault);
        OpenRig rig;
        advance_to(rig, 0x50);
        for (int i = 0; i < 4; ++i) rig.chip.receive(make_frame(60));
        forge_header(rig, 0x50, next_page, count);
        rig.interrupt();
        // The three sound frames behind the bad header are given up without being counted.
        EXPECT_EQ(rig.statistics(), (Counters{{"rx_errors", 1}}));
        EXPECT_EQ(rig.chip.bnry, 0x53);
        expect_still_receiving(rig);
    }
}

// The rig fails a read outside the ring, and the sanitizer a write outside the frame's buffer.
TEST(CorruptHeader, NeverStopsReception) {
    OpenRig rig;
    for (const u8 page : {u8{0x4c}, u8{0x7d}}) {
        // The step of 251 is coprime to 256, so the low byte varies along with the page count.
        for (unsigned count = 0; count <= 0xffff && !testing::Test::HasFailure(); count += 251) {
            // The gaps give a link that follows from the count, one a page too far, and the same
            // two after wrapping by the 0x34 pages of the ring.
            for (const int gap : {0, 1, -0x34, 1 - 0x34}) {
                SCOPED_TRACE(testing::Message{} << "page " << +page << ", count " << count << ", gap "
                                                << gap);
                advance_to(rig, page);
                rig.chip.receive(make_frame(1000));
                forge_header(rig, page, static_cast<u8>(page + 1 + static_cast<int>(count / 256) + gap),
                             static_cast<u16>(count));
                rig.interrupt();
                EXPECT_LE(rig.dev->stats.rx_packets, 1U);
                EXPECT_GE(rig.dev->stats.rx_packets + rig.dev->stats.rx_errors, 1U);
                expect_still_receiving(rig);
                rig.take_log();
                rig.take_trace();
            }
        }
    }
}

TEST_F(Receive, ALinkThatWasNotWrappedLeadsToTheStartOfTheRing) {
    advance_to(*this, 0x7f);
    // The argument is evaluated first, so the frame is already stored at 0x7f when its link is
    // changed from 0x4c to 0x80, the stop page.
    forge_header(*this, chip.receive(make_frame(60)), 0x80, 64);
    interrupt();
    EXPECT_EQ(take_log(), "notice: eth0: next frame inconsistency, 0x80\n");
    EXPECT_EQ(statistics(), (Counters{{"rx_packets", 1}, {"rx_bytes", 60}}));
    // The read pointer stays one page behind the next frame, at 0x4c, even though 0x4b lies below
    // the ring.
    EXPECT_EQ(chip.bnry, 0x4b);
    expect_still_receiving(*this);
}

TEST_F(Receive, TheControllersReadPointerWinsOverTheCores) {
    for (const u32 messages : {0x800U, ~0x800U}) {
        board.msg_enable = messages;
        // The core's own page is falsified in both passes; only the pass with message bit 0x800
        // logs it.
        board.current_page = 0x60;
        expect_still_receiving(*this);
    }
    EXPECT_EQ(take_log(), "error: eth0: mismatched read page pointers 4c vs 60\n");
}

TEST_F(Receive, WithoutMemoryFramesWaitInTheRing) {
    const Frames frames{make_frame(100), make_frame(200)};
    out_of_memory = true;
    for (const Frame& frame : frames) {
        chip.receive(frame);
        interrupt();
        // Takes effect after the first frame, so the second failure is counted but not logged.
        board.msg_enable = ~0x040U;
    }
    EXPECT_EQ(take_log(), "error: eth0: Couldn't allocate a sk_buff of size 100\n");
    EXPECT_EQ(statistics(), (Counters{{"rx_dropped", 2}}));
    // The event is acknowledged although the frames remain; otherwise the line would stay raised
    // for as long as memory was short.
    EXPECT_FALSE(chip.raises_line());

    out_of_memory = false;
    // No new frame arrives to raise the event, so it is set by hand to make the handler look at
    // the ring.
    chip.isr = event::received;
    interrupt();
    EXPECT_EQ(delivered, frames);
}

}  // namespace
}  // namespace model
