#!/usr/bin/env bash
# A 20 MB Word 6 document written by the test kit's writer: kvxview's time to the first screen
# beside antiword writing the text of the same file and LibreOffice converting it to PDF, best
# of three each. Prints "figure<TAB>ours<TAB>peer"; a peer that is not installed gives "-".
#   tools/bench/word6_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$here/best.sh"
"$build/tools/bench/word6_gen" "$work/big.doc" 20

view="$(best "$work" env W16_ROOT="$work/root" "$build/bin/kvxview" --size 800x600 --png "$work/out.png" "$work/big.doc")"
peer="-"
if command -v antiword >/dev/null; then peer="$(best "$work" antiword "$work/big.doc")"; fi
printf 'kvxview 20 MB Word 6: seconds to first screen vs antiword\t%s\t%s\n' "$view" "$peer"
peer="-"
if command -v soffice >/dev/null; then
    peer="$(best "$work" soffice --headless "-env:UserInstallation=file://$work/lo" --convert-to pdf --outdir "$work" "$work/big.doc")"
fi
printf 'kvxview 20 MB Word 6: seconds to first screen vs soffice to PDF\t%s\t%s\n' "$view" "$peer"
