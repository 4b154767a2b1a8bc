"""What the tests of every folder share: where the build is, and how to run what it made."""

import os
import pwd
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parent.parent
BUILD = Path(os.environ.get("VARNOTH_BUILD_DIR", ROOT / "build" / "release"))
SANITIZED = "VARNOTH_SANITIZE" in os.environ
NOBODY = pwd.getpwnam("nobody")

needs_root = pytest.mark.skipif(os.geteuid() != 0, reason="needs root")

# What loads the sanitizers into an interpreter must not reach compilers and other tools.
_INTERPRETER_ENV = {
    name: os.environ.pop(name) for name in ("LD_PRELOAD", "ASAN_OPTIONS") if name in os.environ
}

# A report must not pass for one of our programs' own exit statuses.
_PROGRAM_ENV = {
    "LC_ALL": "C",
    "PATH": os.defpath,
    "ASAN_OPTIONS": "abort_on_error=1",
    "UBSAN_OPTIONS": "abort_on_error=1",
}


def run(command, *, env=None, **options):
    """Runs a command in the C locale and a bare environment, plus `env`. Death by a signal fails the test.

    Output is captured as text in which undecodable bytes survive; `options` are those of subprocess.run.
    """
    defaults = dict(
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, encoding="utf-8", errors="surrogateescape", timeout=120
    )
    if "input" not in options:
        defaults["stdin"] = subprocess.DEVNULL
    result = subprocess.run(command, env=_PROGRAM_ENV | (env or {}), **defaults | options)
    assert result.returncode >= 0, f"ended by signal {-result.returncode}\n{result.stderr}"
    return result


def run_tool(*command, **options):
    """Runs a command that must succeed, and returns its output."""
    result = run(command, **options)
    assert result.returncode == 0, f"{result.stdout}\n{result.stderr}"
    return result.stdout


def run_program(name, *arguments, unprivileged=False, **options):
    """Runs one of our programs under its bare name; with `unprivileged`, never as root."""
    path = BUILD / "bin" / name
    if not unprivileged or os.geteuid() != 0:
        return run([name, *arguments], executable=path, **options)
    # Through a descriptor, since the build may lie in a folder that only root can enter.
    with path.open("rb") as program:
        descriptor = program.fileno()
        identity = dict(user=NOBODY.pw_uid, group=NOBODY.pw_gid, extra_groups=[])
        executable = f"/proc/self/fd/{descriptor}"
        return run([name, *arguments], executable=executable, pass_fds=[descriptor], **identity, **options)


def run_python(*arguments, env=None, **options):
    """Runs a fresh interpreter that can import the backend and the bindings."""
    paths = {"PYTHONPATH": f"{BUILD / 'python'}:{ROOT}", "PYTHONMALLOC": os.environ.get("PYTHONMALLOC", "")}
    return run([sys.executable, "-B", *arguments], env=_INTERPRETER_ENV | paths | (env or {}), **options)


def exported_symbols(path):
    """The names that a shared object defines for the dynamic linker, without their versions."""
    rows = [line.split() for line in run_tool("nm", "--dynamic", "--defined-only", path).splitlines()]
    return {name.partition("@")[0] for _, kind, name in rows if kind != "A"}
