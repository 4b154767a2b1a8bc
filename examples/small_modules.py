"""Uses each of the six small modules, from the folder named on the command line."""

import sys
from pathlib import Path

from load_by_file import load

folder = Path(sys.argv[1])

print("_md5:", load(folder / "_md5.so").md5(b"abc").hexdigest())

SEMAPHORE = 1
lock = load(folder / "_multiprocessing.so").SemLock(SEMAPHORE, value=1, maxvalue=1)
print("_multiprocessing:", lock.acquire(), lock.acquire(timeout=0.01))

bisect = load(folder / "_bisect.so")
print("_bisect:", bisect.bisect_left([1, 2, 2, 3], 2), bisect.bisect_right([1, 2, 2, 3], 2))

print("grp:", load(folder / "grp.so").getgrgid(0).gr_name)

crypt = load(folder / "_crypt.so").crypt
print("_crypt:", crypt("secret", "$1$pepper"), crypt("secret", "$no such method"))

print("_fanload:", load(folder / "_fanload.so", "_fanload_foo").__doc__)
