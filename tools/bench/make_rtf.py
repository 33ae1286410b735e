#!/usr/bin/env python3
# Writes the benchmarks' RTF document of at least SIZE bytes to PATH: headings, bold and italic
# runs and tab stops, with a three-cell table every 50 paragraphs; the same bytes at every run.
# With WORD, a last paragraph holds that word, which no other paragraph holds.
#   tools/bench/make_rtf.py SIZE PATH [WORD]
import sys

size_wanted, path = int(sys.argv[1]), sys.argv[2]
word = sys.argv[3] if len(sys.argv) > 3 else None
# Written as it is made, so that a file of a gigabyte needs no gigabyte of memory.
with open(path, "w") as f:
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\\f0\\fs22 ")
    size, i, batch = 0, 0, []
    while size < size_wanted:
        p = ("\\pard\\sb120{\\f1\\fs28\\b Section %d}\\par\\pard\\tx1440\\tqr\\tx6000 Item %d\\tab "
             "{\\b bold} and {\\i italic} words of an ordinary paragraph that wraps\\tab %d\\par " % (i, i, i))
        if i % 50 == 0:
            p += ("\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a %d\\cell b\\cell c\\cell\\row"
                  "\\pard " % i)
        batch.append(p)
        size += len(p)
        i += 1
        if len(batch) >= 10000:
            f.write("".join(batch))
            batch = []
    f.write("".join(batch))
    if word:
        f.write("\\pard The last page holds the %s.\\par " % word)
    f.write("}")
