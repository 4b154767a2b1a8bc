"""The converter should add little to the parser that it is built on."""

import tempfile
from pathlib import Path

from bench.measure import BUILD, Comparison, best_of, command_time, peak_memory

SECTION = """\
<sect1 id="s{0}"><title>Section {0}</title>
<para>The <emphasis role="bold">quick</emphasis> brown fox &amp; the lazy dog met at
<ulink url="page-{0}.html">the river</ulink>, where 3 &lt; 4 and nothing else was certain.
<itemizedlist><listitem><para>One thing to remember<listitem><para>And another</itemizedlist>
</sect1>
"""


SECTIONS = 31_000
ENTITIES = 200


def article(body, declarations=""):
    return (
        f'<!DOCTYPE article PUBLIC "-//OASIS//DTD DocBook V4.5//EN" [{declarations}]>\n'
        f"<article><title>Benchmark</title>\n{body}</article>\n"
    )


def comparisons():
    sections = [SECTION.format(number) for number in range(SECTIONS)]
    with tempfile.TemporaryDirectory() as scratch:
        document = Path(scratch) / "article.sgml"
        document.write_text(article("".join(sections)))
        ours, baseline = [BUILD / "bin" / "mirelo", document], [BUILD / "bench" / "parse-only", document]
        times = best_of(9, lambda: command_time(*ours), lambda: command_time(*baseline))
        memory = peak_memory(*ours), peak_memory(*baseline)

        # The same text in external entities, which the converter then writes to files of their own.
        share = SECTIONS // ENTITIES
        for number in range(ENTITIES):
            (Path(scratch) / f"ch{number}.sgml").write_text("".join(sections[number * share:(number + 1) * share]))
        declarations = "".join(f'<!ENTITY ch{number} SYSTEM "ch{number}.sgml">' for number in range(ENTITIES))
        document.write_text(article("".join(f"&ch{number};\n" for number in range(ENTITIES)), declarations))
        out = Path(scratch) / "out"
        kept = peak_memory(BUILD / "bin" / "mirelo", "-x", "no-expand-external", "-d", out, document)
        parsed = peak_memory(BUILD / "bench" / "parse-only", document)
    yield Comparison("10 MB of DocBook", times[0], "parsing alone", times[1], limit=1.5)
    yield Comparison("its peak memory", memory[0], "parsing alone", memory[1], limit=1.2, unit="B")
    yield Comparison("in 200 entity files, peak memory", kept, "parsing alone", parsed, limit=1.5, unit="B")
