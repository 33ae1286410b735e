#!/usr/bin/env bash
# The first screen of a 5 MB RTF document: kvxview's time from start to the saved picture, beside
# LibreOffice converting the same file to PDF and unrtf writing its text, best of three each.
# Prints "figure<TAB>ours<TAB>peer" lines; a peer that is not installed gives "-".
#   tools/bench/rtf_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Paragraphs of headings, bold and italic runs and tab stops, with a table now and then.
python3 - "$work/big.rtf" <<'PY'
import sys
out = ["{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\\f0\\fs22 "]
size, i = 0, 0
while size < 5 * 1024 * 1024:
    p = ("\\pard\\sb120{\\f1\\fs28\\b Section %d}\\par\\pard\\tx1440\\tqr\\tx6000 Item %d\\tab "
         "{\\b bold} and {\\i italic} words of an ordinary paragraph that wraps\\tab %d\\par " % (i, i, i))
    if i % 50 == 0:
        p += ("\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a %d\\cell b\\cell c\\cell\\row"
              "\\pard " % i)
    out.append(p)
    size += len(p)
    i += 1
out.append("}")
open(sys.argv[1], "w").write("".join(out))
PY

. "$(dirname "$0")/best.sh"

ours="$(best "$work" env W16_ROOT="$work/root" "$kvxview" --size 800x600 --png "$work/out.png" "$work/big.rtf")"
office="-"
if command -v soffice >/dev/null; then
    office="$(best "$work" soffice --headless -env:UserInstallation=file://"$work/lo" --convert-to pdf \
        --outdir "$work/pdf" "$work/big.rtf")"
fi
unrtf_t="-"
if command -v unrtf >/dev/null; then unrtf_t="$(best "$work" unrtf --text "$work/big.rtf")"; fi
printf 'kvxview 5 MB RTF: seconds to first screen vs soffice to PDF\t%s\t%s\n' "$ours" "$office"
printf 'kvxview 5 MB RTF: seconds to first screen vs unrtf --text\t%s\t%s\n' "$ours" "$unrtf_t"
