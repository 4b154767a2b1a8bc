// Allocation, initialisation, receive modes and statistics.
#include "tests/kernel/model/rig.h"

namespace model {
namespace {

// Checks the driver core by the registers it touches: a test calls an operation, then compares
// take_trace() with text built from `stopping`, `starting` and `loading`. Taking the trace also
// empties it, so a comparison covers only what happened since the last one. The device starts out
// closed, so tests that need a running controller open it first. The rig enables every message and
// fails on any left in the log, so a test must take the log or narrow msg_enable where messages
// would arise.
struct Setup : testing::Test, Rig {};

const std::string stopping =
    "CR=21 DCR=48 RBCR0=00 RBCR1=00 RCR=20 TCR=02 TPSR=40 PSTART=4c BNRY=7f PSTOP=80 ISR=ff IMR=00 "
    "CR=61 PAR0=02 PAR1=11 PAR2=22 PAR3=33 PAR4=44 PAR5=55 CURR=4c CR=21 ";
const std::string starting = "ISR=ff IMR=3f CR=22 TCR=00 RCR=04 ";

// `filter` is the eight bytes in hexadecimal.
std::string loading(const std::string& filter, const std::string& mode) {
    std::string trace = "CR=60 ";
    for (std::size_t i = 0; i < 8; ++i) {
        // Byte i is the hexadecimal digits 2i and 2i + 1: "0000008000000040" gives MAR3=80 and
        // MAR7=40.
        trace += "MAR" + std::to_string(i) + "=" + filter.substr(2 * i, 2) + " ";
    }
    return trace + "CR=20 RCR=" + mode + " ";
}

TEST(Allocation, LeavesRoomForTheDriverOrFails) {
    Kernel kernel;
    EXPECT_EQ(__alloc_ei_netdev(100)->netdev_ops, &ei_netdev_ops);
    EXPECT_EQ(kernel.private_area.size(), sizeof(ei_board) + 100);
    kernel.out_of_memory = true;
    EXPECT_EQ(__alloc_ei_netdev(100), nullptr);
}

TEST_F(Setup, OpenStartsTheControllerAndCloseStopsIt) {
    board.msg_enable = 0;
    board.irq_locked = true;
    running = true;
    EXPECT_EQ(ei_open(dev), 0);
    // The second RCR=04 comes with `running` set. The direct NS8390_init calls further down do not
    // set it, and expect none.
    EXPECT_EQ(take_trace(), stopping + starting + "RCR=04 " + loading("0000000000000000", "04"));
    EXPECT_FALSE(queue_stopped);
    EXPECT_FALSE(board.irq_locked);

    running = false;
    EXPECT_EQ(dev->netdev_ops->ndo_stop(dev), 0);
    EXPECT_EQ(take_trace(), stopping);
    EXPECT_TRUE(queue_stopped);
}

TEST_F(Setup, OpenSuppliesAMissingWatchdogTimeout) {
    for (const auto& [given, used] : {std::pair{0, 20}, {-1, 20}, {7, 7}}) {
        dev->watchdog_timeo = given;
        open();
        EXPECT_EQ(dev->watchdog_timeo, used);
    }
}

TEST_F(Setup, ADriverMayInitialiseWithOrWithoutTheLock) {
    board.msg_enable = 0;
    lock_waived = true;
    NS8390_init(dev, 0);
    EXPECT_EQ(take_trace(), stopping);

    unsigned long flags = 0;
    spin_lock_irqsave(&board.register_lock, flags);
    NS8390_init(dev, 2);
    spin_unlock_irqrestore(&board.register_lock, flags);
    EXPECT_EQ(take_trace(), stopping + starting + loading("0000000000000000", "04"));
}

TEST_F(Setup, TheDataPathFollowsTheBoardsFlags) {
    const std::tuple<bool, bool, const char*> cases[] = {
        {true, false, "DCR=49"}, {true, true, "DCR=4b"}, {false, true, "DCR=48"}};
    for (const auto& [word16, big_endian, write] : cases) {
        board.word16 = word16;
        board.big_endian = big_endian;
        ei_close(dev);
        // "CR=21 " fills the first six characters, so the DCR write is the next six. Byte order
        // matters only with word16: big_endian alone still gives 48.
        EXPECT_EQ(take_trace().substr(6, 6), write);
    }
}

TEST_F(Setup, AnAddressByteThatDoesNotReadBackIsReported) {
    chip.dead_address_byte = 4;
    board.msg_enable = 0x002;
    open();
    EXPECT_EQ(take_log(), "error: eth0: Hw. address read/write mismap 4\n");
}

TEST_F(Setup, TheReceiveModeFollowsFlagsAndGroups) {
    // By zlib's CRC-32, these hash to the bits 31 and 62.
    netdev_hw_addr groups[] = {{{0x01, 0x00, 0x5e, 0x00, 0x00, 0x01}},
                               {{0x33, 0x33, 0x00, 0x00, 0x00, 0x01}}};
    // Promiscuous mode adds 0x18 to the base mode 04, all-multicast or any group 0x08. Bit 31 is
    // bit 7 of byte 3, hence 80 there. The shrinking group counts show that bits of earlier
    // filters do not linger.
    const std::tuple<unsigned, std::size_t, const char*, const char*> cases[] = {
        {IFF_PROMISC | IFF_ALLMULTI, 1, "ffffffffffffffff", "1c"},
        {IFF_PROMISC, 0, "ffffffffffffffff", "1c"},
        {IFF_ALLMULTI, 0, "ffffffffffffffff", "0c"},
        {0, 2, "0000008000000040", "0c"},
        {0, 1, "0000008000000000", "0c"},
        {0, 0, "0000000000000000", "04"},
    };
    open();
    dev->groups = groups;
    for (const auto& [flags, group_count, filter, mode] : cases) {
        dev->flags = flags;
        dev->group_count = group_count;
        dev->netdev_ops->ndo_set_rx_mode(dev);
        EXPECT_EQ(take_trace(), "RCR=04 " + loading(filter, mode));
    }
}

TEST_F(Setup, StatisticsIncludeTheCountersOfARunningController) {
    chip.counters = {1, 2, 3};
    EXPECT_EQ(ei_get_stats(dev), &dev->stats);
    EXPECT_EQ(take_trace(), "");

    open();
    // This read adds 1, 2 and 3, the next 10, 20 and 30, so the totals prove accumulation.
    ei_get_stats(dev);
    chip.counters = {10, 20, 30};
    EXPECT_EQ(dev->netdev_ops->ndo_get_stats(dev), &dev->stats);
    EXPECT_EQ(statistics(),
              (Counters{{"rx_frame_errors", 11}, {"rx_crc_errors", 22}, {"rx_missed_errors", 33}}));
}

}  // namespace
}  // namespace model
