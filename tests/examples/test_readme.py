"""Every console block of the README, typed into a shell, gives the output that it shows."""

import os
import re
import subprocess

import pytest

from tests.harness import ROOT, run

SESSIONS = re.findall(r"^```console\n(.*?)^```", (ROOT / "README.md").read_text(), re.MULTILINE | re.DOTALL)
assert SESSIONS


@pytest.mark.parametrize("session", SESSIONS, ids=lambda session: session[2:50])
def test_session(session):
    lines = session.splitlines(keepends=True)
    commands = "".join(line.removeprefix("$ ") for line in lines if line.startswith("$ "))
    shown = "".join(line for line in lines if not line.startswith("$ "))
    environment = {"PATH": os.environ["PATH"], "LC_ALL": "C.UTF-8"}
    result = run(["bash", "-c", commands], cwd=ROOT, env=environment, stderr=subprocess.STDOUT)
    assert (result.stdout, result.returncode) == (shown, 0)


def test_run_passes_on_input_and_status_from_any_folder():
    result = run([ROOT / "scripts" / "run", "python", "-c", "print(input()); exit(7)"], input="typed\n")
    assert (result.stdout, result.returncode) == ("typed\n", 7)
