"""Makes the backend and the bindings of the build under test importable, and keeps tests apart."""

import os
import sys

import pytest

from tests.harness import BUILD

sys.path.insert(0, str(BUILD / "python"))


@pytest.fixture(autouse=True)
def in_scratch_folder(tmp_path, monkeypatch):
    """Every test starts in an empty folder in which an ordinary user may write."""
    tmp_path.chmod(0o777)
    monkeypatch.chdir(tmp_path)
    umask = os.umask(0o022)
    yield
    os.umask(umask)
