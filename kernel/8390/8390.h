/*
 * What the driver of a board with an 8390 controller needs of the core.
 *
 * The driver gets its device from __alloc_ei_netdev(), sets base_addr, irq and
 * the station address, fills in its part of struct ei_board, requests the line
 * for ei_interrupt() with the device as argument, and registers the device.
 */
#ifndef VARNOTH_8390_H
#define VARNOTH_8390_H

#include <linux/interrupt.h>
#include <linux/netdevice.h>
#include <linux/skbuff.h>
#include <linux/spinlock.h>

/* Registers, as offsets from base_addr. CR selects the page of the others. */
#define EI_CR 0

/* Page 0, read and written */
#define EI_BNRY 3 /* the last ring page that has been read */
#define EI_ISR	7 /* pending events; writing a bit acknowledges it */

/* Page 0, written */
#define EI_PSTART 1 /* the first page of the ring */
#define EI_PSTOP  2 /* the first page after the ring */
#define EI_TPSR	  4 /* the first page of the frame to send */
#define EI_TBCR0  5 /* its length, low byte */
#define EI_TBCR1  6
#define EI_RBCR0  10 /* remote DMA length, low byte */
#define EI_RBCR1  11
#define EI_RCR	  12 /* receive configuration */
#define EI_TCR	  13 /* transmit configuration */
#define EI_DCR	  14 /* data path configuration */
#define EI_IMR	  15 /* events that raise the interrupt line */

/* Page 0, read. Reading a counter clears it. */
#define EI_TSR	 4  /* outcome of the last transmission */
#define EI_CNTR0 13 /* frame alignment errors */
#define EI_CNTR1 14 /* CRC errors */
#define EI_CNTR2 15 /* missed frames */

/* Page 1 */
#define EI_PAR(i) (1 + (i)) /* station address */
#define EI_CURR	  7	    /* the ring page that the controller writes next */
#define EI_MAR(i) (8 + (i)) /* multicast filter */

/* With neither STOP nor START, a command leaves the controller as it is. */
#define EI_CR_STOP   0x01
#define EI_CR_START  0x02
#define EI_CR_TXP    0x04 /* send; reads as set until the frame is out */
#define EI_CR_NO_DMA 0x20
#define EI_CR_PAGE0  0x00
#define EI_CR_PAGE1  0x40

/* Events, in ISR and IMR */
#define EI_ISR_PRX 0x01 /* frame received */
#define EI_ISR_PTX 0x02 /* frame sent */
#define EI_ISR_RXE 0x04 /* receive error */
#define EI_ISR_TXE 0x08 /* transmit error */
#define EI_ISR_OVW 0x10 /* the ring is full */
#define EI_ISR_CNT 0x20 /* a counter is about to overflow */
#define EI_ISR_RDC 0x40 /* remote DMA complete */
#define EI_ISR_ALL 0xff

#define EI_TSR_PTX 0x01 /* sent */
#define EI_TSR_COL 0x04 /* collided */
#define EI_TSR_ABT 0x08 /* given up after too many collisions */
#define EI_TSR_CRS 0x10 /* carrier lost */
#define EI_TSR_FU  0x20 /* FIFO underrun */
#define EI_TSR_CDH 0x40 /* heartbeat missing */
#define EI_TSR_OWC 0x80 /* late collision */

/* Receive status, in the ring header */
#define EI_RSR_PRX     0x01 /* received intact */
#define EI_RSR_FO      0x08 /* FIFO overrun */
#define EI_RSR_OUTCOME 0x0f /* PRX and the errors that contradict it */
#define EI_RSR_PHY     0x20 /* multicast or broadcast destination */

#define EI_RCR_BROADCAST   0x04
#define EI_RCR_MULTICAST   0x08
#define EI_RCR_PROMISCUOUS 0x10
#define EI_RCR_MONITOR	   0x20 /* store nothing */

#define EI_TCR_NORMAL	0x00
#define EI_TCR_LOOPBACK 0x02

#define EI_DCR_WORD16	    0x01
#define EI_DCR_BIG_ENDIAN   0x02
#define EI_DCR_NO_LOOPBACK  0x08
#define EI_DCR_FIFO_8_BYTES 0x40

/* Board memory is counted in pages. */
#define EI_PAGE_SIZE	   256
#define EI_TX_BUFFER_PAGES 6
#define EI_TX_PAGES	   (2 * EI_TX_BUFFER_PAGES)

/* What the controller puts in front of each frame in the ring. */
struct ei_ring_header {
	u8 status;
	u8 next_page; /* where the following frame starts */
	u16 count; /* bytes, this header included; in the processor's order */
};

/*
 * The start of netdev_priv(); the driver's own data follows it. The core never
 * touches the driver_* members.
 */
struct ei_board {
	const char *board_name;

	/*
	 * The driver's callbacks run under register_lock, and must leave
	 * register page 0 selected. read_block() copies to skb->data, and goes
	 * on at rx_start_page when it reaches stop_page.
	 */
	void (*reset_chip)(struct net_device *dev);
	void (*read_ring_header)(struct net_device *dev,
				 struct ei_ring_header *header, int ring_page);
	void (*write_block)(struct net_device *dev, int count, const u8 *data,
			    int start_page);
	void (*read_block)(struct net_device *dev, int count,
			   struct sk_buff *skb, int ring_offset);

	unsigned long driver_words[3];
	u8 mc_filter[8];

	u8 driver_flag : 1;
	u8 word16 : 1;	   /* from the driver: the data path has 16 bits */
	u8 big_endian : 1; /* from the driver: the byte order of that path */
	u8 tx_active : 1;  /* the transmitter is sending */
	u8 irq_locked : 1; /* ei_start_xmit() has masked all events */
	u8 driver_flags : 3;

	/* From the driver: EI_TX_PAGES to send from, and the ring's bounds. */
	u8 tx_start_page;
	u8 rx_start_page;
	u8 stop_page;

	u8 current_page;  /* where the next frame to be read starts */
	u8 interface_num; /* for reset_chip(); the watchdog may flip bit 0 */
	u8 tx_reserved;

	/* A transmit buffer: 0 free, -1 being sent, or a waiting length. */
	s16 tx1;
	s16 tx2;
	/*
	 * The buffer that is being sent, negated if ei_start_xmit() started it.
	 * While idle, ten times the buffer that was not sent last.
	 */
	s16 last_tx_buffer;

	u8 driver_bytes[3];
	void *driver_pointer;

	/* Guards this structure and the registers, above all CR's page. */
	spinlock_t register_lock;

	unsigned long driver_word;
	u32 msg_enable;	   /* from the driver: NETIF_MSG_* bits */
	u8 interrupt_mask; /* what the core last wrote to IMR */
};

/* An Ethernet device on ei_netdev_ops with @size bytes for the driver. */
struct net_device *__alloc_ei_netdev(int size);

/*
 * Programs the controller, and starts it if @start is nonzero. The caller holds
 * register_lock or has the board's interrupt line disabled.
 */
void NS8390_init(struct net_device *dev, int start);

irqreturn_t ei_interrupt(int irq, void *dev_id);

/* The operations are exported singly too, for a driver with its own table. */
extern const struct net_device_ops ei_netdev_ops;

int ei_open(struct net_device *dev);
int ei_close(struct net_device *dev);
netdev_tx_t ei_start_xmit(struct sk_buff *skb, struct net_device *dev);
void ei_tx_timeout(struct net_device *dev, unsigned int txqueue);
void ei_set_multicast_list(struct net_device *dev);
struct net_device_stats *ei_get_stats(struct net_device *dev);

#endif
