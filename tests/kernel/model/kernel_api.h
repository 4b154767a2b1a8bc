// As much of the kernel's programming interface as the core uses, for a build in user space.
// kernel.cpp implements it.
#pragma once

#include <linux/if_ether.h>
#include <net/if.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

// NOLINTBEGIN(modernize-use-using): the core reads this header as C.
typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef int16_t s16;
// IRQ_NONE and NETDEV_TX_OK are both zero, so a zero means "not mine" from the handler but success
// from the transmit function.
typedef enum { IRQ_NONE, IRQ_HANDLED } irqreturn_t;
typedef enum { NETDEV_TX_OK, NETDEV_TX_BUSY } netdev_tx_t;
// Holds only what `spin_lock_init` sets. Whether the lock is held is recorded in `Kernel::locked`,
// for all locks together.
typedef struct {
    bool initialised;
} spinlock_t;
// NOLINTEND(modernize-use-using)

#ifndef __cplusplus  // whose library has variables of these names
#define __init __attribute__((unused))
// `module_init` and `module_exit` expand to nothing here, so functions marked this way may have no
// caller; the attribute keeps the compiler from warning about them.
#define __exit __attribute__((unused))
#endif
#define module_init(function)
#define module_exit(function)
// Nothing sets a parameter in this build, so its variable keeps its initial value unless code
// assigns to it.
#define module_param(name, type, permissions)
#define EXPORT_SYMBOL(name)
#define MODULE_DESCRIPTION(text)
#define MODULE_LICENSE(text)
#define MODULE_PARM_DESC(name, text)

// `head` is the start of the allocation and `data` the start of the frame; their distance is the
// reserved space. `len` counts from `data`.
struct sk_buff {
    u8* head;
    u8* data;
    unsigned len;
    u16 protocol;
};

// `Rig::statistics` lists these fields by name, so a field added here must be added there before
// tests can see it.
struct net_device_stats {
    unsigned long rx_packets, tx_packets, rx_bytes, tx_bytes, rx_errors, tx_errors, rx_dropped, multicast,
        collisions, rx_length_errors, rx_over_errors, rx_crc_errors, rx_frame_errors, rx_fifo_errors,
        rx_missed_errors, tx_aborted_errors, tx_carrier_errors, tx_fifo_errors, tx_heartbeat_errors,
        tx_window_errors;
};

struct netdev_hw_addr {
    u8 addr[ETH_ALEN];
};

// `groups` and `group_count` replace the kernel's list of multicast addresses with a plain array,
// which the two `netdev_mc` macros below read.
struct net_device {
    const struct net_device_ops* netdev_ops;
    unsigned long base_addr;
    int irq;
    const u8* dev_addr;
    unsigned flags;
    int watchdog_timeo;
    struct net_device_stats stats;
    struct netdev_hw_addr* groups;
    size_t group_count;
};

// The core fills in this table, and the rig calls through it as the network stack would.
struct net_device_ops {
    int (*ndo_open)(struct net_device*);
    int (*ndo_stop)(struct net_device*);
    netdev_tx_t (*ndo_start_xmit)(struct sk_buff*, struct net_device*);
    void (*ndo_set_rx_mode)(struct net_device*);
    int (*ndo_set_mac_address)(struct net_device*, void*);
    int (*ndo_validate_addr)(struct net_device*);
    void (*ndo_tx_timeout)(struct net_device*, unsigned);
    struct net_device_stats* (*ndo_get_stats)(struct net_device*);
};

// Only the real kernel calls these.
#define eth_mac_addr NULL
#define eth_validate_addr NULL

#define NET_NAME_ENUM 0
struct net_device* alloc_netdev(size_t private_size, const char* name, int name_origin,
                                void (*setup)(struct net_device*));
void ether_setup(struct net_device* dev);
void* netdev_priv(struct net_device* dev);
bool netif_running(struct net_device* dev);
void netif_start_queue(struct net_device* dev);
void netif_stop_queue(struct net_device* dev);
void netif_wake_queue(struct net_device* dev);
void netif_trans_update(struct net_device* dev);
#define netdev_mc_empty(dev) ((dev)->group_count == 0)
// `group` must be a pointer variable declared by the caller. A `group_count` of zero gives no
// passes.
#define netdev_for_each_mc_addr(group, dev) \
    for ((group) = (dev)->groups; (group) != (dev)->groups + (dev)->group_count; ++(group))

struct sk_buff* netdev_alloc_skb(struct net_device* dev, unsigned size);
void skb_reserve(struct sk_buff* skb, unsigned size);
void skb_put(struct sk_buff* skb, unsigned size);
u16 eth_type_trans(struct sk_buff* skb, struct net_device* dev);
void netif_rx(struct sk_buff* skb);
void skb_tx_timestamp(struct sk_buff* skb);
void dev_consume_skb_any(struct sk_buff* skb);

// Any nonzero value, such as a count of events served, becomes IRQ_HANDLED.
#define IRQ_RETVAL(handled) ((handled) ? IRQ_HANDLED : IRQ_NONE)
void disable_irq_nosync(int irq);
void enable_irq(int irq);
void spin_lock_init(spinlock_t* lock);
void spin_lock(spinlock_t* lock);
void spin_unlock(spinlock_t* lock);
// Interrupts go off before the lock is taken, as `spin_lock` checks. The macro assigns to `flags`
// itself, so callers pass the variable and not its address.
#define spin_lock_irqsave(lock, flags) ((flags) = disable_interrupts(), spin_lock(lock))
// The order is the reverse of taking the lock: with interrupts back on first, the handler could
// run while the lock was still held.
#define spin_unlock_irqrestore(lock, flags) (spin_unlock(lock), restore_interrupts(flags))
// The `void` matters when this is read as C, where empty parentheses may leave the arguments
// unchecked.
bool disable_interrupts(void);
void restore_interrupts(bool enabled);

u8 inb(unsigned long port);
void outb(u8 value, unsigned long port);
void mdelay(unsigned milliseconds);

u32 crc32_le(u32 crc, const u8* data, size_t size);
u32 bitrev32(u32 value);
void memcpy_and_pad(void* to, size_t to_size, const void* from, size_t from_size, int padding);

// The tests write 0x040, 0x200 and 0x800 as plain numbers, so these values must not change on
// their own.
enum {
    NETIF_MSG_DRV = 0x001,
    NETIF_MSG_PROBE = 0x002,
    NETIF_MSG_RX_ERR = 0x040,
    NETIF_MSG_INTR = 0x200,
    NETIF_MSG_RX_STATUS = 0x800,
};
#define netif_msg_probe(board) ((board)->msg_enable & NETIF_MSG_PROBE)
#define netif_msg_rx_err(board) ((board)->msg_enable & NETIF_MSG_RX_ERR)
// Yields the masked bit, not 0 or 1: here 0x200, which would be lost if stored in a byte.
#define netif_msg_intr(board) ((board)->msg_enable & NETIF_MSG_INTR)
#define netif_msg_rx_status(board) ((board)->msg_enable & NETIF_MSG_RX_STATUS)

__attribute__((format(printf, 1, 2))) void printk(const char* format, ...);
// The prefix is joined to the format by the compiler, so the first argument must be a string
// literal.
#define pr_err(...) printk("error: " __VA_ARGS__)
#define pr_info(...) printk("info: " __VA_ARGS__)
// `dev` is ignored and the name fixed, so expected log lines do not depend on how the device was
// named.
#define netdev_err(dev, ...) printk("error: eth0: " __VA_ARGS__)
#define netdev_warn(dev, ...) printk("warning: eth0: " __VA_ARGS__)
#define netdev_notice(dev, ...) printk("notice: eth0: " __VA_ARGS__)

#ifdef __cplusplus
}
#endif
