// The guest's only program. It works the two cards and prints what it sees, as lines of
// "@topic: observation", for test_guest.py to judge.
#include <fcntl.h>
#include <sys/klog.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/syscall.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "tests/kernel/guest/checked.h"
#include "tests/kernel/guest/interface.h"

namespace guest {
namespace {

void report(const std::string& topic, const auto& observation) {
    std::cout << '@' << topic << ": " << observation << std::endl;
}

void report_file(const std::string& topic, const std::filesystem::path& path) {
    std::string word;
    std::ifstream{path} >> word;
    report(topic, word);
}

void report_counters(const Interface& card) {
    for (const auto& file :
         std::filesystem::directory_iterator{"/sys/class/net/" + card.name() + "/statistics"}) {
        report_file(card.name() + " " + file.path().filename().string(), file.path());
    }
}

// Empties the kernel's log and returns what it held.
std::string take_kernel_log() {
    constexpr int read_and_clear = 4;
    std::string log(1 << 18, '\0');
    const int length = checked(klogctl(read_and_clear, log.data(), static_cast<int>(log.size())), "klogctl");
    return log.substr(0, static_cast<std::size_t>(length));
}

void report_kernel_log() {
    std::istringstream log{take_kernel_log()};
    for (std::string line; std::getline(log, line);) report("log", line);
}

void mount_at(const std::string& folder, const char* type) {
    std::filesystem::create_directory(folder);
    checked(mount("none", folder.c_str(), type, 0, nullptr), "mount " + folder);
}

void load_module(const std::string& name, const char* parameters) {
    const support::Descriptor file{checked(open((name + ".ko").c_str(), O_RDONLY), "open " + name)};
    checked(syscall(SYS_finit_module, file.get(), parameters, 0), "load " + name);
}

void unload_module(const std::string& name) {
    checked(syscall(SYS_delete_module, name.c_str(), O_NONBLOCK), "unload " + name);
}

// No two frames are alike, so a stale or misplaced one cannot pass for the one expected.
Frame make_frame(const Address& source, const Address& destination, std::size_t length = ETH_ZLEN) {
    static std::minstd_rand random;
    Frame frame(length);
    auto next = std::ranges::copy(destination, frame.begin()).out;
    next = std::ranges::copy(source, next).out;
    *next++ = frame_type >> 8;
    *next++ = frame_type & 0xff;
    std::generate(next, frame.end(), [] { return static_cast<std::uint8_t>(random() >> 8); });
    return frame;
}

// Sends one frame of every length, both ways by turns. Returns how many came intact and in order.
int exchange_frames(const Interface& first, const Interface& second, std::size_t shortest,
                    std::size_t longest) {
    constexpr std::size_t burst = 8;
    int intact = 0;
    for (std::size_t start = shortest; start <= longest; start += burst) {
        std::vector<std::pair<const Interface*, Frame>> under_way;
        for (std::size_t length = start; length < start + burst && length <= longest; ++length) {
            for (const auto& [from, to] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
                Frame frame = make_frame(from->address(), to->address(), length);
                from->send(frame);
                frame.resize(std::max<std::size_t>(length, ETH_ZLEN));
                under_way.emplace_back(to, std::move(frame));
            }
        }
        for (const auto& [to, frame] : under_way) intact += to->receive() == frame;
    }
    return intact;
}

// A frame that is sure to arrive follows the one in doubt, so there is no waiting for nothing.
bool gets_through(const Interface& from, const Interface& to, const Address& destination) {
    const Frame marker = make_frame(from.address(), to.address());
    from.send(make_frame(from.address(), destination));
    from.send(marker);
    return to.receive() != marker && to.receive() == marker;
}

void try_receive_modes(const Interface& from, const Interface& to) {
    constexpr Address group{0x01, 0x00, 0x5e, 0x01, 0x02, 0x03};
    constexpr std::pair<const char*, Address> destinations[] = {
        {"broadcast", {0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"group", group},
        {"other-group", {0x01, 0x00, 0x5e, 0x01, 0x02, 0x04}},
        {"other-station", {0x02, 0x00, 0x00, 0x00, 0x00, 0x99}},
    };
    const auto try_destinations = [&](const std::string& mode) {
        for (const auto& destination : destinations) {
            if (gets_through(from, to, destination.second)) report(mode, destination.first);
        }
    };

    to.set_membership(group, true);
    try_destinations("joined");
    to.set_membership(group, false);
    try_destinations("left");
    to.set_flag(IFF_ALLMULTI, true);
    try_destinations("all-multicast");
    to.set_flag(IFF_ALLMULTI, false);
    to.set_flag(IFF_PROMISC, true);
    try_destinations("promiscuous");
    to.set_flag(IFF_PROMISC, false);
}

void reopen(const Interface& card, const Interface& peer) {
    card.set_flag(IFF_UP, false);
    peer.send(make_frame(peer.address(), card.address()));
    card.set_flag(IFF_UP, true);
    report("intact after reopening", exchange_frames(card, peer, 1000, 1049));
}

// The emulated card filters by its built-in address whatever it is told, so no frame can follow this.
void change_settings(const Interface& card) {
    for (const int mtu : {67, 68, 1500, 1501}) {
        if (card.try_mtu(mtu)) report("accepted mtu", mtu);
    }
    card.set_flag(IFF_UP, false);
    card.set_address({0x02, 0x00, 0x00, 0x00, 0x00, 0x42});
    card.set_flag(IFF_UP, true);
    report_file("new address", "/sys/class/net/" + card.name() + "/address");
}

void work_cards() {
    const Interface first{"eth0"};
    const Interface second{"eth1"};
    first.set_flag(IFF_UP, true);
    second.set_flag(IFF_UP, true);

    report("intact", exchange_frames(first, second, 42, ETH_FRAME_LEN));
    report_counters(first);
    report_counters(second);
    try_receive_modes(first, second);
    reopen(second, first);
    change_settings(first);
}

void run() {
    mount_at("/proc", "proc");
    mount_at("/sys", "sysfs");
    take_kernel_log();

    load_module("8390", "");
    load_module("test_board", "");
    work_cards();
    unload_module("test_board");
    unload_module("8390");

    load_module("8390", "msg_enable=1");
    load_module("test_board", "");
    report_file("msg_enable", "/sys/module/8390/parameters/msg_enable");
    report_file("taint", "/proc/sys/kernel/tainted");
}

}  // namespace
}  // namespace guest

int main() {
    try {
        guest::run();
        guest::report("outcome", "finished");
    } catch (const std::exception& error) {
        guest::report("outcome", error.what());
    }
    guest::report_kernel_log();
    tcdrain(STDOUT_FILENO);
    return reboot(RB_POWER_OFF);
}
