/*
 * A board driver for the guest's two emulated ne2k_isa cards, whose memory is
 * reached by remote DMA through a data port.
 */
#include <linux/etherdevice.h>
#include <linux/io.h>
#include <linux/module.h>

#include "8390.h"

#define RSAR0	   8 /* remote DMA address, low byte */
#define RSAR1	   9
#define DATA_PORT  0x10
#define RESET_PORT 0x1f

#define CR_REMOTE_READ	0x08
#define CR_REMOTE_WRITE 0x10

#define FIRST_PAGE 0x40

/* The cards differ, so that both data paths and two ring sizes get used. */
static struct card {
	unsigned long base_addr;
	int irq;
	bool word16;
	u8 stop_page;
	struct net_device *dev;
} cards[] = {
	{ .base_addr = 0x300, .irq = 3, .word16 = true, .stop_page = 0x80 },
	{ .base_addr = 0x320, .irq = 7, .word16 = false, .stop_page = 0x61 },
};

static void start_dma(struct net_device *dev, u8 direction, int address,
		      int count)
{
	outb(count & 0xff, dev->base_addr + EI_RBCR0);
	outb(count >> 8, dev->base_addr + EI_RBCR1);
	outb(address & 0xff, dev->base_addr + RSAR0);
	outb(address >> 8, dev->base_addr + RSAR1);
	outb(direction | EI_CR_START, dev->base_addr + EI_CR);
}

/* The card wraps at the ring's end by itself. */
static void read_memory(struct net_device *dev, int address, u8 *data,
			int count)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long port = dev->base_addr + DATA_PORT;

	start_dma(dev, CR_REMOTE_READ, address, count);
	if (!board->word16) {
		insb(port, data, count);
		return;
	}
	insw(port, data, count / 2);
	if (count % 2)
		data[count - 1] = inw(port);
}

static void write_block(struct net_device *dev, int count, const u8 *data,
			int start_page)
{
	struct ei_board *board = netdev_priv(dev);
	unsigned long port = dev->base_addr + DATA_PORT;

	start_dma(dev, CR_REMOTE_WRITE, start_page * EI_PAGE_SIZE, count);
	if (!board->word16) {
		outsb(port, data, count);
		return;
	}
	outsw(port, data, count / 2);
	if (count % 2)
		outw(data[count - 1], port);
}

static void read_ring_header(struct net_device *dev,
			     struct ei_ring_header *header, int ring_page)
{
	read_memory(dev, ring_page * EI_PAGE_SIZE, (u8 *)header,
		    sizeof(*header));
}

static void read_block(struct net_device *dev, int count, struct sk_buff *skb,
		       int ring_offset)
{
	read_memory(dev, ring_offset, skb->data, count);
}

static void reset_chip(struct net_device *dev)
{
	inb(dev->base_addr + RESET_PORT);
}

/* The card's memory starts with its address, each byte of it twice. */
static void read_station_address(struct net_device *dev)
{
	struct ei_board *board = netdev_priv(dev);
	u8 doubled[2 * ETH_ALEN];
	u8 address[ETH_ALEN];
	int i;

	outb(board->word16 ? EI_DCR_WORD16 : 0, dev->base_addr + EI_DCR);
	read_memory(dev, 0, doubled, sizeof(doubled));
	for (i = 0; i < ETH_ALEN; i++)
		address[i] = doubled[2 * i];
	eth_hw_addr_set(dev, address);
}

static void describe_card(struct net_device *dev, const struct card *card)
{
	struct ei_board *board = netdev_priv(dev);

	dev->base_addr = card->base_addr;
	dev->irq = card->irq;

	board->board_name = KBUILD_MODNAME;
	board->reset_chip = reset_chip;
	board->read_ring_header = read_ring_header;
	board->write_block = write_block;
	board->read_block = read_block;
	board->word16 = card->word16;
	board->tx_start_page = FIRST_PAGE;
	board->rx_start_page = FIRST_PAGE + EI_TX_PAGES;
	board->stop_page = card->stop_page;
	board->msg_enable = ~0U;
}

static int add_card(struct card *card)
{
	struct net_device *dev = __alloc_ei_netdev(0);
	int error;

	if (!dev)
		return -ENOMEM;

	describe_card(dev, card);
	reset_chip(dev);
	read_station_address(dev);
	NS8390_init(dev, 0);

	error = request_irq(dev->irq, ei_interrupt, 0, KBUILD_MODNAME, dev);
	if (error)
		goto free_device;
	error = register_netdev(dev);
	if (error)
		goto free_line;

	card->dev = dev;
	return 0;

free_line:
	free_irq(dev->irq, dev);
free_device:
	free_netdev(dev);
	return error;
}

static void remove_cards(void)
{
	struct card *card;

	for (card = cards; card < cards + ARRAY_SIZE(cards) && card->dev;
	     card++) {
		unregister_netdev(card->dev);
		free_irq(card->irq, card->dev);
		free_netdev(card->dev);
	}
}
module_exit(remove_cards);

static int __init add_cards(void)
{
	int error = 0;
	int i;

	for (i = 0; i < ARRAY_SIZE(cards) && !error; i++)
		error = add_card(&cards[i]);
	if (error)
		remove_cards();
	return error;
}
module_init(add_cards);

MODULE_DESCRIPTION("Board driver for testing the 8390 core");
MODULE_LICENSE("GPL");
