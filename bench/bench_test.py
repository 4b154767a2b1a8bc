"""Nearly all the cost of `test` is that of starting a process, and each group costs the same at any depth."""

from bench.measure import BUILD, Comparison, best_of, command_time

TEST = BUILD / "bin" / "test"


def grouped(depth):
    """The words of `depth` groups around one expression, as bytes, so that the run alone is timed."""
    return [b"("] * depth + [b"x", b"-a", b"y", b"-o", b"", b"-a", b"z"] + [b")"] * depth


def comparisons():
    ours, baseline = best_of(
        2000,
        lambda: command_time(TEST, "3", "-lt", "10"),
        lambda: command_time(BUILD / "bench" / "empty-program", "3", "-lt", "10"),
    )
    yield Comparison("start to exit", ours, "empty C program", baseline, limit=1.1)

    # What a run with no groups costs is taken away, so that the figures are of the groups alone.
    deep, shallow, none = best_of(300, *(lambda words=grouped(depth): command_time(TEST, *words)
                                         for depth in (40_000, 4_000, 0)))  # fmt: skip
    yield Comparison("40,000 groups, per group", (deep - none) / 40_000, "4,000 groups", (shallow - none) / 4_000,
                     limit=1.5)  # fmt: skip
