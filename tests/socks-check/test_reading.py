"""The command line of grelby-validateconf, and its messages about faulty lines."""

import itertools
import random

import pytest

from tests.harness import run_program

PROGRAM = "grelby-validateconf"
USAGE = f"{PROGRAM}: Usage: [-f conf file] [-t hostname/ip[:port]]\n"
PIECE = 8191


def check(text):
    result = run_program(PROGRAM, "-f", "/dev/stdin", input=text)
    assert result.returncode == 0
    return result


def complaints(text):
    """The logged messages, with "@N" for the ever-recurring "on line N in configuration file"."""
    lines = check(text).stderr.replace("on line ", "@").replace(" in configuration file", "").split("\n")
    return [line.removeprefix(f"{PROGRAM}: ") for line in lines if line.startswith(PROGRAM)]


@pytest.mark.parametrize(
    "arguments, message",
    [
        ("-f", "Invalid number of arguments"),
        ("-f a -f b -f c", "Invalid number of arguments"),
        ("-f a -x b", "Unknown option -x"),
    ],
)
def test_bad_command_line(arguments, message):
    result = run_program(PROGRAM, *arguments.split())
    assert (result.returncode, result.stdout, result.stderr) == (1, "", f"{PROGRAM}: {message}\n{USAGE}")


@pytest.mark.parametrize("path", ["/dev/null/missing", "/", "/proc/self/mem"])
def test_unreadable_file(path):
    result = run_program(PROGRAM, "-f", "/dev/null", "-f", path)
    assert (result.returncode, result.stdout) == (1, f"Reading configuration file {path}...\n")
    assert result.stderr == (
        f"{PROGRAM}: Could not open socks configuration file ({path}), assuming all networks local\n"
    )


def test_default_file():
    assert run_program(PROGRAM, "-t", "127.0.0.1").stdout.startswith(
        "Reading configuration file /etc/socks/grelby.conf...\n"
    )


def test_message_in_full():
    assert check("\n# comment\n\tserver=%s # b").stderr == (
        f'{PROGRAM}: Malformed configuration pair on line 3 in configuration file, "\tserver=%s # b"\n'
    )


LOCAL = "local network specification ({}) "
REACH = "in reach statement network specification ({}) "
BAD_VALUES = [
    ("local", ["10.0.0.0", "10.0.0.0:1-2"], "Local network specification ({}) is not validly constructed @1"),
    ("local", ["10.0.0.256/255.0.0.0", "/0"], f"IP for {LOCAL}is not valid @1"),
    ("local", ["10.0.0.0/mask", "10.0.0.0/"], f"SUBNET for {LOCAL}is not valid @1"),
    ("local", ["0:80/0"], f"Port specification is not allowed in {LOCAL}@1"),
    ("local", ["0:0/0", "0:1-x/0", "0:2-1/0"], f"Port specification is invalid and not allowed in {LOCAL}@1"),
    ("reaches", ["0:80"], "Local network specification ({}) is not validly constructed in reach statement @1"),
    ("reaches", ["host/0"], f"IP {REACH}is not valid @1"),
    ("reaches", ["0/0/0"], f"SUBNET {REACH}is not valid @1"),
    ("reaches", ["0:0/0", "0:/0", "0:80x/0", "0:-1/0", "0:4294967376/0"], f"Start port {REACH}is not valid @1"),
    ("reaches", ["0:1-65536/0", "0:1-/0", "0:1--2/0"], f"End port {REACH}is not valid @1"),
    ("reaches", ["0:80-79/0"], f"End port {REACH}is less than the start port @1"),
    ("server_port", ["0", "x", "-1", "65536", "70000", "9" * 30],
     "Invalid server port number specified ({}) @1"),
    ("server_type", ["3", "x", "4294967300"],
     "Invalid server type ({}) specified @1, only 4 or 5 may be specified"),
]  # fmt: skip


@pytest.mark.parametrize("key, values, message", BAD_VALUES)
def test_bad_value_is_logged_and_ignored(key, values, message):
    for value in values:
        assert complaints(f"{key} = {value}") == [message.format(value)]
    assert check(f"server = 127.1\n{key} = {values[-1]}").stdout == check("server = 127.1").stdout


BAD_LINES = {
    "server = a b": 'Malformed configuration pair @1, "server = a b"',
    "server = #a": 'Malformed configuration pair @1, "server = #a"',
    "x\0server": 'Malformed configuration pair @1, "x"',
    "sever = bypass.example": 'Invalid pair type (sever) specified @1, "sever = bypass.example"',
    "default_usr = bob": 'Invalid pair type (default_usr) specified @1, "default_usr = bob"',
    "path = a": 'Badly formed path open statement @1 (should look like "path {")',
    "} x": 'Badly formed path close statement @1 (should look like "}")',
    "}\npath {\npath {\n}": "Path statements cannot be nested @3",
    "local = 10.0.0.1/255.0.0.0": f"IP (10.0.0.1) & {PROGRAM}: SUBNET (255.0.0.0) != IP @1, ignored",
    "path {\nlocal = 0/0\n}":
        "Local networks cannot be specified in path block at like 2. (Path block started at line 1)",
    "\npath {": "Local networks cannot be specified in path block at like 0. (Path block started at line 2)",
    "#" * PIECE + "x": 'Malformed configuration pair @2, "x"',
    "#" * PIECE + "\nx": 'Malformed configuration pair @3, "x"',
    "#" * (PIECE - 1) + "\nx": 'Malformed configuration pair @2, "x"',
}  # fmt: skip


@pytest.mark.parametrize("text", BAD_LINES, ids=lambda text: ascii(text[-30:]))
def test_bad_line(text):
    assert complaints(text) == [BAD_LINES[text]]


@pytest.mark.parametrize(
    "pair, subject",
    [
        ("server_port = 80", "Server port"),
        ("server_type = 5", "Server type"),
        ("default_user = a", "Default username"),
        ("default_pass = a", "Default password"),
    ],
)
def test_repeated_setting(pair, subject):
    assert complaints(f"{pair}\npath {{\n{pair}\n{pair}\n}}\n{pair}") == [
        f"{subject} may only be specified once per path @4. (Path begins @2)",
        f"{subject} may only be specified once for default server, at line 6",
    ]


def test_first_valid_value_holds():
    text = "server = 127.1\nserver = 2\nserver_port = 0\nserver_port = 80x\n"
    text += "path {\nserver = 3\nserver = 4\n}"
    assert complaints(text) == [
        "Only one default SOCKS server may be specified at line 2",
        "Invalid server port number specified (0) @3",
        "Only one SOCKS server may be specified per path @7. (Path begins @5)",
    ]
    assert "Server:       127.1 (127.0.0.1)\nPort:         80\n" in check(text).stdout


@pytest.mark.parametrize(
    "key",
    [
        "default_pass=", "default_pass ", "default_pass: ", "default_pass", "default_pass = #",
        "DEFAULT_PASS = ", "default-pass = ", "default pass = ", "default_p ss = ", "default_p4ss = ",
        "default-p4ss=", "8efault_5ass = ", "defualt_pass = ", "default_psas = ", "dfault_psas = ", "dëfault_päss = ",
        "passwd = ", "default_pw = ",
        "server = a default_pass ", "default_user = a password = ", "default_user = a password: ",
    ],
)  # fmt: skip
def test_password_is_hidden(key):
    for secret in ["hunter2", "hunter2 # hunter2", "hunter2 = hunter2", "hunter2  \t"]:
        [message] = complaints(key + secret)
        assert message.endswith(f'"{key.rstrip("#")}********"') and "hunter" not in message


TYPOS = [chr(code) for code in range(0x20, 0x7F)] + ["\t", "é", "€"]
KINDS = ["add", "drop", "change", "swap"]


def edited(key, position, kind, character):
    """The key with the character added before `position`, with the one at `position` dropped or changed, or
    with that one swapped with the next."""
    if kind == "swap":
        return key[:position] + key[position + 1 : position + 2] + key[position] + key[position + 2 :]
    return key[:position] + ("" if kind == "drop" else character) + key[position + (kind != "add") :]


def test_key_with_two_typos_of_any_characters_hides_its_value():
    key = "default_pass"
    keys = [edited(key, len(key), "add", character) for character in TYPOS]
    keys += [edited(key, place, kind, c) for c in TYPOS for kind in KINDS for place in range(len(key))]
    generator = random.Random(18)
    for first, second, character in itertools.product(KINDS, KINDS, TYPOS):
        later, earlier = sorted(generator.sample(range(len(key)), 2), reverse=True)
        keys.append(edited(edited(key, later, first, character), earlier, second, character))
    messages = complaints("".join(f"{key} = hunter2\n{key}hunter2 \n" for key in keys))
    assert len(messages) > len(keys)
    assert not [message for message in messages if "hunter" in message]
    assert not [message for message in messages if message.endswith('"') and not message.endswith('********"')]


@pytest.mark.parametrize("key", ["server_port", "server_type", "local", "reaches"])
def test_password_in_a_value_is_hidden_where_the_value_is_quoted(key):
    for value, shown in [("default_pass=hunter2", "default_pass=********"), ("passwd=hunter2", "passwd=********")]:
        [message] = complaints(f"{key} = {value}")
        assert f"({shown})" in message


@pytest.mark.parametrize(
    "line", ["d3fault_p4s5 = hunter2", "default_u = hunter2", "server = bypass.example.org x", "user = pw"]
)
def test_what_names_no_password_is_shown(line):
    [message] = complaints(line)
    assert message.endswith(f'"{line}"')


KEYS_RUN_INTO_VALUES = [
    "default_pass", "DEFAULT_PASS", "Default_P4ss", "defau1t-pass", "d_efault_pass", "server = a default_pass",
]  # fmt: skip


@pytest.mark.parametrize("key", KEYS_RUN_INTO_VALUES)
@pytest.mark.parametrize("value", ["hunter2", "Hunter", "s3cret", "word"])
def test_key_run_into_its_value_hides_it(key, value):
    for after in ["", " ", "\t", "  \t ", " # hunter2", " = hunter2", " more words", ":x"]:
        [message] = complaints(key + value + after)
        assert message.endswith(f'"{key}********"')


@pytest.mark.parametrize(
    "line, shown",
    [
        ("passhunter ", "pass"), ("passwd1hunter2 = x", "pass"), ("pwhunter2\t", "pw"), ("my.pw:1", "my.pw:"),
        ("passwd", "pass"), ("passwd hunter2", "passwd "), ("passhunter \n", "pass"), ("passhunter\t\r\n", "pass"),
        ("pwhunter # c", "pw"), ("passwordhunter #", "pass"), ("passhunter \v\f", "pass"),
    ],
)  # fmt: skip
def test_hinted_key_run_into_its_value_hides_it(line, shown):
    [message] = complaints(line)
    assert message.endswith(f'"{shown}********"')


def test_password_is_hidden_wherever_a_long_line_is_cut():
    shapes = ["default_pass = hunter2 hunter2\n", "x = def-ault_p-ass hunter2\n", "defaultpass_hunter2 \n"]
    # A key may stand far from its sign, which the cut then keeps apart, or be a long word.
    shapes += ["x = y pass" + " " * 30 + "= hunter2\n", "x = y pw" + "\t" * 30 + ": hunter2\n"]
    shapes += ["x = y pas" + "s" * 30 + "wd = hunter2\n"]
    text = "".join(" " * (PIECE - cut) + line for line in shapes for cut in range(len(line)))
    messages = complaints(text + f"default_pass={'hunter2' * 3000}\nx")
    assert not [message for message in messages if "hu" in message or "r2" in message]
    assert messages[-1].endswith(', "x"')


def test_any_bytes_give_messages():
    generator = random.Random(1)
    words = "path { } = local reaches server_port default_pass # 0 1: - / \0 %n \n \n".split(" ") + [" "] * 8
    soup = "".join(generator.choices(words, k=100_000))
    assert complaints(soup + generator.randbytes(200_000).decode(errors="surrogateescape"))
