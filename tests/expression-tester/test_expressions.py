"""The grammar of `test`, its integers and its messages."""

import ctypes
import itertools
import operator
import os
import pathlib
import resource
import shlex
import shutil
import signal
import subprocess
import tempfile

import pytest

from tests.harness import BUILD, NOBODY, SANITIZED, run_program

TRUE = [
    "x", "-n", "!", "(", "--help", "--version",
    "! ''", "-n x", "-z ''",
    "a = a", "a == a", "a != b", "! = !", "( = (", "! -z x", "( x )", "x -a y", "'' -o y",
    "! a = b", "( ! '' )", "( -n x )", "! ( '' )",
    "-l abc -eq 3", "3 -eq -l abc", "-l ab -lt -l abc", "-l abc = abc", "b = -l b", "-l = -l",
    "' 5 ' -eq 5", "'\t+5' -eq 5",
    "'' -a x -o y", "x -o '' -a ''", "! ! x -a ! '' -a y",
    "( ( a = a ) -a ( b != c -o '' ) )", "( ) ) -a x", "( ! = ! ) -a !x",
]  # fmt: skip

FALSE = [
    "", "''", "! x", "-n ''", "-z x", "-o errexit",
    "a = b", "a != a", "a = -l b", "( '' )", "x -a ''", "! x -o y",
    "( x -o '' ) -a ''", "! x -a y -a z", "! ! ! x -o ''",
]  # fmt: skip

MALFORMED = {
    "a b": "missing argument after 'b'",
    "( x": "missing argument after 'x'",
    "'' -a -f": "missing argument after '-f'",
    "a -a b -o": "missing argument after '-o'",
    "a -a b -a !": "missing argument after '!'",
    "a -a b -a (": "missing argument after '('",
    "-q x": "-q: unary operator expected",
    "x -o -q y z": "-q: unary operator expected",
    "x y z": "y: binary operator expected",
    "a '<' b": "<: binary operator expected",
    "a = a b": "extra argument 'b'",
    "-n a ]": "a: binary operator expected",
    "5x -eq 6y": "invalid integer '5x'",
    "'' -eq 0": "invalid integer ''",
    "0 -eq +-1": "invalid integer '+-1'",
    "3 -eq -l": "invalid integer '-l'",
    "x -o 1 -eq '1 2'": "invalid integer '1 2'",
    "-t tty": "invalid integer 'tty'",
    "-l a -nt b": "-nt does not accept -l",
    "a -ot -l b": "-ot does not accept -l",
    "-l a -ef -l b": "-ef does not accept -l",
    "x -a ( a = a": "')' expected",
    "( a = a %s -a b": "')' expected, found %s",
}


def outcome(*words, **options):
    result = run_program("test", *words, **options)
    assert result.stdout == ""
    return result.returncode, result.stderr


@pytest.mark.parametrize("expression", TRUE + FALSE)
def test_value(expression):
    assert outcome(*shlex.split(expression)) == (0 if expression in TRUE else 1, "")


@pytest.mark.parametrize("expression", MALFORMED)
def test_malformed_expression(expression):
    assert outcome(*shlex.split(expression)) == (2, f"test: {MALFORMED[expression]}\n")


@pytest.mark.parametrize("name", ["eq", "ne", "lt", "le", "gt", "ge"])
def test_integers_of_any_size_compare_as_in_python(name):
    numbers = ["-" + "9" * 30, "-10", "-09", "-0", "0", "007", "+7", "1" * 30, "1" * 29 + "2"]
    for a, b in itertools.product(numbers, repeat=2):
        assert outcome(a, f"-{name}", b) == (0 if getattr(operator, name)(int(a), int(b)) else 1, ""), (a, b)


@pytest.mark.parametrize(
    "locale, quoted",
    [("C", r"'\303\251\n\'\342\200\231\377'"), ("C.UTF-8", r"‘é\n'\’\377’")],
)
def test_operands_are_quoted_for_the_locale(locale, quoted):
    operand = "é\n'’".encode() + b"\xff"
    assert outcome("-t", operand, env={"LC_ALL": locale}) == (2, f"test: invalid integer {quoted}\n")


@pytest.mark.parametrize(
    "aliases, linked, quoted",
    [
        (b"# ANSI_X3.4-1968 GB18030\nother GB18030\n\t* utf-8\n", False, "‘b’".encode()),
        (b"ANSI_X3.4-1968 gb18030\n* UTF-8\n", False, b"\xa1\xaeb\xa1\xaf"),
        (b"x" * 5000, False, b"'b'"),
        (b"* UTF-8\n", True, b"'b'"),
    ],
)
def test_charset_aliases_choose_the_marks(tmp_path, aliases, linked, quoted):
    (tmp_path / ("real" if linked else "charset.alias")).write_bytes(aliases)
    if linked:
        (tmp_path / "charset.alias").symlink_to("real")
    _, message = outcome("a", "b", env={"CHARSETALIASDIR": tmp_path})
    assert message.encode(errors="surrogateescape") == b"test: missing argument after " + quoted + b"\n"


LIBC = ctypes.CDLL(None, use_errno=True)


def test_huge_expressions_end_without_a_signal():
    assert outcome(*["("] * 500, "a", "=", "a", *[")"] * 500) == (0, "")
    # The innermost "( ( x" is read as three words, whose second must be a binary operator.
    assert outcome(*["("] * 100_000, "x", *[")"] * 100_000) == (2, "test: (: binary operator expected\n")
    assert outcome("(", "x", *["-a", "(", ")"] * 50_000) == (2, "test: ')' expected\n")
    assert outcome(*["!"] * 100_001, "x") == (1, "")
    assert outcome(*["(", "x", ")", "-a"] * 30_000, "x") == (0, "")


# Lists of k repeated pieces, what the grammar makes of them, and the environment that they run in.
SHAPES = {
    "closed groups": (lambda k: ["("] * k + ["a", "=", "a"] + [")"] * k, lambda k: (0, "")),
    "groups around connectives": (lambda k: ["("] * k + ["x", "-a", "y", "-o", "", "-a", "z"] + [")"] * k,
                                  lambda k: (0, "")),
    "unclosed groups": (lambda k: ["("] * k + ["a", "=", "a"], lambda k: (2, "test: ')' expected\n")),
    "groups closed by another word": (lambda k: ["("] * k + ["a", "=", "a", "]"] + [")"] * (k - 1),
                                      lambda k: (2, "test: ')' expected, found ]\n")),
    "negated groups": (lambda k: ["(", "!"] * k + ["a", "=", "b"] + [")"] * k, lambda k: (1 - k % 2, "")),
    "groups followed by -o": (lambda k: ["("] * k + ["a", "=", "b"] + [")", "-o", "x"] * k, lambda k: (0, "")),
    "negated groups followed by -o": (lambda k: ["(", "!"] * k + ["a", "=", "a"] + [")", "-o", ""] * k,
                                      lambda k: (k % 2, "")),
    "groups in conjunctions": (lambda k: ["(", "x", "-a"] * k + ["x"] + [")"] * k, lambda k: (0, "")),
    "groups in disjunctions": (lambda k: ["", "-o", "("] * k + ["x"] + [")"] * k, lambda k: (0, "")),
    "negations": (lambda k: ["!"] * k + ["x"], lambda k: (k % 2, "")),
    "conjunctions": (lambda k: ["x", "-a"] * k + [""], lambda k: (1, "")),
    "disjunctions": (lambda k: ["", "-o"] * k + ["x"], lambda k: (0, "")),
    "mixed connectives": (lambda k: ["!", "x", "-a", "", "-o"] * k + ["!", "x"], lambda k: (1, "")),
    "one long operand": (lambda k: ["-t", "x" * k], lambda k: (2, f"test: invalid integer '{'x' * k}'\n")),
    "one long operator": (lambda k: ["x", "y" * k, "z"], lambda k: (2, f"test: {'y' * k}: binary operator expected\n")),
    # gettext copies LANGUAGE onto the stack.
    "a long LANGUAGE": (lambda k: ["x", "-a"] * k, lambda k: (2, "test: missing argument after ‘-a’\n"),
                        {"LC_ALL": "C.UTF-8", "LANGUAGE": "en:" * 5000}),
    # A character set other than UTF-8 loads its converter.
    "bytes quoted in EUC-JP": (lambda k: ["-t", "\udcff" * k],
                               lambda k: (2, "test: invalid integer '" + r"\377" * k + "'\n"),
                               {"LC_ALL": "euc-jp", "LOCPATH": "{locales}"}),
}  # fmt: skip


@pytest.fixture(scope="module")
def locales(tmp_path_factory):
    """A folder with a locale whose character set is EUC-JP."""
    folder = tmp_path_factory.mktemp("locales")
    subprocess.run(["localedef", "-i", "C", "-f", "EUC-JP", folder / "euc-jp"], check=True, capture_output=True)
    return folder


def argument_room(stack_limit):
    """The bytes of arguments and environment, pointers included, that the kernel takes at a stack limit.

    It takes a quarter of the limit, at most 6 MiB and at least 32 pages. Below 512 KiB those 32 pages leave
    no program room to start, so there the room ends where the stack keeps just what a program that does
    nothing needs to start (about 6 KiB), with a little to spare. Elsewhere a page stays free for the program's
    name and environment.
    """
    if stack_limit == resource.RLIM_INFINITY:
        stack_limit = 1 << 63
    kernel = max(min(stack_limit // 4, 6 << 20), 128 << 10)
    return min(kernel - 4096, stack_limit - (10 << 10))


LONGEST_WORD = (128 << 10) - 1  # that the kernel takes, without its NUL


def size_of_arguments(words):
    return sum(len(os.fsencode(word)) + 1 + 8 for word in words)  # with the NUL and the pointer of each


def size_of_environment(env):
    return size_of_arguments(f"{name}={value}" for name, value in env.items())


def repetitions_that_fit(shape, room):
    """The most repetitions whose words and pointers fit in `room` bytes, with no word longer than the kernel takes.

    Each repetition adds the same bytes, so two sizes give the count that fits by size alone; only a shape whose
    words grow needs a search below it, and its lists are short.
    """

    def fits(k):
        words = shape(k)
        return size_of_arguments(words) <= room and max(map(len, words)) <= LONGEST_WORD

    once, twice = size_of_arguments(shape(1)), size_of_arguments(shape(2))
    by_size = max(0, 1 + (room - once) // (twice - once))
    if fits(by_size):
        return by_size
    fitting, too_many = 0, by_size
    while too_many - fitting > 1:
        middle = (fitting + too_many) // 2
        fitting, too_many = (middle, too_many) if fits(middle) else (fitting, middle)
    return fitting


ADDR_NO_RANDOMIZE = 0x0040000


def with_stack_limit(limit):
    """Sets the stack limit, and places the stack at the same address each run, so that the stack left
    beside the arguments is the same each time and a program that needs more fails every time, not by chance."""

    def lower():
        resource.setrlimit(resource.RLIMIT_STACK, (limit, resource.getrlimit(resource.RLIMIT_STACK)[1]))
        if LIBC.personality(ADDR_NO_RANDOMIZE) == -1:
            raise OSError(ctypes.get_errno(), "personality")

    return lower


@pytest.fixture(scope="module")
def launchers(tmp_path_factory):
    """Our program and one that does nothing, under names of one length: the kernel puts the name on the stack."""
    folder = tmp_path_factory.mktemp("launchers")
    (folder / "test").symlink_to(BUILD / "bin" / "test")
    (folder / "true").symlink_to("/bin/true")
    return folder


def ends(program, words, env, lower):
    """The status and message of a run, or None if the program could not start or was ended by a signal."""
    try:
        result = subprocess.run([program.name, *words], executable=program, env=env, preexec_fn=lower,
                                stdin=subprocess.DEVNULL, capture_output=True, encoding="utf-8",
                                errors="surrogateescape")  # fmt: skip
    except OSError:
        return None
    return (result.returncode, result.stderr) if result.returncode >= 0 else None


def at_the_edge(launchers, words, env, limit):
    """The environment padded until the program that does nothing only just starts with these words, so that
    ours has no more of the stack than that to spare."""

    def starts(padding):
        padded = env | {"PADDING": "x" * padding}
        return ends(launchers / "true", words, padded, with_stack_limit(limit)) == (0, "")

    fitting, too_much = 0, limit
    while too_much - fitting > 1:
        middle = (fitting + too_much) // 2
        fitting, too_much = (middle, too_much) if starts(middle) else (fitting, middle)
    return env | {"PADDING": "x" * fitting}


SMALL_STACKS = [64 << 10, 128 << 10, 256 << 10]


@pytest.mark.parametrize("shape", SHAPES)
@pytest.mark.parametrize(
    "stack_limit", [*SMALL_STACKS, None, resource.RLIM_INFINITY], ids=["64K", "128K", "256K", "default", "unlimited"]
)
def test_answers_hold_at_any_stack_limit(stack_limit, shape, locales, launchers):
    words_for, answer, *environment = SHAPES[shape]
    env = {name: value.format(locales=locales) for name, value in (environment or [{}])[0].items()}
    hard_limit = resource.getrlimit(resource.RLIMIT_STACK)[1]
    if stack_limit == resource.RLIM_INFINITY and hard_limit != stack_limit:
        pytest.skip("the hard stack limit keeps the stack from being unlimited")
    lower = with_stack_limit(stack_limit) if stack_limit else None
    limit = stack_limit or resource.getrlimit(resource.RLIMIT_STACK)[0]
    largest = repetitions_that_fit(words_for, argument_room(limit) - size_of_environment(env))
    for k in sorted({1000, 1001, largest}):
        if k > largest:
            continue
        words = words_for(k)
        # Only a small stack can be filled up to where a program just starts, and the sanitizers need more of
        # it to start than a plain program.
        if SANITIZED or stack_limit not in SMALL_STACKS:
            assert outcome(*words, preexec_fn=lower, env=env) == answer(k), k
        else:
            edge = at_the_edge(launchers, words, {"LC_ALL": "C", "PATH": os.defpath} | env, limit)
            assert ends(launchers / "test", words, edge, lower) == answer(k), k


@pytest.fixture(scope="module")
def open_launchers():
    """The launchers in a folder that any user can enter."""
    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        folder.chmod(0o755)
        shutil.copy(BUILD / "bin" / "test", folder / "test")
        (folder / "true").symlink_to("/bin/true")
        yield folder


def with_one_task(lower):
    """Also keeps the program from starting a thread, by a process limit of one task. The limit does not bind
    root, so root runs the program as nobody."""

    def limited():
        lower()
        resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))
        if os.geteuid() == 0:
            os.setgid(NOBODY.pw_gid)
            os.setgroups([])
            os.setuid(NOBODY.pw_uid)

    return limited


@pytest.mark.parametrize("shape", ["a long LANGUAGE", "bytes quoted in EUC-JP"])
@pytest.mark.parametrize("stack_limit", [64 << 10, 128 << 10], ids=["64K", "128K"])
def test_messages_need_no_thread_at_a_small_stack_limit(stack_limit, shape, locales, open_launchers):
    if SANITIZED:
        pytest.skip("the leak checker needs a task of its own at exit")
    words_for, answer, environment = SHAPES[shape]
    env = {name: value.format(locales=locales) for name, value in environment.items()}
    largest = repetitions_that_fit(words_for, argument_room(stack_limit) - size_of_environment(env))
    words = words_for(largest)
    edge = at_the_edge(open_launchers, words, {"LC_ALL": "C", "PATH": os.defpath} | env, stack_limit)
    assert ends(open_launchers / "test", words, edge, with_one_task(with_stack_limit(stack_limit))) == answer(largest)


def with_usr1(disposition, pending=False):
    """Starts the program with SIGUSR1 blocked or ignored, as a parent may leave it, and perhaps one pending."""

    def prepare():
        if disposition == "blocked":
            signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGUSR1])
        else:
            signal.signal(signal.SIGUSR1, signal.SIG_IGN)
        if pending:
            os.kill(os.getpid(), signal.SIGUSR1)

    return prepare


@pytest.mark.parametrize("disposition", ["blocked", "ignored"])
def test_signals_from_outside_write_no_message(disposition):
    assert outcome("a", "b", preexec_fn=with_usr1(disposition, pending=True)) == (
        2, "test: missing argument after 'b'\n")  # fmt: skip
    words = ["x", "-a"] * 50_000
    with subprocess.Popen(["test", *words], executable=BUILD / "bin" / "test", preexec_fn=with_usr1(disposition),
                          env={"LC_ALL": "C"},
                          stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, encoding="utf-8") as process:  # fmt: skip
        # While the words are read, while the message is written and while the program exits.
        while process.poll() is None:
            os.kill(process.pid, signal.SIGUSR1)
        message = process.stderr.read()
    assert (process.returncode, message) == (2, "test: missing argument after '-a'\n")


def with_address_space(limit, lower):
    def limited():
        lower()
        resource.setrlimit(resource.RLIMIT_AS, (limit, resource.getrlimit(resource.RLIMIT_AS)[1]))

    return limited


def lowest_address_space_to_start(program, words, env, lower):
    """The smallest address-space limit, in steps of 16 KiB, at which the loader can start the program."""

    def starts(limit):
        return run_at(program, words, env, with_address_space(limit, lower)).returncode != 127

    fitting_not, fitting = 0, 64 << 20
    while fitting - fitting_not > 16 << 10:
        middle = (fitting_not + fitting) // 2
        fitting_not, fitting = (fitting_not, middle) if starts(middle) else (middle, fitting)
    return fitting


def run_at(program, words, env, lower):
    return subprocess.run([program.name, *words], executable=program, env=env, preexec_fn=lower,
                          stdin=subprocess.DEVNULL, capture_output=True, encoding="utf-8",
                          errors="surrogateescape")  # fmt: skip


@pytest.mark.skipif(SANITIZED, reason="the sanitizers reserve more address space than these limits allow")
@pytest.mark.parametrize("shape", ["a long LANGUAGE", "unclosed groups", "closed groups"])
@pytest.mark.parametrize("stack_limit", [64 << 10, 128 << 10], ids=["64K", "128K"])
def test_address_space_limits_end_in_a_message_not_a_signal(stack_limit, shape, launchers):
    """Where the address space has no room for the message's stack or the expression, "memory exhausted"
    comes with status 2, however little of the main stack the arguments left; with room, the answer comes."""
    words_for, answer, *environment = SHAPES[shape]
    env = (environment or [{}])[0]
    k = repetitions_that_fit(words_for, argument_room(stack_limit) - size_of_environment(env))
    words = words_for(k)
    edge = at_the_edge(launchers, words, {"LC_ALL": "C", "PATH": os.defpath} | env, stack_limit)
    lower = with_stack_limit(stack_limit)
    lowest = lowest_address_space_to_start(launchers / "test", words, edge, lower)
    seen = set()
    for limit in range(lowest, lowest + (2 << 20), 16 << 10):
        result = run_at(launchers / "test", words, edge, with_address_space(limit, lower))
        seen.add((result.returncode, result.stderr))
    assert seen == {(2, "test: memory exhausted\n"), answer(k)}
