"""Nearly all the cost of `test` is that of starting a process."""

from bench.measure import BUILD, Comparison, best_of, command_time


def comparisons():
    ours, baseline = best_of(
        2000,
        lambda: command_time(BUILD / "bin" / "test", "3", "-lt", "10"),
        lambda: command_time(BUILD / "bench" / "empty-program", "3", "-lt", "10"),
    )
    yield Comparison("start to exit", ours, "empty C program", baseline, limit=1.1)
