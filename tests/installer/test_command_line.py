"""The forms of the command line, and what is refused before any file is touched."""

import pytest

from tests.harness import BUILD, run_tool
from tests.installer.driver import create, fails, install, succeeds, tree

FILES = {"a": "A", "sub/b": "B", "dir/": ""}
HINT = "Try 'install --help' for more information."
METHODS = ["Valid arguments are:", "  - 'none', 'off'", "  - 'simple', 'never'", "  - 'existing', 'nil'",
           "  - 'numbered', 't'", HINT]  # fmt: skip


@pytest.fixture(autouse=True)
def files(in_scratch_folder):
    create(FILES)


@pytest.mark.parametrize(
    "line, made",
    [
        ("-c a dir/new", {"dir/new": "A"}),
        ("-T a dir/new", {"dir/new": "A"}),
        ("a dir", {"dir/a": "A"}),
        ("a sub/b dir//", {"dir/a": "A", "dir/b": "B"}),
        ("a --target=dir sub/b", {"dir/a": "A", "dir/b": "B"}),
        ("-d dir/x/y dir/z", {"dir/x/y/": "", "dir/z/": ""}),
    ],
)
def test_forms(line, made):
    assert succeeds(line) == ""
    assert tree() == {"a": "A", "sub/b": "B"} | made


@pytest.mark.parametrize(
    "line, messages",
    [
        ("", ["missing file operand", HINT]),
        ("-d", ["missing file operand", HINT]),
        ("a", ["missing destination file operand after 'a'", HINT]),
        ("-x a new", ["invalid option -- 'x'", HINT]),
        ("-T a new more", ["extra operand 'more'", HINT]),
        ("-T -t dir a", ["cannot combine --target-directory (-t) and --no-target-directory (-T)"]),
        ("-t dir -t dir a", ["multiple target directories specified"]),
        ("-t none a", ["failed to access 'none': No such file or directory"]),
        ("-t a sub/b", ["target 'a' is not a directory"]),
        ("sub/b sub/b a", ["target 'a' is not a directory"]),
        ("a sub/b none", ["target 'none' is not a directory"]),
        ("a none/", ["target 'none/' is not a directory: No such file or directory"]),
        ("sub/b a/", ["failed to access 'a/': Not a directory"]),
        ("-d -s new", ["the strip option may not be used when installing a directory"]),
        ("-d -t dir new", ["target directory not allowed when installing a directory"]),
        ("-m u+z a new", ["invalid mode 'u+z'"]),
        ("-C -p a new", ["options --compare (-C) and --preserve-timestamps are mutually exclusive", HINT]),
        ("-C -s a new", ["options --compare (-C) and --strip are mutually exclusive", HINT]),
        ("--backup=x", ["invalid argument 'x' for 'backup type'", *METHODS]),
        ("--backup=n a new", ["ambiguous argument 'n' for 'backup type'", *METHODS]),
        *[
            (f"{option} '{number}' a new", [f"invalid {what} '{number}'"])
            for option, what in [("-o", "user"), ("-g", "group")]
            for number in ["no one", "", "12x", "-1", 2**32 - 1, 2**32, 2**64]
        ],
    ],
)
def test_refusals(line, messages):
    assert fails(line) == messages
    assert tree() == FILES


def test_a_bad_method_in_the_environment_matters_only_for_backups():
    env = {"VERSION_CONTROL": "x"}
    assert fails("-b a new", env=env) == ["invalid argument 'x' for '$VERSION_CONTROL'", *METHODS]
    succeeds("a new", env=env)


@pytest.mark.parametrize(
    "option, warning",
    [
        ("-Z label", "WARNING: ignoring --context (-Z); this kernel is not SELinux-enabled"),
        ("--preserve-context", "WARNING: ignoring --preserve-context; this kernel is not SELinux-enabled"),
        ("--strip-program=none", "WARNING: ignoring --strip-program option as -s option was not specified"),
        ("-C -m 4755", "the --compare (-C) option is ignored when you specify a mode with non-permission bits"),
    ],
)
def test_warnings(option, warning):
    assert install(f"{option} a new") == (0, "", [warning])
    assert tree()["new"] == "A"


def test_help_and_version():
    text = succeeds("--help")
    assert text.startswith("Usage: install [OPTION]... [-T] SOURCE DEST\n")
    assert text.endswith("run: info hobwerk 'install invocation'\n")
    assert succeeds("--version").startswith("install (Ardane Hobwerk) 8.21\n")


def test_lost_output_is_a_failure():
    with open("/dev/full", "w") as full:
        assert fails("-v a new", stdout=full) == ["write error: No space left on device"]


def test_only_install_loads_libacl():
    needs = {name: "libacl" in run_tool("readelf", "-d", BUILD / "bin" / name) for name in ("install", "test")}
    assert needs == {"install": True, "test": False}
