// The system calls behind an Interface.
#include "tests/kernel/guest/interface.h"

#include <arpa/inet.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>

#include "tests/kernel/guest/checked.h"

namespace guest {

Interface::Interface(std::string name)
    : name_{std::move(name)},
      socket_{checked(socket(AF_PACKET, SOCK_RAW, 0), "socket")},
      index_{control(SIOCGIFINDEX).ifr_ifindex} {
    sockaddr_ll local{};
    local.sll_family = AF_PACKET;
    local.sll_protocol = htons(frame_type);
    local.sll_ifindex = index_;
    checked(bind(socket_.get(), reinterpret_cast<sockaddr*>(&local), sizeof local), "bind");

    // Only a lost frame is ever waited for this long.
    const timeval patience{.tv_sec = 30, .tv_usec = 0};
    checked(setsockopt(socket_.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience), "timeout");
}

ifreq Interface::control(unsigned long operation, ifreq request) const {
    name_.copy(request.ifr_name, IFNAMSIZ - 1);
    checked(ioctl(socket_.get(), operation, &request), "ioctl on " + name_);
    return request;
}

Address Interface::address() const {
    const ifreq reply = control(SIOCGIFHWADDR);
    Address address;
    std::copy_n(reply.ifr_hwaddr.sa_data, address.size(), address.begin());
    return address;
}

void Interface::set_address(const Address& address) const {
    ifreq request{};
    request.ifr_hwaddr.sa_family = ARPHRD_ETHER;
    std::ranges::copy(address, request.ifr_hwaddr.sa_data);
    control(SIOCSIFHWADDR, request);
}

void Interface::set_flag(short flag, bool on) const {
    ifreq request = control(SIOCGIFFLAGS);
    request.ifr_flags = static_cast<short>(on ? request.ifr_flags | flag : request.ifr_flags & ~flag);
    control(SIOCSIFFLAGS, request);

    // A socket whose interface has been down would fail its next call, unless the error is taken.
    int error = 0;
    socklen_t size = sizeof error;
    checked(getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &error, &size), "pending error");
}

bool Interface::try_mtu(int mtu) const {
    ifreq request{};
    request.ifr_mtu = mtu;
    try {
        control(SIOCSIFMTU, request);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void Interface::set_membership(const Address& group, bool member) const {
    packet_mreq request{
        .mr_ifindex = index_, .mr_type = PACKET_MR_MULTICAST, .mr_alen = ETH_ALEN, .mr_address = {}};
    std::ranges::copy(group, request.mr_address);
    const int option = member ? PACKET_ADD_MEMBERSHIP : PACKET_DROP_MEMBERSHIP;
    checked(setsockopt(socket_.get(), SOL_PACKET, option, &request, sizeof request), "membership");
}

void Interface::send(const Frame& frame) const {
    checked(::send(socket_.get(), frame.data(), frame.size(), 0), "send on " + name_);
}

Frame Interface::receive() const {
    Frame frame(2 * ETH_FRAME_LEN);
    const ssize_t length = checked(recv(socket_.get(), frame.data(), frame.size(), 0), "receive on " + name_);
    frame.resize(static_cast<std::size_t>(length));
    return frame;
}

}  // namespace guest
