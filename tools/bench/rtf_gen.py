#!/usr/bin/env python3
# Writes an RTF document of about SIZE megabytes for the benchmarks: paragraphs of headings, bold
# and italic runs and tab stops, with a table every 50 paragraphs; with WORD, a last paragraph
# holding that word, which no other paragraph holds.
#   tools/bench/rtf_gen.py SIZE_MB OUT [WORD]
import sys

size_mb, path = int(sys.argv[1]), sys.argv[2]
word = sys.argv[3] if len(sys.argv) > 3 else None
with open(path, "w") as out:
    out.write("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
              "\\f0\\fs22 ")
    size, i, limit = 0, 0, size_mb * 1024 * 1024
    while size < limit:
        p = ("\\pard\\sb120{\\f1\\fs28\\b Section %d}\\par\\pard\\tx1440\\tqr\\tx6000 Item %d\\tab "
             "{\\b bold} and {\\i italic} words of an ordinary paragraph that wraps\\tab %d\\par "
             % (i, i, i))
        if i % 50 == 0:
            p += ("\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a %d\\cell b\\cell c\\cell"
                  "\\row\\pard " % i)
        out.write(p)
        size += len(p)
        i += 1
    if word:
        out.write("\\pard The last page holds the %s.\\par " % word)
    out.write("}")
