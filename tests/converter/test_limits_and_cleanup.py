"""The converter under a small descriptor limit, and what it leaves behind when a run fails or is ended."""

import os
import resource
import signal
import subprocess
from pathlib import Path

import pytest

from tests.converter.documents import document, mirelo, write, writer_of_pipe
from tests.harness import BUILD

DEPTH = 60


def external(**system_ids):
    return "".join(f'<!ENTITY {name} SYSTEM "{system_id}">' for name, system_id in system_ids.items())


def limit_descriptors(count):
    """For the child only, so that the tests themselves keep their descriptors."""
    return lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (count, count))


def nested(path_of):
    """Entity e0 refers to e1, and so on down to DEPTH, each in the file that `path_of` names."""
    names = {f"e{n}": path_of(n) for n in range(DEPTH + 1)}
    write({"doc.sgm": document("&e0;", external(**names))})
    write({path_of(n): f"t{n} &e{n + 1};" for n in range(DEPTH)} | {path_of(DEPTH): f"t{DEPTH}"})


def staged_files():
    return sorted(str(path) for path in Path().rglob(".*.xml.*"))


@pytest.mark.parametrize("limit", [12, 16, 50])
@pytest.mark.parametrize("words", ["", "no-expand-external"])
@pytest.mark.parametrize("path_of", [lambda n: f"e{n}.sgm", lambda n: f"d{n}/e{n}.sgm"], ids=["one folder",
                                                                                               "a folder each"])
def test_deep_nesting_at_a_small_descriptor_limit(limit, words, path_of):
    nested(path_of)
    result = mirelo(words, "-d", "out", "doc.sgm", preexec_fn=limit_descriptors(limit), timeout=60)
    assert (result.returncode, result.stderr) == (0, "")
    if words:
        texts = [Path("out", path_of(n)).with_suffix(".xml").read_text() for n in range(DEPTH + 1)]
        assert texts == [f"t{n} &e{n + 1};" for n in range(DEPTH)] + [f"t{DEPTH}"]
    else:
        assert " ".join(f"t{n}" for n in range(DEPTH + 1)) in result.stdout
    assert staged_files() == []


class PipedRun:
    """A conversion in which entity a has been staged, and which waits on entity p, read from a pipe."""

    def __init__(self, *arguments, preexec_fn=None, stdout=subprocess.DEVNULL):
        write({"doc.sgm": document("&a;&p;" + "text " * 1000, external(a="sub/a.sgm", p="p.sgm")),
               "sub/a.sgm": "a"})
        os.mkfifo("p.sgm")
        switches = ["-xno-nl-in-tag", "-xno-expand-external", "-d", "out", *arguments, "doc.sgm"]
        self.process = subprocess.Popen(
            ["mirelo", *switches], executable=BUILD / "bin" / "mirelo", stdin=subprocess.DEVNULL, stdout=stdout,
            stderr=subprocess.PIPE, text=True, env={"LC_ALL": "C", "PATH": os.defpath}, preexec_fn=preexec_fn)
        self.pipe = self._writer()
        assert staged_files() != [], "entity a is staged before the pipe is read"

    def _writer(self):
        return writer_of_pipe(self.process)

    def finish(self):
        os.write(self.pipe, b"p")
        os.close(self.pipe)
        self.pipe = None
        return self.wait()

    def wait(self):
        try:
            _, stderr = self.process.communicate(timeout=60)
        finally:
            self.process.kill()
            if self.pipe is not None:
                os.close(self.pipe)
                self.pipe = None
        return self.process.returncode, stderr

    def end_by(self, number):
        self.process.send_signal(number)
        return self.wait()


# While the run waits on the pipe, the way to a's output comes to lead elsewhere, or onto an input.
CHANGES = {
    "output's folder renamed": lambda: os.rename("out/sub", "out/moved"),
    "location renamed": lambda: os.rename("out", "moved"),
    "output's name a link to an input": lambda: os.symlink("../../sub/a.sgm", "out/sub/a.xml"),
    "output's folder a link to the input's": lambda: (os.rename("out/sub", "out/moved"),
                                                       os.symlink("../sub", "out/sub")),
}


@pytest.mark.parametrize("change", CHANGES.values(), ids=CHANGES.keys())
def test_a_failed_run_leaves_no_staged_file(change):
    run = PipedRun()
    change()
    status, stderr = run.finish()
    assert status == 1
    assert "W: cannot open output file" in stderr
    assert staged_files() == []


# Every kind of signal that ends a process by default, from a terminal, a timer, a limit or another program.
ENDING_SIGNALS = [signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGALRM,
                  signal.SIGUSR1, signal.SIGXCPU, signal.SIGVTALRM, signal.SIGIO, signal.SIGRTMIN, signal.SIGRTMAX]


@pytest.mark.parametrize("number", ENDING_SIGNALS, ids=[signal.Signals(n).name for n in ENDING_SIGNALS])
def test_a_signal_that_ends_the_run_leaves_no_staged_file(number):
    run = PipedRun()
    os.rename("out/sub", "out/moved")
    assert run.end_by(number)[0] == -number
    assert staged_files() == []


def test_a_signal_leaves_no_staged_file_in_more_folders_than_descriptors():
    """At a limit of 12, most of the 30 folders of outputs cannot be kept open while the run waits on a pipe."""
    names = {f"e{n}": f"d{n}/e.sgm" for n in range(30)}
    write({"doc.sgm": document("".join(f"&{name};" for name in names) + "&p;", external(**names, p="p.sgm"))})
    write({path: "text" for path in names.values()})
    os.mkfifo("p.sgm")
    run = subprocess.Popen(["mirelo", "-xno-expand-external", "-d", "out", "doc.sgm"],
                           executable=BUILD / "bin" / "mirelo", stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env={"LC_ALL": "C", "PATH": os.defpath},
                           preexec_fn=limit_descriptors(12))  # fmt: skip
    try:
        pipe = writer_of_pipe(run)
        assert len(staged_files()) == 30
        run.send_signal(signal.SIGTERM)
        assert run.wait(timeout=60) == -signal.SIGTERM
        os.close(pipe)
    finally:
        run.kill()
    assert staged_files() == []


def test_a_signal_ignored_from_the_start_stays_ignored():
    run = PipedRun(preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
    run.process.send_signal(signal.SIGHUP)
    assert run.finish() == (0, "")
    assert Path("out/sub/a.xml").read_text() == "a"
    assert staged_files() == []


def test_closed_standard_output_leaves_no_staged_file():
    reader, writer = os.pipe()
    os.close(reader)
    try:
        run = PipedRun(stdout=writer)
    finally:
        os.close(writer)
    os.rename("out/sub", "out/moved")
    status, stderr = run.finish()
    assert status == 1 and "standard output" in stderr
    assert staged_files() == []


def test_an_input_set_aside_and_replaced_by_a_pipe_is_not_waited_on():
    """Of 70 nested inputs the outer ones are set aside; one becomes a pipe with no writer meanwhile."""
    names = {f"e{n}": f"e{n}.sgm" for n in range(70)}
    write({"doc.sgm": document("&e0;", external(**names, p="p.sgm"))})
    write({f"e{n}.sgm": f"t{n} &e{n + 1}; u{n}" for n in range(69)} | {"e69.sgm": "t69 &p; u69"})
    os.mkfifo("p.sgm")
    run = subprocess.Popen(["mirelo", "doc.sgm"], executable=BUILD / "bin" / "mirelo", stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                           env={"LC_ALL": "C", "PATH": os.defpath})  # fmt: skip
    try:
        pipe = writer_of_pipe(run)
        os.rename("e1.sgm", "old.sgm")
        os.mkfifo("e1.sgm")
        os.write(pipe, b"p")
        os.close(pipe)
        _, stderr = run.communicate(timeout=60)
    finally:
        run.kill()
    assert run.returncode == 1
    assert '"e1.sgm" was replaced by another file while it was being read' in stderr
