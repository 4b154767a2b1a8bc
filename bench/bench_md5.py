"""Our MD5, in plain C++, against OpenSSL's."""

from _hashlib import openssl_md5

from bench.measure import BUILD, Comparison, best_of, statement_time
from examples.load_by_file import load


def comparisons():
    names = dict(ours=load(BUILD / "pymodules" / "_md5.so").md5, openssl=openssl_md5, data=b"x" * 2**24)
    ours, baseline = best_of(
        30,
        lambda: statement_time("ours(data).digest()", names, number=1),
        lambda: statement_time("openssl(data).digest()", names, number=1),
    )
    yield Comparison("digest of 16 MiB", ours, "OpenSSL", baseline, limit=1 / 0.85)
