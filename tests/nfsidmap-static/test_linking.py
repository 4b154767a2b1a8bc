"""What the plug-in offers to the dynamic linker, and asks of it."""

import re

from tests.harness import BUILD, SANITIZED, exported_symbols, run_tool

PLUGIN = BUILD / "lib" / "static.so"


def test_exports():
    assert exported_symbols(PLUGIN) == {"libnfsidmap_plugin_init", "static_trans"}


def test_name_and_libraries():
    section = run_tool("readelf", "--dynamic", PLUGIN)
    assert re.findall(r"soname: \[(.*)]", section) == ["static.so"]
    # The checked build adds the sanitizers, and the C++ library to report its assertions.
    runtimes = {"libasan", "libubsan", "libstdc++"} if SANITIZED else set()
    assert set(re.findall(r"Shared library: \[([^.]*)", section)) - runtimes == {"libc"}
