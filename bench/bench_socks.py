"""The time of grelby-validateconf grows linearly: a rule costs no more in a large file than in a small one."""

import tempfile
from ipaddress import IPv4Address
from pathlib import Path

from bench.measure import BUILD, Comparison, best_of, command_time


def configuration(rules):
    """Half the rules are local networks, and each of the others has a path with a server on one of those."""
    return "".join(
        f"local = {IPv4Address('10.0.0.0') + n}/255.255.255.255\n"
        f"path {{\nserver = {IPv4Address('10.0.0.0') + n}\n"
        f"reaches = {IPv4Address('172.16.0.0') + n}:80/255.255.255.255\n}}\n"
        for n in range(rules // 2)
    )


def time_per_rule(folder, rules, arguments):
    path = Path(folder, f"{rules}.conf")
    path.write_text(configuration(rules))
    return lambda: command_time(BUILD / "bin" / "grelby-validateconf", "-f", path, *arguments) / rules


def comparisons():
    with tempfile.TemporaryDirectory() as folder:
        for what, arguments in [("report", []), ("route", ["-t", "172.16.0.0:80"])]:
            large, small = best_of(7, *(time_per_rule(folder, rules, arguments) for rules in (100_000, 10_000)))
            yield Comparison(f"{what}, per rule of 100,000", large, "per rule of 10,000", small, limit=1.3)
