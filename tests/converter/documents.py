"""Small SGML documents, and the converter and xmllint to run on them."""

import errno
import os
import time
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


def writer_of_pipe(process):
    """The writing end of the fifo p.sgm, once `process` has opened it for reading."""
    deadline = time.monotonic() + 60
    while True:
        try:
            return os.open("p.sgm", os.O_WRONLY | os.O_NONBLOCK)
        except OSError as error:
            assert error.errno == errno.ENXIO and process.poll() is None and time.monotonic() < deadline
            time.sleep(0.01)


def output_of(result):
    assert (result.returncode, result.stderr) == (0, "")
    return result.stdout


def canonical(xml):
    """The content of an XML text as xmllint reads it, with entities expanded. It must have no complaint."""
    Path("result.xml").write_text(xml, errors="surrogateescape")
    return canonical_file("result.xml")


def canonical_file(name):
    return output_of(run(["xmllint", "--nonet", "--noent", "--c14n", name]))


# Each output encoding: the names that -b takes, the name declared, the byte order mark and Python's codec.
_FORMS = [
    (["utf-8", "XML"], "UTF-8", b"", "utf-8"),
    (["UTF-16", "UNICODE"], "UTF-16", b"\xfe\xff", "utf-16-be"),
    (["UCS-2", "ISO-10646-UCS-2"], "ISO-10646-UCS-2", b"", "utf-16-be"),
    (["UCS-4", "ISO-10646-UCS-4"], "ISO-10646-UCS-4", b"", "utf-32-be"),
    (["UTF-32"], "UTF-32BE", b"", "utf-32-be"),
    (["EUC-JP"], "EUC-JP", b"", "euc-jp"),
    (["SJIS", "Shift_JIS"], "Shift_JIS", b"", "shift-jis"),
    (["EUC-KR"], "EUC-KR", b"", "euc-kr"),
    (["EUC-CN", "GB2312"], "GB2312", b"", "gb2312"),
    (["CN-BIG5", "BIG5"], "Big5", b"", "big5"),
    (["KOI8", "KOI8-R"], "KOI8-R", b"", "koi8-r"),
] + [([f"IS8859-{n}", f"iso-8859-{n}"], f"ISO-8859-{n}", b"", f"iso-8859-{n}") for n in range(1, 10)]

# A name that differs from the declared one only in letter case is declared as it is given.
ENCODINGS = [
    (name, name if name.upper() == declared.upper() else declared, mark, codec)
    for names, declared, mark, codec in _FORMS
    for name in names
]

# Characters that some of them lack, or write in more than one way.
WIDE = "é€¥\\~‾ʼΩЖ日本ㄱ"

UTF8_INPUT = {"SP_ENCODING": "utf-8"}


def starts_as_declared(name, declared, mark, codec):
    data = Path(name).read_bytes()
    declaration = f'<?xml version="1.0" encoding="{declared}"?>'
    return data.startswith(mark) and data[len(mark):].decode(codec).startswith(declaration)
