"""Runs `install`, and sets up and reads back the files around it."""

import errno
import os
import shlex
import shutil
import stat
from pathlib import Path

from tests.harness import BUILD, run, run_program

# The leak checker cannot work in a traced process, nor in one that may start no other.
NO_LEAK_CHECK = {"ASAN_OPTIONS": "abort_on_error=1:detect_leaks=0"}


def install(line, *, fault=None, on=None, literally=False, **options):
    """Returns the status, the output and the messages, which lose their "install: ".

    `fault` makes a system call fail, in the words of strace's --inject, or several in a list; with `on`,
    only for that file, or with `literally`, only where a call names it as `on` spells it.
    """
    arguments = shlex.split(line)
    if fault:
        faults = [fault] if isinstance(fault, str) else fault
        tracer = [shutil.which("strace"), "-o", os.devnull, *(f"--inject={each}" for each in faults)]
        tracer += ["-P", on if literally else Path(on).resolve()] if on else []
        result = run([*tracer, "install", *arguments], env=NO_LEAK_CHECK | {"PATH": BUILD / "bin"}, **options)
    else:
        result = run_program("install", *arguments, **options)
    messages = [message.removeprefix("install: ") for message in result.stderr.splitlines()]
    # strace says how it resolved a name given relative.
    messages = [message for message in messages if not (literally and "Requested path" in message)]
    return result.returncode, result.stdout, messages


def succeeds(line, **options):
    """Returns the output of a run without complaints."""
    status, output, messages = install(line, **options)
    assert (status, messages) == (0, [])
    return output


def fails(line, **options):
    """Returns the messages of a run that fails."""
    status, _, messages = install(line, **options)
    assert status == 1, messages
    return messages


def destroys(destination, source):
    return f"backing up '{destination}' would destroy source;  '{source}' not copied"


def just_created(backup, destination):
    return f"will not overwrite just-created '{backup}' with backup of '{destination}'"


def in_use(destination):
    return f"cannot backup '{destination}': {os.strerror(errno.EBUSY)}"


def same_file(source, destination):
    return f"'{source}' and '{destination}' are the same file"


def create(files):
    """Makes what tree() describes."""
    for name, content in files.items():
        path = Path(name)
        path.parent.mkdir(parents=True, exist_ok=True)
        if name.endswith("/"):
            path.mkdir(exist_ok=True)
        elif content.startswith("-> "):
            path.symlink_to(content[3:])
        else:
            path.write_text(content)


def tree():
    """All below the working directory: a file's text, "-> target" for a link, "" for an empty "folder/"."""
    files = {}
    for path in Path().rglob("*"):
        if path.is_symlink():
            files[str(path)] = f"-> {path.readlink()}"
        elif not path.is_dir():
            files[str(path)] = path.read_text()
        elif not any(path.iterdir()):
            files[f"{path}/"] = ""
    return files


def mode(name):
    return stat.S_IMODE(os.stat(name).st_mode)


def owner(name):
    return os.stat(name).st_uid, os.stat(name).st_gid
