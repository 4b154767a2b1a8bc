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


def comparisons():
    sections = "".join(SECTION.format(number) for number in range(31_000))
    with tempfile.TemporaryDirectory() as scratch:
        document = Path(scratch) / "article.sgml"
        document.write_text(
            '<!DOCTYPE article PUBLIC "-//OASIS//DTD DocBook V4.5//EN">\n'
            f"<article><title>Benchmark</title>\n{sections}</article>\n"
        )
        ours, baseline = [BUILD / "bin" / "mirelo", document], [BUILD / "bench" / "parse-only", document]
        times = best_of(9, lambda: command_time(*ours), lambda: command_time(*baseline))
        memory = peak_memory(*ours), peak_memory(*baseline)
    yield Comparison("10 MB of DocBook", times[0], "parsing alone", times[1], limit=1.5)
    yield Comparison("its peak memory", memory[0], "parsing alone", memory[1], limit=1.2, unit="B")
