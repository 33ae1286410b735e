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

tools/bench/rtf_gen.py 5 "$work/big.rtf"

# Best wall time (seconds) of three runs of a command.
best() {
    local b=""
    for _ in 1 2 3; do
        /usr/bin/time -f '%e' -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t
        t="$(cat "$work/time" | tail -n 1)"
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b="$t"; fi
    done
    echo "$b"
}

ours="$(best env W16_ROOT="$work/root" "$kvxview" --size 800x600 --png "$work/out.png" "$work/big.rtf")"
office="-"
if command -v soffice >/dev/null; then
    office="$(best soffice --headless -env:UserInstallation=file://"$work/lo" --convert-to pdf \
        --outdir "$work/pdf" "$work/big.rtf")"
fi
unrtf_t="-"
if command -v unrtf >/dev/null; then unrtf_t="$(best unrtf --text "$work/big.rtf")"; fi
printf 'kvxview 5 MB RTF: seconds to first screen vs soffice to PDF\t%s\t%s\n' "$ours" "$office"
printf 'kvxview 5 MB RTF: seconds to first screen vs unrtf --text\t%s\t%s\n' "$ours" "$unrtf_t"
