/*
 * The part of an Ethernet driver that all boards with an 8390 controller share.
 *
 * Register page 0 is selected whenever register_lock is free. Paths that hold
 * the lock for long (copying a frame, resetting the chip) disable the board's
 * interrupt line, so that the processor can go on serving all the others.
 */
#include <linux/bitrev.h>
#include <linux/crc32.h>
#include <linux/delay.h>
#include <linux/etherdevice.h>
#include <linux/io.h>
#include <linux/module.h>
#include <linux/string.h>

#include "8390.h"

/* One busy board must not keep the processor to itself. */
#define MAX_INTERRUPT_PASSES 11
#define MAX_FRAMES_PER_DRAIN 9

#define DEFAULT_WATCHDOG_JIFFIES 20
#define STOP_DELAY_MS		 10 /* outlasts any frame on the wire */
#define COLLISIONS_PER_ABORT	 16
#define MAX_RX_LENGTH		 (ETH_FRAME_LEN + ETH_FCS_LEN)
#define RX_HEADROOM		 2 /* aligns what follows the Ethernet header */

/* What a read returns when no board answers. */
#define FLOATING_BUS 0xff

/* RDC is left to the board drivers, which poll for it. */
#define CORE_EVENTS                                                            \
	(EI_ISR_PRX | EI_ISR_PTX | EI_ISR_RXE | EI_ISR_TXE | EI_ISR_OVW |      \
	 EI_ISR_CNT)

/* The states of tx1 and tx2 that are not a length. */
#define TX_FREE	   0
#define TX_SENDING (-1)

enum tx_buffer {
	TX_NONE,
	TX_BUFFER1,
	TX_BUFFER2,
};

static const char version[] = "8390: Ethernet controller core";
static unsigned int version_printed;

static unsigned int msg_enable;
module_param(msg_enable, uint, 0444);
MODULE_PARM_DESC(msg_enable,
		 "Debug message level (see linux/netdevice.h for bitmap)");

static u8 read_reg(struct net_device *dev, int reg)
{
	return inb(dev->base_addr + reg);
}

static void write_reg(struct net_device *dev, int reg, u8 value)
{
	outb(value, dev->base_addr + reg);
}

/* The core moves no data itself, so none of its commands starts remote DMA. */
static void command(struct net_device *dev, u8 bits)
{
	write_reg(dev, EI_CR, EI_CR_NO_DMA | bits);
}

static void acknowledge(struct net_device *dev, u8 events)
{
	write_reg(dev, EI_ISR, events);
}

/* IMR cannot be read back: its offset reads, and clears, CNTR2. */
static void set_interrupt_mask(struct net_device *dev, u8 events)
{
	struct ei_board *board = netdev_priv(dev);

	board->interrupt_mask = events;
	write_reg(dev, EI_IMR, events);
}

static void clear_remote_count(struct net_device *dev)
{
	write_reg(dev, EI_RBCR0, 0);
	write_reg(dev, EI_RBCR1, 0);
}

static bool transmitter_busy(struct net_device *dev)
{
	return read_reg(dev, EI_CR) & EI_CR_TXP;
}

static void collect_counters(struct net_device *dev)
{
	dev->stats.rx_frame_errors += read_reg(dev, EI_CNTR0);
	dev->stats.rx_crc_errors += read_reg(dev, EI_CNTR1);
	dev->stats.rx_missed_errors += read_reg(dev, EI_CNTR2);
}

/* A handler that is already running elsewhere is waited for at the lock. */
static void disable_line_and_lock(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);

	disable_irq_nosync(dev->irq);
	spin_lock(&board->register_lock);
}

static void unlock_and_enable_line(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);

	spin_unlock(&board->register_lock);
	enable_irq(dev->irq);
}

/* The controller hashes an address to the top six bits of its CRC. */
static unsigned int filter_bit(const u8 *address)
{
	return bitrev32(crc32_le(~0U, address, ETH_ALEN)) >> 26;
}

static void compute_mc_filter(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	struct netdev_hw_addr *group;

	if (dev->flags & (IFF_PROMISC | IFF_ALLMULTI)) {
		memset(board->mc_filter, 0xff, sizeof(board->mc_filter));
		return;
	}

	memset(board->mc_filter, 0, sizeof(board->mc_filter));
	netdev_for_each_mc_addr(group, dev) {
		unsigned int bit = filter_bit(group->addr);

		board->mc_filter[bit / 8] |= 1 << (bit % 8);
	}
}

static u8 receive_mode(struct net_device *dev)
{
	if (dev->flags & IFF_PROMISC)
		return EI_RCR_BROADCAST | EI_RCR_MULTICAST | EI_RCR_PROMISCUOUS;
	if ((dev->flags & IFF_ALLMULTI) || !netdev_mc_empty(dev))
		return EI_RCR_BROADCAST | EI_RCR_MULTICAST;
	return EI_RCR_BROADCAST;
}

static void do_set_multicast_list(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned int i;

	compute_mc_filter(dev);

	/* No frame may be matched against a half-written filter. */
	if (netif_running(dev))
		write_reg(dev, EI_RCR, EI_RCR_BROADCAST);

	command(dev, EI_CR_PAGE1);
	for (i = 0; i < sizeof(board->mc_filter); i++)
		write_reg(dev, EI_MAR(i), board->mc_filter[i]);
	command(dev, EI_CR_PAGE0);

	write_reg(dev, EI_RCR, receive_mode(dev));
}

void ei_set_multicast_list(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long flags;

	spin_lock_irqsave(&board->register_lock, flags);
	do_set_multicast_list(dev);
	spin_unlock_irqrestore(&board->register_lock, flags);
}
EXPORT_SYMBOL(ei_set_multicast_list);

static u8 data_path(const struct ei_board *board)
{
	u8 dcr = EI_DCR_FIFO_8_BYTES | EI_DCR_NO_LOOPBACK;

	if (board->word16)
		dcr |= EI_DCR_WORD16;
	if (board->word16 && board->big_endian)
		dcr |= EI_DCR_BIG_ENDIAN;
	return dcr;
}

/* Needs register page 1. */
static void load_station_address(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	int i;

	for (i = 0; i < ETH_ALEN; i++) {
		write_reg(dev, EI_PAR(i), dev->dev_addr[i]);
		if (netif_msg_probe(board) &&
		    read_reg(dev, EI_PAR(i)) != dev->dev_addr[i])
			netdev_err(dev, "Hw. address read/write mismap %d\n",
				   i);
	}
}

/* Leaves the controller stopped, off the wire, and with every buffer empty. */
static void configure_controller(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);

	command(dev, EI_CR_PAGE0 | EI_CR_STOP);
	write_reg(dev, EI_DCR, data_path(board));
	clear_remote_count(dev);
	write_reg(dev, EI_RCR, EI_RCR_MONITOR);
	write_reg(dev, EI_TCR, EI_TCR_LOOPBACK);

	write_reg(dev, EI_TPSR, board->tx_start_page);
	write_reg(dev, EI_PSTART, board->rx_start_page);
	write_reg(dev, EI_BNRY, board->stop_page - 1);
	write_reg(dev, EI_PSTOP, board->stop_page);

	acknowledge(dev, EI_ISR_ALL);
	set_interrupt_mask(dev, 0);

	command(dev, EI_CR_PAGE1 | EI_CR_STOP);
	load_station_address(dev);
	write_reg(dev, EI_CURR, board->rx_start_page);
	command(dev, EI_CR_PAGE0 | EI_CR_STOP);

	board->current_page = board->rx_start_page;
	board->tx_active = false;
	board->tx1 = TX_FREE;
	board->tx2 = TX_FREE;
}

static void start_controller(struct net_device *dev)
{
	acknowledge(dev, EI_ISR_ALL);
	set_interrupt_mask(dev, CORE_EVENTS);
	command(dev, EI_CR_PAGE0 | EI_CR_START);
	write_reg(dev, EI_TCR, EI_TCR_NORMAL);
	write_reg(dev, EI_RCR, EI_RCR_BROADCAST);
	do_set_multicast_list(dev);
}

static void __NS8390_init(struct net_device *dev, bool start)
{
	configure_controller(dev);
	if (start)
		start_controller(dev);
}

void NS8390_init(struct net_device *dev, int start)
{
	__NS8390_init(dev, start);
}
EXPORT_SYMBOL(NS8390_init);

int ei_open(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long flags;

	if (dev->watchdog_timeo <= 0)
		dev->watchdog_timeo = DEFAULT_WATCHDOG_JIFFIES;

	spin_lock_irqsave(&board->register_lock, flags);
	__NS8390_init(dev, true);
	netif_start_queue(dev);
	board->irq_locked = false;
	spin_unlock_irqrestore(&board->register_lock, flags);
	return 0;
}
EXPORT_SYMBOL(ei_open);

int ei_close(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long flags;

	spin_lock_irqsave(&board->register_lock, flags);
	__NS8390_init(dev, false);
	spin_unlock_irqrestore(&board->register_lock, flags);
	netif_stop_queue(dev);
	return 0;
}
EXPORT_SYMBOL(ei_close);

struct net_device_stats *ei_get_stats(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long flags;

	if (netif_running(dev)) {
		spin_lock_irqsave(&board->register_lock, flags);
		collect_counters(dev);
		spin_unlock_irqrestore(&board->register_lock, flags);
	}
	return &dev->stats;
}
EXPORT_SYMBOL(ei_get_stats);

static s16 *tx_state(struct ei_board *board, enum tx_buffer buffer)
{
	return buffer == TX_BUFFER1 ? &board->tx1 : &board->tx2;
}

static u8 tx_page(const struct ei_board *board, enum tx_buffer buffer)
{
	return board->tx_start_page +
	       (buffer == TX_BUFFER1 ? 0 : EI_TX_BUFFER_PAGES);
}

static enum tx_buffer find_tx_buffer(const struct ei_board *board, s16 state)
{
	if (board->tx1 == state)
		return TX_BUFFER1;
	return board->tx2 == state ? TX_BUFFER2 : TX_NONE;
}

static void NS8390_trigger_send(struct net_device *dev, unsigned int length,
				u8 start_page)
{
	command(dev, EI_CR_PAGE0);
	if (transmitter_busy(dev)) {
		netdev_warn(
			dev,
			"trigger_send() called with the transmitter busy\n");
		return;
	}

	write_reg(dev, EI_TBCR0, length & 0xff);
	write_reg(dev, EI_TBCR1, length >> 8);
	write_reg(dev, EI_TPSR, start_page);
	command(dev, EI_CR_PAGE0 | EI_CR_START | EI_CR_TXP);
}

static void send_waiting_frame(struct net_device *dev, enum tx_buffer buffer)
{
	struct ei_board *board = netdev_priv(dev);
	s16 *state = tx_state(board, buffer);

	board->tx_active = true;
	NS8390_trigger_send(dev, *state, tx_page(board, buffer));
	*state = TX_SENDING;
}

/* Returns false if both buffers are in use. */
static bool queue_frame(struct net_device *dev, const u8 *data, int length)
{
	struct ei_board *board = netdev_priv(dev);
	enum tx_buffer buffer = find_tx_buffer(board, TX_FREE);

	if (buffer == TX_NONE)
		return false;

	*tx_state(board, buffer) = length;
	board->write_block(dev, length, data, tx_page(board, buffer));
	if (!board->tx_active) {
		send_waiting_frame(dev, buffer);
		board->last_tx_buffer = -(s16)buffer;
	}
	return true;
}

/*
 * Events are masked before the line is disabled: a controller that went on
 * raising a disabled line could have its interrupt lost.
 */
static void begin_quiet_access(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long flags;

	spin_lock_irqsave(&board->register_lock, flags);
	set_interrupt_mask(dev, 0);
	spin_unlock_irqrestore(&board->register_lock, flags);

	disable_line_and_lock(dev);
	board->irq_locked = true;
}

static void end_quiet_access(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);

	board->irq_locked = false;
	set_interrupt_mask(dev, CORE_EVENTS);
	unlock_and_enable_line(dev);
}

netdev_tx_t ei_start_xmit(struct sk_buff *skb, struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	const u8 *data = skb->data;
	int length = skb->len;
	u8 padded[ETH_ZLEN];
	bool queued;

	/* Padding a copy cannot fail, and leaves a refused skb as it was. */
	if (length < ETH_ZLEN) {
		memcpy_and_pad(padded, sizeof(padded), data, length, 0);
		data = padded;
		length = ETH_ZLEN;
	}

	begin_quiet_access(dev);
	queued = queue_frame(dev, data, length);
	if (find_tx_buffer(board, TX_FREE) == TX_NONE)
		netif_stop_queue(dev);
	else
		netif_start_queue(dev);
	end_quiet_access(dev);

	if (!queued) {
		dev->stats.tx_errors++;
		return NETDEV_TX_BUSY;
	}

	skb_tx_timestamp(skb);
	dev_consume_skb_any(skb);
	dev->stats.tx_bytes += length;
	return NETDEV_TX_OK;
}
EXPORT_SYMBOL(ei_start_xmit);

/* Frees the buffer that has been sent, and sends the other if it is loaded. */
static void switch_tx_buffers(struct net_device *dev, enum tx_buffer sent)
{
	struct ei_board *board = netdev_priv(dev);
	enum tx_buffer other = sent == TX_BUFFER1 ? TX_BUFFER2 : TX_BUFFER1;

	if (abs(board->last_tx_buffer) != (s16)sent)
		pr_err("%s: bogus last_tx_buffer %d, tx%d=%d\n",
		       board->board_name, board->last_tx_buffer, sent,
		       *tx_state(board, sent));
	*tx_state(board, sent) = TX_FREE;

	if (*tx_state(board, other) > 0) {
		send_waiting_frame(dev, other);
		netif_trans_update(dev);
		board->last_tx_buffer = other;
	} else {
		board->tx_active = false;
		board->last_tx_buffer = 10 * other;
	}
}

static void count_tx_error(struct net_device_stats *stats, u8 tsr)
{
	stats->tx_errors++;
	if (tsr & EI_TSR_ABT) {
		stats->tx_aborted_errors++;
		stats->collisions += COLLISIONS_PER_ABORT;
	}
	if (tsr & EI_TSR_CRS)
		stats->tx_carrier_errors++;
	if (tsr & EI_TSR_FU)
		stats->tx_fifo_errors++;
	if (tsr & EI_TSR_CDH)
		stats->tx_heartbeat_errors++;
	if (tsr & EI_TSR_OWC)
		stats->tx_window_errors++;
}

static void ei_tx_intr(struct net_device *dev)
{
	enum tx_buffer sent = find_tx_buffer(netdev_priv(dev), TX_SENDING);
	u8 tsr = read_reg(dev, EI_TSR);

	acknowledge(dev, EI_ISR_PTX);
	if (sent != TX_NONE)
		switch_tx_buffers(dev, sent);

	if (tsr & EI_TSR_COL)
		dev->stats.collisions++;
	if (tsr & EI_TSR_PTX)
		dev->stats.tx_packets++;
	else
		count_tx_error(&dev->stats, tsr);

	netif_wake_queue(dev);
}

static void handle_tx_error(struct net_device *dev)
{
	u8 tsr = read_reg(dev, EI_TSR);

	acknowledge(dev, EI_ISR_TXE);

	/* Only these two make the controller give the frame up. */
	if (tsr & (EI_TSR_ABT | EI_TSR_FU))
		ei_tx_intr(dev);
	else
		count_tx_error(&dev->stats, tsr);
}

void ei_tx_timeout(struct net_device *dev, unsigned int txqueue)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long flags;

	dev->stats.tx_errors++;

	/* A board that never got a frame out may be on the wrong connector. */
	spin_lock_irqsave(&board->register_lock, flags);
	if (!read_reg(dev, EI_ISR) && !dev->stats.tx_packets)
		board->interface_num ^= 1;
	spin_unlock_irqrestore(&board->register_lock, flags);

	disable_line_and_lock(dev);
	board->reset_chip(dev);
	__NS8390_init(dev, true);
	unlock_and_enable_line(dev);

	netif_wake_queue(dev);
}
EXPORT_SYMBOL(ei_tx_timeout);

static int ring_pages(const struct ei_board *board)
{
	return board->stop_page - board->rx_start_page;
}

static u8 wrap_page(const struct ei_board *board, u8 page)
{
	return page < board->stop_page ? page : board->rx_start_page;
}

static int ring_distance(const struct ei_board *board, u8 from, u8 to)
{
	return to - from + (to < from ? ring_pages(board) : 0);
}

static u8 fetch_write_page(struct net_device *dev)
{
	u8 page;

	command(dev, EI_CR_PAGE1);
	page = read_reg(dev, EI_CURR);
	command(dev, EI_CR_PAGE0);
	return page;
}

static u8 first_unread_page(struct net_device *dev, u8 write_page)
{
	struct ei_board *board = netdev_priv(dev);
	u8 page = wrap_page(board, read_reg(dev, EI_BNRY) + 1);
	bool board_is_gone = page == 0 && write_page == FLOATING_BUS;

	if (netif_msg_rx_status(board) && page != board->current_page &&
	    !board_is_gone)
		netdev_err(dev, "mismatched read page pointers %2x vs %2x\n",
			   page, board->current_page);
	return page;
}

/* Hands every page before @page back to the controller. */
static void free_ring_up_to(struct net_device *dev, u8 page)
{
	struct ei_board *board = netdev_priv(dev);

	board->current_page = page;
	write_reg(dev, EI_BNRY, page - 1);
}

/*
 * The next frame starts right after this one, or a page later if the checksum
 * spilled over. All is modulo 256, since the ring may end at the last page.
 */
static bool link_matches_count(const struct ei_board *board,
			       const struct ei_ring_header *header, u8 page)
{
	u8 expected = page + 1 + header->count / EI_PAGE_SIZE;
	u8 gap = header->next_page - expected;
	u8 gap_if_wrapped = gap + ring_pages(board);

	return gap <= 1 || gap_if_wrapped <= 1;
}

/*
 * A link that matches its count can still lead out of the ring, back to its
 * own frame for ever, or past @write_page into frames delivered long ago.
 */
static bool link_leads_onward(const struct ei_board *board,
			      const struct ei_ring_header *header, u8 page,
			      u8 write_page)
{
	u8 next = wrap_page(board, header->next_page);

	return next >= board->rx_start_page && next != page &&
	       ring_distance(board, page, next) <=
		       ring_distance(board, page, write_page);
}

/* Returns false if there is no memory for the frame. */
static bool deliver_frame(struct net_device *dev, u8 page, int length,
			  u8 status)
{
	struct ei_board *board = netdev_priv(dev);
	struct sk_buff *skb = netdev_alloc_skb(dev, RX_HEADROOM + length);

	if (!skb) {
		if (netif_msg_rx_err(board))
			netdev_err(dev,
				   "Couldn't allocate a sk_buff of size %d\n",
				   length);
		dev->stats.rx_dropped++;
		return false;
	}

	skb_reserve(skb, RX_HEADROOM);
	skb_put(skb, length);
	board->read_block(dev, length, skb,
			  page * EI_PAGE_SIZE + sizeof(struct ei_ring_header));
	skb->protocol = eth_type_trans(skb, dev);
	netif_rx(skb);

	dev->stats.rx_packets++;
	dev->stats.rx_bytes += length;
	if (status & EI_RSR_PHY)
		dev->stats.multicast++;
	return true;
}

static void count_damaged_frame(struct net_device *dev,
				const struct ei_ring_header *header)
{
	struct ei_board *board = netdev_priv(dev);

	if (netif_msg_rx_err(board))
		netdev_err(dev, "bogus packet: status=%#2x nxpg=%#2x size=%d\n",
			   header->status, header->next_page, header->count);
	dev->stats.rx_errors++;
	if (header->status & EI_RSR_FO)
		dev->stats.rx_fifo_errors++;
}

/* Delivers the frame or counts it as bad. Returns false if it has to wait. */
static bool consume_frame(struct net_device *dev,
			  const struct ei_ring_header *header, u8 page)
{
	int length = header->count - (int)sizeof(*header);

	if (length < ETH_ZLEN || length > MAX_RX_LENGTH) {
		dev->stats.rx_errors++;
		dev->stats.rx_length_errors++;
		return true;
	}
	if ((header->status & EI_RSR_OUTCOME) != EI_RSR_PRX) {
		count_damaged_frame(dev, header);
		return true;
	}
	return deliver_frame(dev, page, length, header->status);
}

/* Returns false if nothing could be taken out of the ring. */
static bool receive_next_frame(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	u8 write_page = fetch_write_page(dev);
	u8 page = first_unread_page(dev, write_page);
	struct ei_ring_header header;

	if (page == write_page)
		return false;

	board->read_ring_header(dev, &header, page);
	if (!link_matches_count(board, &header, page) ||
	    !link_leads_onward(board, &header, page, write_page)) {
		/* The only frame boundary still known is the controller's. */
		free_ring_up_to(dev, write_page);
		dev->stats.rx_errors++;
		return true;
	}

	if (!consume_frame(dev, &header, page))
		return false;

	if (header.next_page >= board->stop_page)
		netdev_notice(dev, "next frame inconsistency, %#2x\n",
			      header.next_page);
	free_ring_up_to(dev, wrap_page(board, header.next_page));
	return true;
}

static void ei_receive(struct net_device *dev)
{
	int frames;

	for (frames = 0; frames < MAX_FRAMES_PER_DRAIN; frames++)
		if (!receive_next_frame(dev))
			break;
	acknowledge(dev, EI_ISR_PRX | EI_ISR_RXE);
}

/* After an overrun the receiver works again only if restarted in this way. */
static void recover_rx_overrun(struct net_device *dev)
{
	bool was_sending = transmitter_busy(dev);
	bool must_resend;

	command(dev, EI_CR_PAGE0 | EI_CR_STOP);
	dev->stats.rx_over_errors++;
	mdelay(STOP_DELAY_MS);
	clear_remote_count(dev);

	/* Stopping cancels a frame that had not reached the wire yet. */
	must_resend = was_sending &&
		      !(read_reg(dev, EI_ISR) & (EI_ISR_PTX | EI_ISR_TXE));

	/* In loopback nothing arrives while room is being made. */
	write_reg(dev, EI_TCR, EI_TCR_LOOPBACK);
	command(dev, EI_CR_PAGE0 | EI_CR_START);
	ei_receive(dev);
	acknowledge(dev, EI_ISR_OVW);
	write_reg(dev, EI_TCR, EI_TCR_NORMAL);

	if (must_resend)
		command(dev, EI_CR_PAGE0 | EI_CR_START | EI_CR_TXP);
}

static void service_events(struct net_device *dev, u8 events)
{
	if (events & EI_ISR_OVW)
		recover_rx_overrun(dev);
	else if (events & (EI_ISR_PRX | EI_ISR_RXE))
		ei_receive(dev);

	if (events & EI_ISR_PTX)
		ei_tx_intr(dev);
	else if (events & EI_ISR_TXE)
		handle_tx_error(dev);

	if (events & EI_ISR_CNT) {
		collect_counters(dev);
		acknowledge(dev, EI_ISR_CNT);
	}
	if (events & EI_ISR_RDC)
		acknowledge(dev, EI_ISR_RDC);

	command(dev, EI_CR_PAGE0 | EI_CR_START);
}

static void discard_excess_events(struct net_device *dev, u8 events)
{
	command(dev, EI_CR_PAGE0 | EI_CR_START);
	if (events != FLOATING_BUS)
		netdev_warn(dev, "Too much work at interrupt, status %#2.2x\n",
			    events);
	acknowledge(dev, CORE_EVENTS);
}

/* Returns whether the controller had anything to report. */
static bool service_controller(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	int passes;

	command(dev, EI_CR_PAGE0);
	for (passes = 0;; passes++) {
		u8 events = read_reg(dev, EI_ISR);

		if (!events)
			return passes > 0;

		if (passes == MAX_INTERRUPT_PASSES) {
			if (netif_msg_intr(board))
				discard_excess_events(dev, events);
			return true;
		}
		if (!netif_running(dev)) {
			netdev_warn(dev, "interrupt from stopped card\n");
			acknowledge(dev, events);
			return true;
		}
		service_events(dev, events);
	}
}

irqreturn_t ei_interrupt(int irq, void *dev_id)
{
	struct net_device *dev = dev_id;
	struct ei_board *board = netdev_priv(dev);
	bool handled = false;

	spin_lock(&board->register_lock);
	if (board->irq_locked)
		netdev_err(
			dev,
			"Interrupted while interrupts are masked! isr=%#2x imr=%#2x\n",
			read_reg(dev, EI_ISR), board->interrupt_mask);
	else
		handled = service_controller(dev);
	spin_unlock(&board->register_lock);

	return IRQ_RETVAL(handled);
}
EXPORT_SYMBOL(ei_interrupt);

const struct net_device_ops ei_netdev_ops = {
	.ndo_open = ei_open,
	.ndo_stop = ei_close,
	.ndo_start_xmit = ei_start_xmit,
	.ndo_set_rx_mode = ei_set_multicast_list,
	.ndo_set_mac_address = eth_mac_addr,
	.ndo_validate_addr = eth_validate_addr,
	.ndo_tx_timeout = ei_tx_timeout,
	.ndo_get_stats = ei_get_stats,
};
EXPORT_SYMBOL(ei_netdev_ops);

static void ethdev_setup(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);

	if ((msg_enable & NETIF_MSG_DRV) && version_printed++ == 0)
		pr_info("%s\n", version);

	/* Its MTU bounds keep every frame within one transmit buffer. */
	ether_setup(dev);
	spin_lock_init(&board->register_lock);
}

struct net_device *__alloc_ei_netdev(int size)
{
	struct net_device *dev =
		alloc_netdev(sizeof(struct ei_board) + size, "eth%d",
			     NET_NAME_ENUM, ethdev_setup);

	if (dev)
		dev->netdev_ops = &ei_netdev_ops;
	return dev;
}
EXPORT_SYMBOL(__alloc_ei_netdev);

static int __init ns8390_module_init(void)
{
	return 0;
}
module_init(ns8390_module_init);

/* A module that has an init function but no exit cannot be unloaded. */
static void __exit ns8390_module_exit(void)
{
}
module_exit(ns8390_module_exit);

MODULE_DESCRIPTION("Core of the drivers for Ethernet boards with an 8390");
MODULE_LICENSE("GPL");
