"""The examples that the README runs."""

import pytest

from tests.harness import ROOT, run_python


@pytest.mark.parametrize(
    "script, expected",
    [
        ("tls_exchange.py", "protocol: TLSv1.3\nserver received: ping\nclient received: pong\n"),
        ("optional_functions.py", "384\n"),
    ],
)
def test_output(script, expected):
    result = run_python(ROOT / "examples" / script)
    assert (result.returncode, result.stdout, result.stderr) == (0, expected, "")
