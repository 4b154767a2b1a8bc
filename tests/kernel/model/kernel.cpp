// The kernel calls of kernel_api.h. They fail the test where a real kernel would race or deadlock.
#include "tests/kernel/model/kernel.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace model {
namespace {

// Stands in for the kernel by acting on the `Kernel` object that `instance` points to, from its
// constructor to its destructor. Port accesses go to that object's chip, while locks, processor
// interrupts and the interrupt line are plain flags, tested by expectations as the core changes
// them. Nothing blocks or runs concurrently: a bad order of calls shows up as a failed
// expectation. Buffers are real heap blocks, counted so that a leak is noticed at destruction.
Kernel* instance = nullptr;

}  // namespace

Kernel::Kernel() {
    instance = this;
}

// Whatever a test did, the core must have released the lock, put interrupts and the line back on,
// and consumed each buffer it was given.
Kernel::~Kernel() {
    EXPECT_FALSE(locked);
    EXPECT_TRUE(interrupts_enabled);
    EXPECT_TRUE(line_enabled);
    EXPECT_EQ(live_buffers, 0);
    instance = nullptr;
}

Kernel& Kernel::current() {
    return *instance;
}

}  // namespace model

namespace {

using model::Kernel;

Kernel& kernel() {
    return Kernel::current();
}

// Both `inb` and `outb` come through here, so no register access escapes the lock check. Port
// 0x307 becomes offset 7.
unsigned register_at(unsigned long port) {
    EXPECT_TRUE(kernel().locked || kernel().lock_waived)
        << "access without the lock, after " << kernel().chip.trace;
    return static_cast<unsigned>(port - Kernel::base_port);
}

void set_line(int irq, bool enabled) {
    EXPECT_EQ(irq, Kernel::line);
    EXPECT_FALSE(kernel().locked);
    // The old state must differ from the new one, so disabling the line twice, or enabling it when
    // it is already on, fails.
    EXPECT_NE(std::exchange(kernel().line_enabled, enabled), enabled);
}

}  // namespace

net_device* alloc_netdev(size_t private_size, const char*, int, void (*setup)(net_device*)) {
    if (kernel().out_of_memory) return nullptr;
    // The area is zero-filled, and must exist before `setup` runs, since `setup` may ask for it
    // through `netdev_priv`.
    kernel().private_area = std::vector<std::byte>(private_size);
    setup(&kernel().device);
    return &kernel().device;
}

void ether_setup(net_device* dev) {
    dev->flags = IFF_BROADCAST | IFF_MULTICAST;
}

void* netdev_priv(net_device*) {
    return kernel().private_area.data();
}

bool netif_running(net_device*) {
    return kernel().running;
}

void netif_start_queue(net_device*) {
    kernel().queue_stopped = false;
}

void netif_stop_queue(net_device*) {
    kernel().queue_stopped = true;
}

void netif_wake_queue(net_device* dev) {
    netif_start_queue(dev);
    ++kernel().queue_wakes;
}

void netif_trans_update(net_device*) {
    ++kernel().transmit_restarts;
}

// Exactly as large as asked for, so that the sanitizer sees the first byte too many.
sk_buff* netdev_alloc_skb(net_device*, unsigned size) {
    if (kernel().out_of_memory) return nullptr;
    ++kernel().live_buffers;
    u8* bytes = new u8[size];
    return new sk_buff{.head = bytes, .data = bytes, .len = 0, .protocol = 0};
}

// `head` stays put, because freeing needs the allocated address and `netif_rx` measures the
// reserve from it.
void skb_reserve(sk_buff* skb, unsigned size) {
    skb->data += size;
}

void skb_put(sk_buff* skb, unsigned size) {
    skb->len += size;
}

u16 eth_type_trans(sk_buff*, net_device*) {
    return ETH_P_802_EX1;
}

void netif_rx(sk_buff* skb) {
    // Two bytes in front of the 14-byte Ethernet header put the data after it on a 16-byte offset.
    EXPECT_EQ(skb->data - skb->head, 2);
    EXPECT_EQ(skb->protocol, ETH_P_802_EX1);
    kernel().delivered.emplace_back(skb->data, skb->data + skb->len);
    dev_consume_skb_any(skb);
}

void skb_tx_timestamp(sk_buff*) {
    ++kernel().time_stamps;
}

void dev_consume_skb_any(sk_buff* skb) {
    --kernel().live_buffers;
    delete[] skb->head;
    delete skb;
}

void disable_irq_nosync(int irq) {
    set_line(irq, false);
}

void enable_irq(int irq) {
    set_line(irq, true);
}

void spin_lock_init(spinlock_t* lock) {
    lock->initialised = true;
}

void spin_lock(spinlock_t* lock) {
    EXPECT_TRUE(lock->initialised);
    // On one processor, a handler that interrupted the holder would spin forever. Disabling either
    // the processor's interrupts or the device's line rules that out, so one of them is enough.
    EXPECT_FALSE(kernel().interrupts_enabled && kernel().line_enabled) << "the handler could deadlock";
    EXPECT_FALSE(std::exchange(kernel().locked, true));
}

void spin_unlock(spinlock_t*) {
    EXPECT_TRUE(kernel().chip.on_page_0()) << "the next holder expects page 0";
    EXPECT_TRUE(std::exchange(kernel().locked, false));
}

// Returns the earlier state for `restore_interrupts`, so that a nested pair does not enable
// interrupts too soon.
bool disable_interrupts() {
    return std::exchange(kernel().interrupts_enabled, false);
}

void restore_interrupts(bool enabled) {
    kernel().interrupts_enabled = enabled;
}

u8 inb(unsigned long port) {
    return kernel().chip.read(register_at(port));
}

void outb(u8 value, unsigned long port) {
    kernel().chip.write(register_at(port), value);
}

// No time passes; the delay is recorded among the register accesses so that tests can check its
// place in the order.
void mdelay(unsigned milliseconds) {
    kernel().chip.trace += std::to_string(milliseconds) + "ms ";
}

// Works bit by bit, lowest bit first, with the reflected CRC-32 polynomial. The starting value and
// any final inversion are the caller's business.
u32 crc32_le(u32 crc, const u8* data, size_t size) {
    constexpr u32 polynomial = 0xedb88320;
    for (size_t bit = 0; bit < 8 * size; ++bit) {
        const bool carry = (crc ^ static_cast<u32>(data[bit / 8] >> bit % 8)) & 1;
        crc = crc >> 1 ^ (carry ? polynomial : 0);
    }
    return crc;
}

// The lowest bit becomes the highest: 0x00000001 gives 0x80000000.
u32 bitrev32(u32 value) {
    u32 reversed = 0;
    for (int bit = 0; bit < 32; ++bit) reversed = reversed << 1 | (value >> bit & 1);
    return reversed;
}

// Padding the whole target first leaves the tail filled after the copy: 42 bytes into 60 leave 18
// of padding. A longer source is cut to `to_size`.
void memcpy_and_pad(void* to, size_t to_size, const void* from, size_t from_size, int padding) {
    memset(to, padding, to_size);
    memcpy(to, from, std::min(to_size, from_size));
}

// A message is cut at 255 characters before it joins the log.
void printk(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    kernel().log += text;
}
