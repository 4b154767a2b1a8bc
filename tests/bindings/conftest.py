"""What the tests of the bindings share. They free OpenSSL's objects only where freeing is under test."""

import pytest

from tests.bindings.authority import Authority
from tests.bindings.support import errors, rsa_key


@pytest.fixture(autouse=True)
def empty_error_queue():
    errors()


@pytest.fixture(scope="session")
def key():
    return rsa_key()


@pytest.fixture(scope="session")
def authority():
    return Authority()


@pytest.fixture(scope="session")
def certificate(authority, key):
    """The certificate of `key`, for the host example.org."""
    return authority.issue(key)
