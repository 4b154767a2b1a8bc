// One network interface of the guest, driven through a packet socket.
#pragma once

#include <net/ethernet.h>
#include <net/if.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/descriptor.h"

namespace guest {

using Address = std::array<std::uint8_t, ETH_ALEN>;
using Frame = std::vector<std::uint8_t>;

// The only type of frame that an Interface receives.
constexpr std::uint16_t frame_type = ETH_P_802_EX1;

// Failures throw std::system_error.
class Interface {
public:
    explicit Interface(std::string name);

    const std::string& name() const { return name_; }
    Address address() const;
    void set_address(const Address& address) const;
    void set_flag(short flag, bool on) const;
    bool try_mtu(int mtu) const;
    void set_membership(const Address& group, bool member) const;

    void send(const Frame& frame) const;
    Frame receive() const;

private:
    ifreq control(unsigned long operation, ifreq request = {}) const;

    std::string name_;
    support::Descriptor socket_;
    int index_;
};

}  // namespace guest
