#!/usr/bin/env bash
# Sheets whose one cell stands after millions of empty cells (make_far_cell.py's last cell of a
# WKS, 8.4 million empty cells before it; a Quattro Pro notebook of 256 x 65,535 cells with one
# cell at the end, read by KS89QPW2): kvxview's user seconds to its picture after Ctrl+End (which
# reads the sheet to its end), pinned to one core, best of three, with the empty stretches going
# to the chunk in runs (ours) and a cell at a time as KVX.INI's CELLRUNS=0 makes the filters give
# them (peer, the cost before runs). Prints "figure<TAB>ours<TAB>peer" lines.
#   tools/bench/farcell_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
here="$(dirname "$0")"
. "$here/best.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sheets" "$work/runs/WINDOWS" "$work/cells/WINDOWS"
python3 "$here/make_far_cell.py" "$work/sheets"
printf '[KVXVIEWER89]\r\nCELLRUNS=0\r\n' > "$work/cells/WINDOWS/KVX.INI"
# The notebook: the beginning record, sheet 0, its extent (column 255, row 65,534), one integer
# cell there, the sheet's end, the records after the sheets and the end of the file.
python3 - "$work/far.qpw" <<'PY'
import struct, sys
def rec(kind, data):
    return struct.pack("<HH", kind, len(data)) + data
with open(sys.argv[1], "wb") as f:
    f.write(rec(0, struct.pack("<H", 0x1002)) + rec(202, b"\0") +
            rec(150, struct.pack("<HHH", 255, 0, 65534)) +
            rec(13, struct.pack("<BBHHh", 255, 0, 65534, 0, 7)) + rec(203, b"") + rec(401, b"") +
            rec(1, b""))
PY
core=$(( $(nproc) - 1 ))
# Best user seconds of three runs with the Windows directory of root.
user_best() {
    local root="$1"
    shift
    best_user "$work" env W16_ROOT="$work/$root" taskset -c "$core" "$kvxview" --size 800x600 \
        --key Ctrl+End --png "$work/out.png" "$@"
}
row() {
    local what="$1"
    shift
    printf 'kvxview %s: user s, runs vs CELLRUNS=0\t%s\t%s\n' "$what" \
        "$(user_best runs "$@")" "$(user_best cells "$@")"
}
row "WKS cell at row 32767 col 255" --type 1402 "$work/sheets/far_last-1402"
row "QPW cell at row 65534 col 255" --type 1420 "$work/far.qpw"
