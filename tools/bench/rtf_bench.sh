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

"$(dirname "$0")/make_rtf.py" $((5 * 1024 * 1024)) "$work/big.rtf"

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
