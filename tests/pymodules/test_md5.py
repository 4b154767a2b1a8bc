"""_md5 against RFC 1321 and the openssl command."""

import array
import random

import pytest

from tests.harness import run_tool
from tests.pymodules.built import built

md5 = built("_md5").md5
MESSAGE = random.Random(1).randbytes(1000)

RFC_1321 = {
    b"": "d41d8cd98f00b204e9800998ecf8427e",
    b"a": "0cc175b9c0f1b6a831c399e269772661",
    b"abc": "900150983cd24fb0d6963f7d28e17f72",
    b"message digest": "f96b697d7cb7938d525a2f31aaf161d0",
    b"abcdefghijklmnopqrstuvwxyz": "c3fcd3d76192e4007dfb496cca67e13b",
    b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789": "d174ab98d277d9f5a5611c2c9f419d9f",
    b"1234567890" * 8: "57edf4a22be3c955ac49da2e2107b67a",
}


@pytest.mark.parametrize("message", RFC_1321)
def test_published_vector(message):
    assert md5(message).hexdigest() == md5(string=message).digest().hex() == RFC_1321[message]


def test_every_length_around_the_block_boundaries(tmp_path):
    names = [str(length) for length in range(200)]
    for name in names:
        (tmp_path / name).write_bytes(MESSAGE[: int(name)])
    expected = run_tool("openssl", "md5", "-r", *names, cwd=tmp_path).splitlines()
    assert [f"{md5(MESSAGE[: int(name)]).hexdigest()} *{name}" for name in names] == expected


@pytest.mark.parametrize("size", [1, 55, 56, 63, 64, 65, 200])
def test_pieces_with_digests_between_them(size):
    running = md5()
    for start in range(0, len(MESSAGE), size):
        running.update(MESSAGE[start : start + size])
        assert running.digest() == md5(MESSAGE[: start + size]).digest()


def test_copy_is_independent():
    original = md5(b"a")
    copy = original.copy()
    copy.update(b"bc")
    assert (original.hexdigest(), copy.hexdigest()) == (RFC_1321[b"a"], RFC_1321[b"abc"])


def test_wide_items_are_hashed_as_bytes_and_the_buffer_is_released():
    words = array.array("I", MESSAGE)
    assert md5(words).digest() == md5(MESSAGE).digest()
    words.append(0)


@pytest.mark.parametrize(
    "data, error, message",
    [
        ("abc", TypeError, "^Unicode-objects must be encoded before hashing$"),
        (None, TypeError, "^object supporting the buffer API required$"),
        (memoryview(b"abcd").cast("B", (2, 2)), BufferError, "^Buffer must be single dimension$"),
        (memoryview(b"abcd")[::2], BufferError, "contiguous"),
    ],
)
def test_refused_input_changes_nothing(data, error, message):
    running = md5(b"abc")
    for function in (md5, running.update):
        with pytest.raises(error, match=message):
            function(data)
    assert running.hexdigest() == RFC_1321[b"abc"]


def test_type():
    running = md5()
    assert (running.name, running.block_size, running.digest_size) == ("MD5", 64, 16)
    with pytest.raises(TypeError, match="cannot create '_md5.md5' instances"):
        type(running)()
    with pytest.raises(TypeError, match="not an acceptable base type"):
        type("Derived", (type(running),), {})
