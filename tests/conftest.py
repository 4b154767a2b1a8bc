"""Makes the backend and the bindings of the build under test importable."""

import sys

from tests.harness import BUILD

sys.path.insert(0, str(BUILD / "python"))
