"""Small SGML documents, and the converter and xmllint to run on them."""

from pathlib import Path

from tests.harness import run, run_program

XML_DECLARATION = '<?xml version="1.0"?>\n'

ELEMENTS = """
<!ELEMENT Doc O O (#PCDATA|Sec|Em|Br|Raw)*>
<!ELEMENT Sec - O (P+)>
<!ELEMENT P O O (#PCDATA|Em)*>
<!ELEMENT Em - - (#PCDATA)>
<!ELEMENT Br - O EMPTY>
<!ELEMENT Raw - - CDATA>
<!ATTLIST Em Id ID #IMPLIED Kind (Soft|Loud) #IMPLIED Note CDATA #IMPLIED>
"""


def write(files):
    for name, text in files.items():
        Path(name).parent.mkdir(parents=True, exist_ok=True)
        Path(name).write_text(text)


def read(name):
    """A file's text with its line ends as they are."""
    return Path(name).read_bytes().decode()


def document(content, declarations=""):
    return f"<!DOCTYPE Doc [{ELEMENTS}{declarations}]>\n<doc>{content}</doc>\n"


def mirelo(words, *arguments, **options):
    """Runs the converter with the output options in `words`, on top of no-nl-in-tag."""
    switches = [f"-x{word}" for word in f"no-nl-in-tag {words}".split()]
    return run_program("mirelo", *switches, *arguments, **options)


def convert(content, declarations="", words="", *arguments, **options):
    write({"doc.sgm": document(content, declarations)})
    return mirelo(words, *arguments, "doc.sgm", **options)


def output_of(result):
    assert (result.returncode, result.stderr) == (0, "")
    return result.stdout


def canonical(xml):
    """The content of an XML text as xmllint reads it, with entities expanded. It must have no complaint."""
    Path("result.xml").write_text(xml, errors="surrogateescape")
    return output_of(run(["xmllint", "--nonet", "--noent", "--c14n", "result.xml"]))
