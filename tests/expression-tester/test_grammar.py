"""Random expressions, shallow and deep, judged by the grammar read by recursion, as it is defined.

The program reads groups without recursion; this reading knows no files, since every file test is false for
the names used here, none of which exists. Words are printable ASCII without "'", so that the C locale quotes
them as 'word'.
"""

import random
import sys

import pytest

from tests.harness import run_program

BINARY = {"=", "==", "!=", "-eq", "-ne", "-lt", "-le", "-gt", "-ge", "-nt", "-ot", "-ef"}
UNARY_LETTERS = set("GLNOSabcdefghknoprstuwxz")
BLANKS = " \t"


class Malformed(Exception):
    """A syntax error, with its message."""


def answer(words):
    """The status and message of `test` with these words: (0 or 1, "") or (2, "test: message\\n")."""
    limit = sys.getrecursionlimit()
    sys.setrecursionlimit(max(limit, 10 * len(words) + 1000))
    try:
        return (0 if _Reader(words).whole() else 1), ""
    except Malformed as error:
        return 2, f"test: {error}\n"
    finally:
        sys.setrecursionlimit(limit)


def _quoted(word):
    return f"'{word}'"


def _integer(word):
    text = word.strip(BLANKS)
    digits = text[1:] if text[:1] in ("+", "-") else text
    if not digits or not all("0" <= c <= "9" for c in digits):
        raise Malformed(f"invalid integer {_quoted(word)}")
    return int(text)


def _unary_form(word):
    return len(word) == 2 and word[0] == "-"


class _Reader:
    def __init__(self, words):
        self.argv = ["test", *words]
        self.count = len(self.argv)
        self.pos = 1

    def at(self, ahead=0):
        return self.argv[self.pos + ahead]

    def fail(self, message):
        raise Malformed(message)

    def missing(self):
        self.fail(f"missing argument after {_quoted(self.argv[-1])}")

    def advance(self, required=False):
        self.pos += 1
        if required and self.pos >= self.count:
            self.missing()

    def whole(self):
        if self.count < 2:
            return False
        value = self.by_count(self.count - 1)
        if self.pos != self.count:
            self.fail(f"extra argument {_quoted(self.at())}")
        return value

    def by_count(self, n):
        if n == 1:
            value = self.at() != ""
            self.advance()
            return value
        if n == 2:
            return self.two()
        if n == 3:
            return self.three()
        if n == 4 and self.at() == "!":
            self.advance(True)
            return not self.three()
        if n == 4 and self.at() == "(" and self.at(3) == ")":
            self.advance()
            value = self.two()
            self.advance()
            return value
        return self.expression()

    def two(self):
        if self.at() == "!":
            self.advance()
            value = self.at() == ""
            self.advance()
            return value
        if _unary_form(self.at()):
            return self.unary()
        self.missing()

    def three(self):
        if self.at(1) in BINARY:
            return self.binary(False)
        if self.at() == "!":
            self.advance()
            return not self.two()
        if self.at() == "(" and self.at(2) == ")":
            self.advance()
            value = self.at() != ""
            self.advance()
            self.advance()
            return value
        if self.at(1) in ("-a", "-o"):
            return self.expression()
        self.fail(f"{self.at(1)}: binary operator expected")

    def expression(self):
        if self.pos >= self.count:
            self.missing()
        disjunction = False
        while True:
            conjunction = True
            while True:
                conjunction = self.term() and conjunction
                if self.pos < self.count and self.at() == "-a":
                    self.advance()
                    continue
                break
            disjunction = disjunction or conjunction
            if self.pos < self.count and self.at() == "-o":
                self.advance()
                continue
            return disjunction

    def term(self):
        if self.pos >= self.count:
            self.missing()
        negated = False
        while self.at() == "!":
            self.advance(True)
            negated = not negated
        return self.primary() != negated

    def primary(self):
        remaining = self.count - self.pos
        if self.at() == "(":
            self.advance(True)
            n = 1
            while self.pos + n < self.count and self.at(n) != ")":
                if n == 4:
                    n = self.count - self.pos
                    break
                n += 1
            value = self.by_count(n)
            if self.pos >= self.count:
                self.fail("')' expected")
            if self.at() != ")":
                self.fail(f"')' expected, found {self.at()}")
            self.advance()
            return value
        if remaining >= 4 and self.at() == "-l" and self.at(2) in BINARY:
            return self.binary(True)
        if remaining >= 3 and self.at(1) in BINARY:
            return self.binary(False)
        if _unary_form(self.at()):
            return self.unary()
        value = self.at() != ""
        self.advance()
        return value

    def unary(self):
        word = self.at()
        if word[1] not in UNARY_LETTERS:
            self.fail(f"{word}: unary operator expected")
        self.advance(True)
        operand = self.at()
        self.advance()
        if word == "-n":
            return operand != ""
        if word == "-z":
            return operand == ""
        if word == "-t":
            _integer(operand)  # no descriptor of a test is a terminal
        return False

    def binary(self, left_is_length):
        if left_is_length:
            self.advance()
        op = self.pos + 1
        right_is_length = op < self.count - 2 and self.argv[op + 1] == "-l"
        if right_is_length:
            self.advance()
        left, operator = self.argv[op - 1], self.argv[op]
        right = self.argv[op + 2] if right_is_length else self.argv[op + 1]
        self.pos += 3
        if operator in ("=", "=="):
            return left == right
        if operator == "!=":
            return left != right
        if operator in ("-nt", "-ot", "-ef"):
            if left_is_length or right_is_length:
                self.fail(f"{operator} does not accept -l")
            return False
        a = len(left) if left_is_length else _integer(left)
        b = len(right) if right_is_length else _integer(right)
        return {"-eq": a == b, "-ne": a != b, "-lt": a < b, "-le": a <= b, "-gt": a > b, "-ge": a >= b}[operator]


OPERANDS = ["x", "", "1", "01", "-1", "]", "-l"]
WORDS = OPERANDS + ["(", ")", "!", "-a", "-o", "=", "!=", "-eq", "-lt", "-nt", "-n", "-z", "-t", "-f", "-q"]


def any_primary(rng, _connective=None):
    return rng.choice([
        lambda: [rng.choice(OPERANDS)],
        lambda: [rng.choice(["-n", "-z", "-t", "-f", "-q"]), rng.choice(OPERANDS)],
        lambda: [rng.choice(OPERANDS), rng.choice(["=", "!=", "-eq", "-lt", "-nt"]), rng.choice(OPERANDS)],
        lambda: ["-l", rng.choice(OPERANDS), rng.choice(["=", "-eq"]), "-l", rng.choice(OPERANDS)],
    ])()  # fmt: skip


TRUE_PRIMARIES = [["x"], ["-n", "x"], ["-z", ""], ["x", "=", "x"], ["1", "-lt", "02"]]
FALSE_PRIMARIES = [[""], ["-n", ""], ["-z", "x"], ["x", "!=", "x"], ["-l", "x", "-eq", "2"]]


def neutral_primary(rng, connective=None):
    """A primary that leaves the value of what it joins as it was, so that every "!" counts at any depth."""
    return rng.choice(FALSE_PRIMARIES if connective == "-o" else TRUE_PRIMARIES)


def expression(rng, depth, primary):
    """Groups, negations and connectives to about `depth`, each around or after the ones before."""
    words = primary(rng)
    for _ in range(depth):
        shape = rng.random()
        if shape < 0.5:
            words = ["(", *words, ")"]
        elif shape < 0.65:
            words = ["!", *words]
        else:
            connective = rng.choice(["-a", "-o"])
            words = [*words, connective, *primary(rng, connective)]
    return words


def mutated(rng, words):
    """A few words left out, added or replaced, so that every message has its turn."""
    words = list(words)
    for _ in range(rng.randrange(1, 4)):
        place = rng.randrange(len(words) + 1)
        change = rng.random()
        if change < 0.3:
            del words[place - 1 : place]
        elif change < 0.7:
            words.insert(place, rng.choice(WORDS))
        else:
            words[place - 1 : place] = [rng.choice(WORDS)]
    return words


# A deep expression of any primary would nearly always hold an error, and its value would rarely depend on
# the words deep inside.
ROUNDS = {"shallow": (3, any_primary, 600), "nested": (12, any_primary, 300), "deep": (3000, neutral_primary, 60)}


@pytest.mark.parametrize("rounds", ROUNDS)
def test_random_expressions_get_the_grammars_answer(rounds):
    depth, primary, count = ROUNDS[rounds]
    rng = random.Random(rounds)
    for _ in range(count):
        words = expression(rng, rng.randrange(depth + 1), primary)
        if rng.random() < 0.6:
            words = mutated(rng, words)
        result = run_program("test", *words)
        assert (result.returncode, result.stderr) == answer(words), words if len(words) < 50 else len(words)
