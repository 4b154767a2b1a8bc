"""The XML that the converter writes to standard output."""

import os
import subprocess
from pathlib import Path

import pytest

from tests.converter.documents import (
    ELEMENTS, ENCODINGS, UTF8_INPUT, WIDE, XML_DECLARATION, canonical, canonical_file, convert, document, mirelo,
    output_of, starts_as_declared, write,
)
from tests.harness import ROOT, run_program

ENTITIES = """
<!ENTITY text "a <em>b</em>">
<!ENTITY sd SDATA '[<">]'>
<!ENTITY cd CDATA "<&">
<!ENTITY close PI "a b?>c">
<!ENTITY part SYSTEM "part.sgm">
<!ENTITY #DEFAULT SYSTEM "part.sgm">
"""
MIXED_CASE = "<eM iD=aB kind=lOUD note=Xy>z</em>"
OPENED = ("""<?inputOpened effectiveSystemID="<OSFILE SOIBASE='doc.sgm'>part.sgm" """
          'systemID="part.sgm" publicID="NULL" ?>')


@pytest.mark.parametrize("words, content, expected", [
    ("", "a < b & c>d\n\"e' &#233;", "<DOC>a &lt; b &amp; c&gt;d\n\"e' é</DOC>"),
    ("", "<em note='<&#38;>\"&#39;&#9;&cd;&sd;'></em>",
     "<DOC><EM NOTE=\"&lt;&amp;&gt;&quot;'&#9;&lt;&amp;[&lt;&quot;&gt;]\"></EM></DOC>"),
    ("", "&text;&sd;&cd;&part;", '<DOC>a <EM>b</EM>[&lt;"&gt;]&lt;&amp;part</DOC>'),
    ("", "<br><raw><a></raw><![CDATA[<b>]]><!--c-->", "<DOC><BR></BR><RAW>&lt;a&gt;</RAW>&lt;b&gt;</DOC>"),
    ("", "<?xml-stylesheet href><?xml version><?XML><?a1 <&>", "<DOC><?xml-stylesheet href?><?a1 <&?></DOC>"),
    ("", MIXED_CASE, '<DOC><EM ID="AB" KIND="LOUD" NOTE="Xy">z</EM></DOC>'),
    ("lower", MIXED_CASE, '<doc><em id="ab" kind="loud" note="Xy">z</em></doc>'),
    ("lower preserve-case", MIXED_CASE, '<Doc><Em Id="AB" Kind="Loud" Note="Xy">z</Em></Doc>'),
    ("nl-in-tag empty", "<em soft note=x></em><br>", '<DOC\n><EM\nKIND="SOFT"\nNOTE="x"\n></EM><BR\n/></DOC>'),
    ("comment", "<!--a-- --b--><!>", "<DOC><!--ab--></DOC>"),
    ("comment", "<!--a-- ---b- -- ---c--><!---x-->", "<DOC><!--a-b- -c--><!---x--></DOC>"),
    ("cdata", "<raw>x]]]>y</raw><![CDATA[<&]]><![CDATA[]]>&#60;",
     "<DOC><RAW><![CDATA[x]]]]]><![CDATA[>y]]></RAW><![CDATA[<&]]>&lt;</DOC>"),
    ("pi-escape", "&close;", "<DOC><?a b?&gt;c?></DOC>"),
    ("sdata-as-pis", "<em note='&sd;'>&sd;</em>",
     '<DOC><EM NOTE="&lt;?sdataEntity sd &quot;[&lt;&quot;&gt;]&quot; ?&gt;">'
     '<?sdataEntity sd [&lt;"&gt;] ?></EM></DOC>'),
    ("report-entities", "&other;", "<DOC><?entityResolved part.sgm ?>part</DOC>"),
    ("report-input-sources", "&part;&text;", f"<DOC>{OPENED}part<?inputClosed ?>a <EM>b</EM></DOC>"),
    ("internal-decl external-decl", "", "<DOC></DOC>"),
])
def test_content(words, content, expected):
    write({"part.sgm": "part"})
    xml = output_of(convert(content, ENTITIES, words, "-l", "unused.dtd"))
    assert xml == f"{XML_DECLARATION}{expected}\n"
    assert sorted(os.listdir()) == ["doc.sgm", "part.sgm"]
    canonical(xml)


def test_hyphens_in_comments_are_kept_apart():
    # Only another comment delimiter lets such texts through the parser.
    write({"doc.sgm": '''<!SGML "ISO 8879:1986" CHARSET BASESET "ISO 646-1983//CHARSET International Reference
        Version (IRV)//ESC 2/5 4/0" DESCSET 0 9 UNUSED 9 2 9 11 2 UNUSED 13 1 13 14 18 UNUSED 32 95 32
        CAPACITY SGMLREF TOTALCAP 99999 SCOPE DOCUMENT SYNTAX SHUNCHAR NONE BASESET "ISO 646-1983//CHARSET
        International Reference Version (IRV)//ESC 2/5 4/0" DESCSET 0 128 0 FUNCTION RE 13 RS 10 SPACE 32
        NAMING LCNMSTRT "" UCNMSTRT "" LCNMCHAR "" UCNMCHAR "" NAMECASE GENERAL NO ENTITY NO
        DELIM GENERAL SGMLREF COM "~" SHORTREF NONE NAMES SGMLREF QUANTITY SGMLREF
        FEATURES MINIMIZE DATATAG NO OMITTAG NO RANK NO SHORTTAG NO LINK SIMPLE NO IMPLICIT NO EXPLICIT NO
        OTHER CONCUR NO SUBDOC NO FORMAL NO APPINFO NONE>
        <!DOCTYPE P [<!ELEMENT P - - ANY>]><P><!~a--b-~ ~-c-~></P>'''})
    # This declaration does not fold names either, so `lower` has nothing to undo.
    assert output_of(mirelo("comment lower", "doc.sgm")) == f"{XML_DECLARATION}<P><!--a- -b- -c- --></P>\n"


def test_instructions_without_an_xml_form_are_dropped():
    result = convert("\n<?>\n<?9abc>\n<?a?b>\n<?-a>\n&close;", ENTITIES)
    assert (result.returncode, result.stdout) == (0, f"{XML_DECLARATION}<DOC></DOC>\n")
    assert result.stderr.count("mirelo:doc.sgm:") == 5
    assert result.stderr.count("W: XML requires processing instructions to start with a name") == 4
    assert 'W: processing instruction containing "?>" not allowed in XML' in result.stderr


@pytest.mark.parametrize("name, declared, mark, codec", ENCODINGS)
def test_each_encoding_reads_back_as_it_declares(name, declared, mark, codec):
    content = f"<em note='{WIDE}'>{WIDE}</em><raw>{WIDE}</raw><![CDATA[{WIDE}]]>"
    with open("doc.xml", "w") as output:
        result = convert(content, "", "cdata", "-b", name, env=UTF8_INPUT, stdout=output)
    assert (result.returncode, result.stderr) == (0, "")
    assert starts_as_declared("doc.xml", declared, mark, codec)
    assert canonical_file("doc.xml") == f'<DOC><EM NOTE="{WIDE}">{WIDE}</EM><RAW>{WIDE}</RAW>{WIDE}</DOC>'


def test_encoding_that_cannot_be_declared_is_refused():
    result = convert("x", "", "", "-b", "EBCDIC")
    assert (result.returncode, result.stdout) == (1, "")
    assert 'E: unknown encoding "EBCDIC"' in result.stderr


FORBIDDEN = "a&#1;b&#12;c&#55296;d&#65535;e"


@pytest.mark.parametrize("words", [
    "", "cdata", "sdata-as-pis", "no-expand-internal", "no-expand-internal sdata-as-pis", "no-expand-external",
    "no-expand-external no-expand-internal",
])
def test_characters_that_xml_cannot_carry_are_left_out(words):
    declarations = (f'<!ENTITY i "<em>{FORBIDDEN}</em>"><!ENTITY c CDATA "{FORBIDDEN}">'
                    f'<!ENTITY s SDATA "{FORBIDDEN}"><!ENTITY x SYSTEM "x.sgm">')
    content = f"{FORBIDDEN}<em note='{FORBIDDEN}&s;'>&c;&s;</em>&i;&x;<![CDATA[&#1;]]>"
    write({"x.sgm": f"<em>{FORBIDDEN}</em>"})
    result = convert(content, declarations, words)
    assert result.returncode == 1
    for number in [1, 12, 55296, 65535]:
        assert f"E: character number {number} not allowed in XML; left out" in result.stderr
    assert result.stderr.startswith(f"mirelo:doc.sgm:{ELEMENTS.count(chr(10)) + 2}:6:E: character number 1 ")

    write({"x.sgm": "<em>abcde</em>"})
    clean = convert(content.replace(FORBIDDEN, "abcde"), declarations.replace(FORBIDDEN, "abcde"), words)
    assert canonical(result.stdout) == canonical(output_of(clean))


# Names as XML has them, "é" among them.
XML_NAMING = Path("/usr/share/sgml/declaration/xml.dcl")
NOT_IN_ENCODING = "E: character number {} cannot be written here in the output encoding; left out"


@pytest.mark.parametrize("encoding, content, arguments, expected, message", [
    ("KOI8-R", "<wé>x</wé>", [], "<w_>x</w_>",
     'E: name "wé" cannot be written in the output encoding; written as "w_"'),
    ("KOI8-R", "<!-- aé€b -->", ["-xcomment"], "<!-- ab -->", NOT_IN_ENCODING.format(8364)),
    ("KOI8-R", "<?pi aéb?>", [], "<?pi ab?>", NOT_IN_ENCODING.format(233)),
    ("SJIS", "<?pi a\\b?>", [], "<?pi ab?>", NOT_IN_ENCODING.format(92)),
    ("KOI8-R", "x", ["-xid", "-l", "é.dtd"], '<!DOCTYPE doc SYSTEM "%C3%A9.dtd" [', ""),
])
def test_where_no_reference_can_stand_the_encoding_is_kept(encoding, content, arguments, expected, message):
    declarations = "<!ELEMENT doc - - ANY><!ELEMENT wé - - ANY><!ATTLIST doc i ID #IMPLIED>"
    write({"doc.sgm": f"{XML_NAMING.read_text()}<!DOCTYPE doc [{declarations}]><doc>{content}</doc>", "é.dtd": ""})
    with open("doc.xml", "w") as output:
        result = mirelo("", "-b", encoding, *arguments, "doc.sgm", env=UTF8_INPUT, stdout=output)
    assert (result.returncode, message in result.stderr) == (1 if message else 0, True)
    assert expected in Path("doc.xml").read_bytes().decode("ascii", "replace")
    canonical_file("doc.xml")


# Plus signs may stand in names.
PLUS_NAMES = """<!SGML "ISO 8879:1986" CHARSET BASESET "ISO 646-1983//CHARSET International Reference Version
    (IRV)//ESC 2/5 4/0" DESCSET 0 9 UNUSED 9 2 9 11 2 UNUSED 13 1 13 14 18 UNUSED 32 95 32 CAPACITY SGMLREF
    TOTALCAP 99999 SCOPE DOCUMENT SYNTAX SHUNCHAR NONE BASESET "ISO 646-1983//CHARSET International Reference
    Version (IRV)//ESC 2/5 4/0" DESCSET 0 128 0 FUNCTION RE 13 RS 10 SPACE 32 NAMING LCNMSTRT "" UCNMSTRT ""
    LCNMCHAR "+" UCNMCHAR "+" NAMECASE GENERAL NO ENTITY NO DELIM GENERAL SGMLREF SHORTREF NONE NAMES SGMLREF
    QUANTITY SGMLREF FEATURES MINIMIZE DATATAG NO OMITTAG NO RANK NO SHORTTAG NO LINK SIMPLE NO IMPLICIT NO
    EXPLICIT NO OTHER CONCUR NO SUBDOC NO FORMAL NO APPINFO NONE>
<!DOCTYPE a+b [<!ELEMENT a+b - - (#PCDATA)><!ATTLIST a+b c+ (x+|y) #IMPLIED><!ENTITY e+ "e">]>
"""


@pytest.mark.parametrize("words, expected", [
    ("", "<a_b c_=\"x+\">e</a_b>"),
    ("attlist no-expand-internal", "<!ATTLIST a_b\nc_ (x_|y) #IMPLIED>\n]>\n<a_b c_=\"x+\">&e_;</a_b>"),
])
def test_names_that_xml_cannot_spell(words, expected):
    write({"doc.sgm": PLUS_NAMES + "<a+b c+=x+>&e+;</a+b>"})
    result = mirelo(words, "doc.sgm")
    assert result.returncode == 1
    assert expected in result.stdout
    assert result.stderr.count('E: name "a+b" not allowed in XML; written as "a_b"') == 1
    canonical(result.stdout)


GIF = '<!NOTATION gif PUBLIC "-//A//NOTATION gif//EN">'


@pytest.mark.parametrize("words, declarations, expected, warning", [
    ("id", "", "<!ATTLIST EM ID ID #IMPLIED>", ""),
    ("id attlist preserve-case", "",
     "<!ATTLIST Em\nId ID #IMPLIED\nKind (Soft|Loud) #IMPLIED\nNote CDATA #IMPLIED>", ""),
    ("notation", GIF, '<!NOTATION GIF PUBLIC "-//A//NOTATION gif//EN">', ""),
    ("notation", '<!NOTATION n SYSTEM "a b#.gif"><!ATTLIST #NOTATION n w CDATA #IMPLIED>',
     '<!NOTATION N SYSTEM "a%20b%23.gif">', 'W: attributes were defined for notation "N"'),
    ("ndata", GIF + '<!ENTITY f SYSTEM "found.gif" NDATA gif>',
     '<!ENTITY f SYSTEM "searched/found.gif" NDATA GIF>', ""),
    ("ndata", GIF + '<!ENTITY f SYSTEM "http://localhost/~a" CDATA gif>',
     '<!ENTITY f SYSTEM "http://localhost/~a" NDATA GIF>', 'W: external data entity "f" is CDATA or SDATA'),
    ("ndata", GIF + '<!ENTITY f SYSTEM "<literal>x" NDATA gif>',
     '<!ENTITY f SYSTEM "" NDATA GIF>', "W: cannot convert formal system identifier"),
    ("ndata", GIF + '<!ENTITY f PUBLIC "-//A//NONSGML f//EN" NDATA gif>',
     '<!ENTITY f PUBLIC "-//A//NONSGML f//EN" "" NDATA GIF>', "W: cannot generate system identifier"),
    ("ndata", GIF + '<!ENTITY f SYSTEM "gone.gif" NDATA gif>', '<!ENTITY f SYSTEM "" NDATA GIF>', "cannot find"),
    ("ndata", GIF + '<!ENTITY f SYSTEM "/gone.gif" NDATA gif>',
     '<!ENTITY f SYSTEM "/gone.gif" NDATA GIF>', "cannot open"),
])
def test_declarations(words, declarations, expected, warning):
    write({"a b#.gif": "", "searched/found.gif": "x"})
    result = convert("", declarations, words, "-D", "searched")
    assert result.stdout.startswith(f"{XML_DECLARATION}<!DOCTYPE DOC [\n{expected}\n]>\n<D")
    assert result.returncode == 0
    assert warning in result.stderr if warning else result.stderr == ""


def test_a_declared_file_is_named_where_a_reader_finds_it():
    write({"far/deeper/file": "", "far/f.gif": ""})
    os.symlink("far/deeper", "link")
    result = convert("", GIF + '<!ENTITY f SYSTEM "link/../f.gif" NDATA gif>', "ndata")
    assert f'<!ENTITY f SYSTEM "{os.path.realpath("far/f.gif")}" NDATA GIF>' in output_of(result)


def test_declared_values():
    types = {name: name for name in "CDATA ENTITY ENTITIES ID IDREF IDREFS".split() + ["NOTATION (GIF)"]}
    for name in "NAME NUMBER NMTOKEN NUTOKEN".split():
        types |= {name: "NMTOKEN", name + "S": "NMTOKENS"}
    declared = "".join(f" a{i} {name} #IMPLIED" for i, name in enumerate(types))
    expected = "".join(f"\na{i} {name} #IMPLIED" for i, name in enumerate(types.values()))
    xml = output_of(convert("", f"{GIF}<!ATTLIST p {declared}>", "attlist lower", "-l", "doc.dtd"))
    assert '<!DOCTYPE doc SYSTEM "doc.dtd" [\n' in xml
    assert f"<!ATTLIST p{expected}>\n" in xml


def test_entity_names_in_attributes_keep_their_case():
    declarations = GIF + '<!ENTITY Fig SYSTEM "f" NDATA gif><!ATTLIST br src ENTITY #IMPLIED>'
    assert '<br src="Fig">' in output_of(convert("<br src=Fig>", declarations, "lower"))


def test_subdocument_is_converted_without_its_prolog():
    declarations = '<!ENTITY e "outer"><!ENTITY sub SYSTEM "sub.sgm" SUBDOC>'
    write({"sub.sgm": document("&e;", '<!ENTITY e "inner">')})
    xml = output_of(convert("&e;&sub;", declarations, "id no-expand-internal"))
    assert canonical(xml) == "<DOC>outer<DOC>inner</DOC></DOC>"
    assert output_of(convert("&sub;", declarations, "no-expand-external")).endswith("<DOC>&sub;</DOC>\n")


@pytest.mark.parametrize("declaration, message", [
    (GIF + '<!ENTITY e SYSTEM "f" NDATA gif>', 'E: reference to external data entity "e" not allowed in XML'),
    ('<!ENTITY e SYSTEM "doc.sgm" SUBDOC>', 'E: subdocuments nested too deeply at entity "e"'),
])
def test_fatal_problem_keeps_the_output_so_far(declaration, message):
    result = convert("&sd;before&e;after", ENTITIES + declaration)
    assert (result.returncode, result.stdout[-6:]) == (1, "before")
    assert message in result.stderr


@pytest.mark.parametrize("text", [
    document("<odd a=b kind='<'>&none;<em kind='\"<'>x", "<!ENTITY f SYSTEM NDATA none><!ATTLIST gone a ID #IMPLIED>"),
    "<!DOCTYPE Doc [<!ELEMENT",
    "<p>no prolog",
    "\0\1\2",
])
def test_bad_input_is_reported_with_its_location(text):
    write({"doc.sgm": text})
    result = mirelo("attlist ndata notation empty cdata preserve-case no-expand-internal", "doc.sgm")
    assert result.returncode == 1
    assert result.stderr.startswith("mirelo:doc.sgm:")


def test_failed_write_is_a_failure():
    reader, writer = os.pipe()
    os.close(reader)
    with open("/dev/full", "w") as full, open(writer, "w") as broken:
        for content, reason, options in [
            ("x", "No space left on device", dict(stdout=full)),
            ("<em>x</em>" * 20_000, "Broken pipe", dict(stdout=broken)),
            ("x", "Bad file descriptor", dict(stdout=subprocess.DEVNULL, preexec_fn=lambda: os.close(1))),
        ]:
            result = convert(content, "", "no-expand-internal", **options)
            assert result.returncode == 1
            assert result.stderr == f'mirelo:E: cannot write to "standard output" ({reason})\n'


def test_command_line():
    result = convert("", "", "LOWER no-foo no-")
    assert (result.returncode, result.stdout) == (0, f"{XML_DECLARATION}<DOC></DOC>\n")
    assert result.stderr == "".join(f'mirelo:E: unknown output option "{name}"\n' for name in ["LOWER", "foo", ""])
    assert "relevant clauses" in convert("&none;", "", "", "--references").stderr
    assert output_of(run_program("mirelo", "--help")).count("Modify the XML output according to OPTION.") == 3
    assert output_of(run_program("mirelo", input=document(""))) == f"{XML_DECLARATION}<DOC\n></DOC>\n"


@pytest.mark.parametrize("arguments, expected, message", [
    (["-D", "dir", "dir/doc.sgm"], "<DOC>near</DOC>", 'E: cannot find "../far.sgm"; tried \n'),
    (["-D", ".", "dir/doc.sgm"], "<DOC>near</DOC>", 'E: cannot find "../far.sgm"; tried \n'),
    (["-D", "dir", "top.sgm"], "", 'E: cannot find "top.sgm"; tried "dir/top.sgm", '),
    (["-D", "dir", "-D", ".", "top.sgm"], "<DOC></DOC>", ""),
])
def test_restricted_reading_stays_below_the_search_path(arguments, expected, message):
    files = document("&near;&far;", '<!ENTITY near SYSTEM "near.sgm"><!ENTITY far SYSTEM "../far.sgm">')
    write({"dir/doc.sgm": files, "top.sgm": document(""), "dir/near.sgm": "near", "far.sgm": "far"})
    result = mirelo("", "-R", *arguments)
    assert result.stdout == XML_DECLARATION + (f"{expected}\n" if expected else "\n")
    assert (message in result.stderr if message else result.stderr == "") and (result.returncode == 0) == (not message)


def test_example():
    assert output_of(mirelo("lower", ROOT / "examples" / "memo.sgml")) == XML_DECLARATION + (
        '<memo status="final"><to>All at Brine &amp; Sons</to><p>The lift is <em>not</em> in service.</p></memo>\n'
    )


@pytest.mark.parametrize("text, expected", [
    ("""<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">
<title>Caf&eacute;</title><script type="text/javascript">a<b && c</script>
<ul><li>one<li>two<br></ul><table><tr><td>cell</table>""",
     ["<head><title>Café</title>", "a&lt;b &amp;&amp; c", "<li>one</li><li>two<br></br></li>", "<tbody><tr><td"]),
    ("""<!DOCTYPE article PUBLIC "-//OASIS//DTD DocBook V4.5//EN" [
<!ENTITY open STARTTAG "quote"><!ENTITY close ENDTAG "quote">
<!SHORTREF inPara '"' open><!SHORTREF inQuote '"' close>
<!USEMAP inPara para><!USEMAP inQuote quote>]>
<article><title/Notes/<sect1 id=one><title>First</><para>Say "yes" &mdash; <emphasis/now/<para>Done</article>""",
     ["<title>Notes</title>", "Say <quote>yes</quote> ", "</para><para>Done</para></sect1></article>"]),
], ids=["html", "docbook"])
@pytest.mark.parametrize("words", ["", "empty cdata attlist notation ndata no-expand-internal"])
def test_real_document_types(text, expected, words):
    write({"doc.sgm": text})
    content = canonical(output_of(mirelo(f"nl-in-tag lower {words}", "doc.sgm")))
    assert [part for part in expected if part not in content] == []
