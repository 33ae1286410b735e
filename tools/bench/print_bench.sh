#!/usr/bin/env bash
# Printing a generated 500-page RTF document to PDF: kvxview --print on the page printer beside
# LibreOffice converting the same file to PDF, best of three each, with both page counts.
# Prints "figure<TAB>ours<TAB>peer" lines; a peer that is not installed gives "-".
#   tools/bench/print_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# 500 pages of paragraphs with bold and italic runs, each page ended by a page break.
python3 - "$work/pages.rtf" <<'PY'
import sys
out = ["{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 "]
for page in range(500):
    for i in range(6):
        out.append("\\pard Page %d, paragraph %d: {\\b bold} and {\\i italic} words of an "
                   "ordinary paragraph.\\par " % (page + 1, i + 1))
    if page < 499:
        out.append("\\page ")
out.append("}")
open(sys.argv[1], "w").write("".join(out))
PY

best() {
    local b=""
    for _ in 1 2 3; do
        /usr/bin/time -f '%e' -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t
        t="$(tail -n 1 "$work/time")"
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b="$t"; fi
    done
    echo "$b"
}
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

ours="$(best env W16_ROOT="$work/root" "$kvxview" --print "$work/ours.pdf" "$work/pages.rtf")"
office="-"
office_pages="-"
if command -v soffice >/dev/null; then
    office="$(best soffice --headless -env:UserInstallation=file://"$work/lo" --convert-to pdf \
        --outdir "$work/pdf" "$work/pages.rtf")"
    office_pages="$(pages "$work/pdf/pages.pdf")"
fi
printf 'kvxview --print 500-page RTF: seconds vs soffice\t%s\t%s\n' "$ours" "$office"
printf 'kvxview --print 500-page RTF: pages vs soffice\t%s\t%s\n' "$(pages "$work/ours.pdf")" \
    "$office_pages"
