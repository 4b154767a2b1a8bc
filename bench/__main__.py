"""Prints what the comparisons() of each bench_NAME.py yields."""

import importlib
import sys
from pathlib import Path

known = sorted(path.stem.removeprefix("bench_") for path in Path(__file__).parent.glob("bench_*.py"))
chosen = sys.argv[1:] or known
if not set(chosen) <= set(known):
    sys.exit(f"bench: the benchmarks are: {' '.join(known)}")

for name in chosen:
    print(name)
    for comparison in importlib.import_module(f"bench.bench_{name}").comparisons():
        print(f"  {comparison}", flush=True)
