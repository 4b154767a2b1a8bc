"""The module in a real kernel: boots a guest with two emulated cards and judges what its init reports."""

import re
import shutil
from collections import defaultdict

import pytest

from tests.harness import BUILD, run_tool

RIG = BUILD / "tests" / "kernel"
MODULE = BUILD / "kernel" / "8390.ko"
CARDS = [(0x300, 3), (0x320, 7)]  # ports and lines, as in board/test_board.c
LENGTHS = range(42, 1515)


def pack_initramfs(folder):
    files = [MODULE, RIG / "test_board.ko", RIG / "init"]
    for file in files:
        shutil.copy(file, folder)
    run_tool("cpio", "-o", "-H", "newc", "-O", "initramfs", input="\n".join(f.name for f in files), cwd=folder)
    return folder / "initramfs"


def boot(initramfs):
    command = ["qemu-system-x86_64", "-accel", "tcg", "-nodefaults", "-no-reboot", "-display", "none"]
    command += ["-serial", "stdio", "-kernel", RIG / "vmlinuz", "-initrd", initramfs]
    # Without IPv6 the guest sends nothing of its own accord. The timer check can fail on a busy host.
    command += ["-append", "console=ttyS0 loglevel=1 oops=panic panic=-1 ipv6.disable=1 no_timer_check"]
    for port, line in CARDS:
        command += ["-netdev", f"hubport,id=hub{line},hubid=0"]
        command += ["-device", f"ne2k_isa,netdev=hub{line},iobase={port:#x},irq={line}"]
    return run_tool(*command, timeout=300)


@pytest.fixture(scope="module")
def seen(tmp_path_factory):
    """The guest's observations, as a list for each topic."""
    console = boot(pack_initramfs(tmp_path_factory.mktemp("guest")))
    observations = defaultdict(list)
    for topic, observation in re.findall(r"^@(.+?): (.*)", console, re.MULTILINE):
        observations[topic].append(observation)
    assert observations["outcome"] == ["finished"], console
    return observations


def test_exports_are_the_interface():
    rows = [line.split("\t") for line in MODULE.with_suffix(".symvers").read_text().splitlines()]
    operations = {"open", "close", "start_xmit", "tx_timeout", "set_multicast_list", "get_stats"}
    others = {"NS8390_init", "__alloc_ei_netdev", "ei_netdev_ops", "ei_interrupt"}
    assert {row[1] for row in rows} == {f"ei_{name}" for name in operations} | others


def test_frames_of_every_length_arrive_intact_and_in_order(seen):
    assert seen["intact"] == [str(2 * len(LENGTHS))]


@pytest.mark.parametrize("card", ["eth0", "eth1"])
def test_counters_add_up(seen, card):
    counters = {topic.split()[1]: int(values[0]) for topic, values in seen.items() if topic.startswith(card)}
    frames, size = len(LENGTHS), sum(max(length, 60) for length in LENGTHS)
    expected = dict(rx_packets=frames, tx_packets=frames, rx_bytes=size, tx_bytes=size)
    assert {name: value for name, value in counters.items() if value} == expected


@pytest.mark.parametrize(
    "mode, received",
    [
        ("joined", ["broadcast", "group"]),
        ("left", ["broadcast"]),
        ("all-multicast", ["broadcast", "group", "other-group"]),
        ("promiscuous", ["broadcast", "group", "other-group", "other-station"]),
    ],
)
def test_the_card_filters_by_destination(seen, mode, received):
    assert seen[mode] == received


def test_a_reopened_card_starts_afresh(seen):
    assert seen["intact after reopening"] == ["100"]


def test_the_address_can_be_changed_and_the_mtu_within_bounds(seen):
    assert seen["new address"] == ["02:00:00:00:00:42"]
    assert seen["accepted mtu"] == ["68", "1500"]


def test_the_banner_is_printed_once_and_only_on_request(seen):
    # The module is loaded twice, for two cards each time; only the second load asks for the banner.
    assert seen["msg_enable"] == ["1"]
    assert sum("8390: Ethernet controller core" in line for line in seen["log"]) == 1


def test_the_kernel_has_no_complaints(seen):
    out_of_tree, unsigned = 1 << 12, 1 << 13
    assert int(seen["taint"][0]) & ~unsigned == out_of_tree
    # A busy host makes the guest complain of its clocks, so only what concerns the cards counts.
    relevant = re.compile(r"<[0-5]>.*\b(eth\d|8390|test_board|irq|WARNING|BUG)\b")
    provoked = re.compile(r"taint(s|ing) kernel|mtu (less|greater) than device")
    assert [line for line in seen["log"] if relevant.match(line) and not provoked.search(line)] == []
