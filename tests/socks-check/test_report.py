"""The report of grelby-validateconf and the routes that it finds. No host here needs a name server."""

import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from tests.harness import BUILD, ROOT, run, run_program

OFFICE = (ROOT / "examples" / "grelby.conf").read_text()

GATEWAY = """\
Server:       192.168.0.1 (192.168.0.1)
Port:         1080
SOCKS type:   4
"""

LABORATORY = """\
Server:       10.0.0.2 (10.0.0.2)
Port:         1080
SOCKS type:   5
Default user: Not Specified
Default pass: Not Specified
This server can be used to reach:
Network:      172.16.0.0 NetMask:     255.240.0.0\x20
"""

WEB = """\
Server:       10.0.0.3 (10.0.0.3)
Port:         1081
SOCKS type:   5
Default user: alice
Default pass: ******** (Hidden)
This server can be used to reach:
Network:      172.16.8.0 NetMask:   255.255.255.0 Ports:  8000 -  8099
Network:      172.16.8.0 NetMask:   255.255.255.0 Ports:    80 -    80
"""


def report(text, *arguments):
    """Both streams as a terminal would show them, from where the reading is complete."""
    result = run_program(
        "grelby-validateconf", *arguments, "-f", "/dev/stdin", input=text, stderr=subprocess.STDOUT
    )
    opening = "Reading configuration file /dev/stdin...\n... Read complete\n\n"
    assert result.returncode == 0 and result.stdout.startswith(opening)
    return result.stdout.removeprefix(opening)


def test_whole_report():
    assert report(OFFICE) == f"""\
=== Local networks (no socks server needed) ===
Network:       127.0.0.0 NetMask:       255.0.0.0
Network:        10.0.0.0 NetMask:     255.255.0.0
Network:     192.168.0.0 NetMask:   255.255.255.0

=== Default Server Configuration ===
{GATEWAY}
=== Path (line no 15 in configuration file) ===
{WEB}
=== Path (line no 8 in configuration file) ===
{LABORATORY}
"""  # fmt: skip


@pytest.mark.parametrize(
    "destinations, route",
    [
        ("127.9.9.9 10.0.255.255:80 192.168.0.7", "Path is local\n"),
        ("10.1.0.0 172.32.0.0:80", f"Path is via default server:\n{GATEWAY}"),
        ("172.16.8.1:80 172.16.8.1:0x50 172.16.8.1:0120 172.16.8.255:8000 172.16.8.1:8099",
         f"Host is reached via this path:\n{WEB}"),
        ("172.16.8.1 172.16.8.1:81 172.16.8.1:7999 172.16.8.1:8100 172.16.8.1:65616 172.16.9.1:80",
         f"Host is reached via this path:\n{LABORATORY}"),
    ],
)  # fmt: skip
def test_route(destinations, route):
    for destination in destinations.split():
        address = destination.partition(":")[0]
        assert report(OFFICE, "-t", destination) == f"Finding path for {address}...\n{route}"


def test_host_names():
    assert report("", "-t", "localhost:80") == "Finding path for 127.0.0.1...\nPath is local\n"
    assert report("", "-t", "255.255.255.255:80") == "Error: Cannot resolve 255.255.255.255\n"


def test_no_default_server():
    assert "===\nNo default server specified, this is rarely a good idea\n\n" in report("")
    assert "default server:\nServer:       ERROR! None specified\n" in report("", "-t", "10.0.0.1")


ONLY_VERSION_5 = "Error: Default user and password may only be specified for version 5 servers\n"
FINDINGS = {
    "server = 10.0.0.1": "(10.0.0.1)\nError: Server is not on a network specified as local\nPort:",
    "server = 255.255.255.255": "255.255.255.255 (Invalid!)\nPort:",
    "default_user = bob": f"4\nDefault user: bob\n{ONLY_VERSION_5}",
    "default_user = default_passhunter2": f"4\nDefault user: default_pass********\n{ONLY_VERSION_5}",
    "default_pass = secret": f"4\nDefault pass: ******** (Hidden)\n{ONLY_VERSION_5}",
    "default_pass = secret\nserver_type = 5": (
        "(Hidden)\nError: Default user must be specified if default pass is specified\n"
    ),
    "server_port = 65535": (
        "65535\nSOCKS type:   4\n"
        "Error: No reach statements specified for server, this server will never be used\n"
    ),
    "}\nserver = 127.0.0.1\nreaches = 0/0": (
        "4\nError: The default server has specified networks it can reach (reach statements), these statements "
        "are ignored since the default server will be tried for any network which is not specified in a reach "
        "statement for other servers\n\n"
    ),
}


@pytest.mark.parametrize("lines", FINDINGS)
def test_finding_follows_its_subject(lines):
    assert FINDINGS[lines] in report(f"path {{\n{lines}\n}}")


def asks_name_service(text):
    """Whether the run asks the C library's name service, which reads its configuration on the first question."""
    with tempfile.TemporaryDirectory() as folder:
        trace = Path(folder, "trace")
        program = [BUILD / "bin" / "grelby-validateconf", "-f", "/dev/stdin"]
        # The leak checker cannot work in a traced process.
        no_leak_check = {"ASAN_OPTIONS": "abort_on_error=1:detect_leaks=0"}
        tracer = [shutil.which("strace"), "-f", "-qq", "-e", "trace=openat", "-o", trace]
        assert run([*tracer, *program], input=text, env=no_leak_check).returncode == 0
        return "/etc/nsswitch.conf" in trace.read_text()


def test_secret_server_name_is_not_looked_up():
    assert asks_name_service("server = localhost")
    assert not asks_name_service("server = default_passlocalhost")
    # What follows a long password is secret too; an address is still checked, without a lookup.
    secret_address = "default_pass = " + "x" * (8191 - 15) + " server = 10.0.0.1"
    assert not asks_name_service(secret_address)
    assert "Server:       ******** (********)\nError: Server is not on a network" in report(secret_address)
