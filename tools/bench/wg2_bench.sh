#!/usr/bin/env bash
# A 1-2-3 for OS/2 worksheet of four sheets x 100 columns x 2,500 rows (1,000,000 number cells,
# every other column one run of packed reals, the others one record a cell, written from the
# record layout): kvxview's time from start to the picture of the last sheet's last row (Ctrl+End
# on --section 3 reads it to its end; best of three) and its peak memory. Nothing else reads the
# format, so the peer is ssconvert writing the same cells, as one WK1 sheet of 10,000 rows, to
# CSV (one run). Prints "figure<TAB>ours<TAB>peer" lines; a peer that is not installed gives "-".
#   tools/bench/wg2_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/best.sh"

python3 - "$work/cells.wg2" "$work/cells.wk1" <<'PY'
import struct, sys
def rec(t, d):
    return struct.pack("<HH", t, len(d)) + d
def ext(v):
    # A double as an x87 extended real (normal values only).
    b = struct.unpack("<Q", struct.pack("<d", v))[0]
    if v == 0:
        return bytes(10)
    e = (b >> 52) & 0x7FF
    mant = (1 << 63) | ((b & ((1 << 52) - 1)) << 11)
    se = (e - 1023 + 16383) | ((b >> 63) << 15)
    return struct.pack("<QH", mant, se)
sheets, cols, rows = 4, 100, 2500
with open(sys.argv[1], "wb") as out:
    head = b"DEBR" + bytes(2) + bytes([4, 0, 1, 0]) + bytes(12) + b"123G" + bytes(30)
    out.write(rec(256, head) + rec(779, bytes(29) + struct.pack("<HHH", sheets, 256, 8192)))
    out.write(rec(795, bytes(4)) + rec(806, bytes(2)) + rec(801, bytes(2)) + rec(802, b""))
    for s in range(sheets):
        for c in range(cols):
            vals = [s * 1e6 + r * 100.0 + c + 0.5 for r in range(rows)]
            if c % 2:
                body = struct.pack("<HHHHHH", s + 1, c + 1, 1, s + 1, c + 1, rows)
                body += b"".join(bytes([3, 0, 0, 0, 0]) + ext(v) for v in vals)
                out.write(rec(772, body))
            else:
                out.write(b"".join(rec(776, struct.pack("<HHHH", s + 1, c + 1, r + 1, 0) +
                                       bytes(2) + ext(v)) for r, v in enumerate(vals)))
    out.write(rec(769, b""))
with open(sys.argv[2], "wb") as out:
    out.write(rec(0, struct.pack("<H", 0x406)) + rec(6, struct.pack("<HHHH", 0, 0, cols - 1, 9999)))
    for r in range(10000):
        out.write(b"".join(rec(14, bytes([0x71]) + struct.pack("<HHd", c, r, r * 100.0 + c + 0.5))
                           for c in range(cols)))
    out.write(rec(1, b""))
PY

read -r ours mem < <(best_measure "$work" 3 env W16_ROOT="$work/root" "$kvxview" --size 800x600 \
    --section 3 --key Ctrl+End --png "$work/wg2.png" "$work/cells.wg2")
gn="-"
if command -v ssconvert >/dev/null; then
    read -r gn _ < <(best_measure "$work" 1 ssconvert -I Gnumeric_lotus:lotus "$work/cells.wk1" \
        "$work/gn.csv")
fi
printf 'kvxview 1,000,000-cell WG2 of 4 sheets: seconds to last row vs ssconvert of the cells as WK1 to CSV\t%s\t%s\n' "$ours" "$gn"
printf 'kvxview 1,000,000-cell WG2 of 4 sheets: peak MB vs 64 MB aim\t%s\t64\n' "$(awk "BEGIN{printf \"%.1f\", $mem/1024}")"
