"""Measures a figure and its baseline in the same run."""

import subprocess
import time
import timeit
from dataclasses import dataclass
from pathlib import Path

BUILD = Path(__file__).resolve().parent.parent / "build" / "release"


@dataclass
class Comparison:
    """A cost of ours beside that of a baseline; `limit` is the largest ratio that meets the target."""

    what: str
    ours: float
    against: str
    baseline: float
    limit: float
    unit: str = "s"

    def __str__(self):
        ratio = self.ours / self.baseline
        verdict = "met" if ratio <= self.limit else "MISSED"
        return (
            f"{self.what:<34}{self._scaled(self.ours):>10}   {self.against:<26}{self._scaled(self.baseline):>10}"
            f"   ratio {ratio:.2f}, target {self.limit:.2f}: {verdict}"
        )

    def _scaled(self, value):
        prefixes = [("G", 1e9), ("M", 1e6), ("k", 1e3), ("", 1), ("m", 1e-3), ("u", 1e-6), ("n", 1e-9)]
        prefix, scale = next((entry for entry in prefixes if value >= entry[1]), prefixes[-1])
        return f"{value / scale:.1f} {prefix}{self.unit}"


def best_of(rounds, *measurements):
    """The least result of each measurement. They take turns, so that a busy spell hits all alike."""
    results = [[measure() for measure in measurements] for _ in range(rounds)]
    return [min(column) for column in zip(*results)]


def statement_time(statement, names, number=200_000):
    """Seconds for one execution of a Python statement over the given global names."""
    return timeit.timeit(statement, globals=names, number=number) / number


def command_time(*command, **options):
    """Seconds for one run of a command, which must succeed. Its output is dropped."""
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **options)
    return time.perf_counter() - start


def peak_memory(*command):
    """The largest resident size of a command in bytes."""
    launcher = BUILD / "bench" / "peak-memory"
    result = subprocess.run([launcher, *command], check=True, stdout=subprocess.PIPE)
    return int(result.stdout)
