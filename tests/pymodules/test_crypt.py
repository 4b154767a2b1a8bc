"""_crypt against the openssl command."""

import re

import pytest

from tests.harness import run_tool
from tests.pymodules.built import built

crypt = built("_crypt").crypt


@pytest.mark.parametrize("method", "156")
def test_hash(method):
    expected = run_tool("openssl", "passwd", f"-{method}", "-salt", "pepper", "pässword").strip()
    assert crypt("pässword", f"${method}$pepper") == crypt("pässword", expected) == expected


def test_two_character_salt_selects_des_which_reads_eight_characters():
    assert re.fullmatch(r"a/[./0-9A-Za-z]{11}", crypt("12345678", "a/"))
    assert crypt("12345678", "a/") == crypt("123456789", "a/") != crypt("1234567", "a/")


@pytest.mark.parametrize("salt", ["", "a", "!!", "*0", "*1", "$unknown$salt"])
def test_rejected_salt(salt):
    assert crypt("word", salt) is None


def test_word_is_not_cut_at_a_nul():
    with pytest.raises(ValueError):
        crypt("word\0more", "ab")
