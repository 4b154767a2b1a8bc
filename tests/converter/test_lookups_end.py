"""Every look-up ends, and examining a file for protection never waits on it."""

import os

import pytest

from tests.converter.documents import convert, document, mirelo, output_of, read, write

# Long enough for any run here, short enough that a run that hangs fails the test rather than the suite.
TIMEOUT = 20

PUBLIC = '<!ENTITY e PUBLIC "-//Q//TEXT e//EN">'
LOOP = 'E: DELEGATE entries for public identifier "-//Q//TEXT e//EN" cause loop at catalog'


def delegate(to):
    return f'DELEGATE "-//Q" "{to}"'


# Each row: the catalogs, a link among them, and what names the first.
CYCLES = [
    ({"a.cat": delegate("b.cat"), "b.cat": delegate("a.cat")}, {}, ["-c", "a.cat"], {}),
    ({"s.cat": delegate("s.cat")}, {}, ["-c", "s.cat"], {}),
    ({"catalog": delegate("catalog")}, {}, [], {}),
    ({"x.cat": delegate("y.cat"), "y.cat": delegate("z.cat"), "z.cat": delegate("x.cat")}, {}, [],
     {"SGML_CATALOG_FILES": "x.cat"}),
    ({"x.cat": delegate("y.cat"), "y.cat": delegate("z.cat"), "z.cat": delegate("x.cat")}, {}, [],
     {"SGML_CATALOG_FILES": "z.cat:y.cat:x.cat"}),
    # Spelt anew at every step, so that no two names of the loop are alike.
    ({"s.cat": delegate("./s.cat")}, {}, ["-c", "s.cat"], {}),
    ({"s.cat": delegate("l/s.cat")}, {"l": "."}, ["-c", "s.cat"], {}),
    ({"s.cat": delegate("<OSFILE>s.cat")}, {}, ["-c", "s.cat"], {}),
    # A catalog that the delegated one names leads back.
    ({"a.cat": delegate("b.cat"), "b.cat": 'CATALOG "a.cat"'}, {}, ["-c", "a.cat"], {}),
    ({"a.cat": delegate("sub/b.cat"), "sub/b.cat": 'CATALOG "c.cat"', "sub/c.cat": delegate("../a.cat")}, {},
     ["-c", "a.cat"], {}),
]


@pytest.mark.parametrize("words", ["", "no-expand-external"])
@pytest.mark.parametrize("catalogs, links, arguments, env", CYCLES)
def test_a_cycle_of_catalogs_ends_as_a_lookup_that_finds_nothing(catalogs, links, arguments, env, words):
    write(catalogs)
    for name, target in links.items():
        os.symlink(target, name)
    result = convert("before&e;after", PUBLIC, words, *arguments, "-d", "out", env=env, timeout=TIMEOUT)
    assert result.returncode == 1
    assert result.stderr.count(LOOP) == 1, result.stderr
    assert "<OSFILE" not in result.stderr, "the catalog is named by its file"
    assert "<DOC>before" in result.stdout and "after</DOC>" in result.stdout


def test_the_loop_names_the_catalog_by_the_file_that_its_name_leads_to():
    write({"a.cat": delegate("sub/b.cat"), "sub/b.cat": delegate("../a.cat")})
    result = convert("&e;", PUBLIC, "", "-c", "a.cat", timeout=TIMEOUT)
    assert result.stderr.endswith(f'{LOOP} "sub/../sub/b.cat"\n')


def test_a_catalog_met_again_on_a_way_that_goes_on_is_read_again():
    # b.cat and c.cat both name common.cat; only the second reading of it holds the entry that ends the way.
    write({"a.cat": delegate("b.cat"), "b.cat": delegate("c.cat") + ' CATALOG "common.cat"',
           "c.cat": 'CATALOG "common.cat"', "common.cat": 'PUBLIC "-//Q//TEXT e//EN" "e.sgm"', "e.sgm": "text"})
    result = convert("&e;", PUBLIC, "", "-c", "a.cat", timeout=TIMEOUT)
    assert output_of(result).endswith("<DOC>text</DOC>\n")


# Each row: the catalogs, and the links among them, symbolic and hard. Every round spells the names anew,
# and a catalog that names two such ways doubles the reads at every step.
CATALOG_CYCLES = [
    ({"a.cat": 'CATALOG "./a.cat"'}, {}, {}),
    ({"a.cat": 'CATALOG "./a.cat" CATALOG "sub/../a.cat"', "sub/x": ""}, {}, {}),
    ({"a.cat": 'CATALOG "./b.cat"', "b.cat": 'CATALOG "./a.cat" CATALOG "./b.cat"'}, {}, {}),
    ({"a.cat": 'CATALOG "l/a.cat" CATALOG "l/./a.cat"'}, {"l": "."}, {}),
    ({"a.cat": 'CATALOG "./h.cat"'}, {}, {"h.cat": "a.cat"}),
    ({"a.cat": delegate("b.cat"), "b.cat": 'CATALOG "./b.cat" CATALOG "l/b.cat"'}, {"l": "."}, {}),
]


@pytest.mark.parametrize("catalogs, links, hard_links", CATALOG_CYCLES)
def test_a_cycle_of_catalog_entries_ends_with_the_parsers_own_error(catalogs, links, hard_links):
    write(catalogs)
    for name, target in links.items():
        os.symlink(target, name)
    for name, target in hard_links.items():
        os.link(target, name)
    result = convert("before&e;after", PUBLIC, "", "-c", "a.cat", timeout=TIMEOUT)
    assert result.returncode == 1
    assert "E: CATALOG entries cause loop" in result.stderr
    assert "<DOC>before" in result.stdout and "after</DOC>" in result.stdout


def fifo(name):
    os.makedirs(os.path.dirname(name) or ".", exist_ok=True)
    os.mkfifo(name)


# Each row: what the document declares and never uses, the options, and the environment. lib/... is a named
# pipe that no one writes to.
UNREAD = [
    ('<!ENTITY u SYSTEM "u.sgm">', ["-D", "lib"], {}),
    ('<!ENTITY u SYSTEM "u.sgm">', [], {"SGML_SEARCH_PATH": "lib"}),
    ('<!ENTITY % u SYSTEM "u.sgm">', ["-D", "lib"], {}),
    ('<!NOTATION n SYSTEM "n.not">', ["-D", "lib"], {}),
    ('<!NOTATION n SYSTEM "n.not">', ["-D", "lib", "-xnotation"], {}),
    ('<!NOTATION n SYSTEM "n.not">', ["-xnotation"], {"SGML_SEARCH_PATH": "lib"}),
    ('<!NOTATION n SYSTEM "n.not"><!ENTITY f SYSTEM "f.gif" NDATA n>', ["-D", "lib", "-xndata"], {}),
    ('<!ENTITY d PUBLIC "-//Q//TEXT d//EN">', ["-D", "lib", "-c", "delegating"], {}),
    ('<!ENTITY d PUBLIC "-//Q//TEXT d//EN">', ["-c", "delegating"], {"SGML_SEARCH_PATH": "lib"}),
]


@pytest.mark.parametrize("declarations, arguments, env", UNREAD)
def test_examining_an_unused_declaration_never_waits(declarations, arguments, env):
    for name in ["lib/u.sgm", "lib/n.not", "lib/f.gif", "lib/d.cat"]:
        fifo(name)
    write({"delegating": 'DELEGATE "-//Q" "<OSFILE>d.cat"'})
    result = convert("x", declarations, "no-expand-external", *arguments, "-d", "out", env=env, timeout=TIMEOUT)
    assert output_of(result).endswith("<DOC>x</DOC>\n")


@pytest.mark.parametrize("system_id", ["s.sgm", "lib/s.sgm", "zero", "<OSFD>0"])
def test_a_subdocument_left_as_a_reference_is_never_waited_on(system_id):
    fifo("s.sgm")
    fifo("lib/s.sgm")
    os.symlink("/dev/zero", "zero")
    write({"doc.sgm": document("&s;", f'<!ENTITY s SYSTEM "{system_id}" SUBDOC>')})
    # A pipe that stays open and never carries anything, for <OSFD>0.
    reading, writing = os.pipe()
    try:
        result = mirelo("no-expand-external", "-d", "out", "doc.sgm", stdin=reading, timeout=TIMEOUT)
    finally:
        os.close(reading)
        os.close(writing)
    assert output_of(result).endswith("<DOC>&s;</DOC>\n")


@pytest.mark.parametrize("link, target, messages", [
    # A link on the way stands for a folder, which cannot be made where it leads.
    ("l", "d", ['W: cannot create directory "out/l"', 'W: cannot open output file "out/l/x.xml"']),
    # The file's own name is the link; its folder is there.
    ("l/x.xml", "../d/x.xml", ['W: cannot open output file "out/l/x.xml"']),
])
def test_a_link_into_a_folder_that_a_later_output_makes(link, target, messages):
    write({"doc.sgm": document("&a;", '<!ENTITY a SYSTEM "l/x.sgm"><!ENTITY b SYSTEM "d/y.sgm">'),
           "l/x.sgm": "one&b;", "d/y.sgm": "two"})
    os.makedirs("out/l", exist_ok=True)
    if link == "l":
        os.rmdir("out/l")
    os.symlink(target, f"out/{link}")
    result = mirelo("no-expand-external", "-d", "out", "doc.sgm", timeout=TIMEOUT)
    assert result.returncode == 1
    assert [line.partition(":")[2] for line in result.stderr.splitlines()] == messages


def test_a_catalog_that_a_subdocument_left_as_a_reference_reads_names_no_output():
    # Examining the subdocument reads the catalog beside it, which names sub/x.xml, the output of entity x.
    write({"doc.sgm": document("&s;&x;", '<!ENTITY s SYSTEM "sub/s.sgm" SUBDOC><!ENTITY x SYSTEM "sub/x.sgm">'),
           "sub/s.sgm": document("hi"), "sub/catalog": 'DELEGATE "-//Q" "x.xml"',
           "sub/x.xml": 'PUBLIC "-//Q//TEXT x//EN" "y"', "sub/x.sgm": "text"})
    result = mirelo("no-expand-external", "doc.sgm", timeout=TIMEOUT)
    assert result.returncode == 1
    assert 'W: cannot open output file "./sub/x.xml"' in result.stderr
    assert read("sub/x.xml") == 'PUBLIC "-//Q//TEXT x//EN" "y"'
