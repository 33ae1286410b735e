#!/usr/bin/env python3
# Writes the benchmarks' RTF document of at least SIZE bytes to PATH: headings, bold and italic
# runs and tab stops, with a three-cell table every 50 paragraphs; the same bytes at every run.
# With WORD, a last paragraph holds that word, which no other paragraph holds.
#   tools/bench/make_rtf.py SIZE PATH [WORD]
import sys

size_wanted, path = int(sys.argv[1]), sys.argv[2]
word = sys.argv[3] if len(sys.argv) > 3 else None
out = ["{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\\f0\\fs22 "]
size, i = 0, 0
while size < size_wanted:
    p = ("\\pard\\sb120{\\f1\\fs28\\b Section %d}\\par\\pard\\tx1440\\tqr\\tx6000 Item %d\\tab "
         "{\\b bold} and {\\i italic} words of an ordinary paragraph that wraps\\tab %d\\par " % (i, i, i))
    if i % 50 == 0:
        p += ("\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a %d\\cell b\\cell c\\cell\\row"
              "\\pard " % i)
    out.append(p)
    size += len(p)
    i += 1
if word:
    out.append("\\pard The last page holds the %s.\\par " % word)
out.append("}")
with open(path, "w") as f:
    f.write("".join(out))
