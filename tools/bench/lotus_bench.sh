#!/usr/bin/env bash
# A WK1 worksheet of 8,192 rows x 100 columns (819,200 number cells, 13.5 MB, written record by
# record from the 1-2-3 Release 2 layout): kvxview's time from start to the picture of its last
# row (Ctrl+End reads the sheet to its end; best of three) and its peak memory, beside ssconvert
# and wks2csv writing the same file as CSV (one run each); the same for the same cells as a
# four-sheet WK3 beside ssconvert. Prints "figure<TAB>ours<TAB>peer"
# lines; a peer that is not installed gives "-".
#   tools/bench/lotus_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work/cells.wk1" <<'PY'
import struct, sys
def rec(t, d):
    return struct.pack("<HH", t, len(d)) + d
rows, cols = 8192, 100
with open(sys.argv[1], "wb") as out:
    out.write(rec(0, struct.pack("<H", 0x406)) + rec(6, struct.pack("<HHHH", 0, 0, cols - 1, rows - 1)))
    for r in range(rows):
        out.write(b"".join(rec(14, bytes([0x71]) + struct.pack("<HHd", c, r, r * cols + c + 0.5))
                           for c in range(cols)))
    out.write(rec(1, b""))
PY

# The same cells as a 1-2-3 Release 3 file of four sheets of 2,048 rows (record 23, ten-byte reals).
python3 - "$work/cells.wk3" <<'PY'
import math, struct, sys
def rec(t, d):
    return struct.pack("<HH", t, len(d)) + d
def ext(v):
    m, e = math.frexp(abs(v))
    return struct.pack("<QH", int(math.ldexp(m, 64)), (e - 1 + 16383) | (0x8000 if v < 0 else 0))
sheets, rows, cols = 4, 2048, 100
with open(sys.argv[1], "wb") as out:
    out.write(rec(0, struct.pack("<HHHHHBBHHBB8x", 0x1000, 0, 0, 0, rows - 1, sheets - 1, cols - 1,
                                 0, 0, 1, 0)))
    for s in range(sheets):
        for r in range(rows):
            n = (s * rows + r) * cols
            out.write(b"".join(rec(23, struct.pack("<HBB", r, s, c) + ext(n + c + 0.5))
                               for c in range(cols)))
    out.write(rec(1, b""))
PY

measure() {
    local runs=$1 best="" mem=""
    shift
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t m
        read -r t m < <(tail -n 1 "$work/time")
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best="$t" mem="$m"; fi
    done
    echo "$best $mem"
}

read -r ours mem < <(measure 3 env W16_ROOT="$work/root" "$kvxview" --size 800x600 \
    --key Ctrl+End --png "$work/wk1.png" "$work/cells.wk1")
gn="-" wp="-"
if command -v ssconvert >/dev/null; then
    read -r gn _ < <(measure 1 ssconvert -I Gnumeric_lotus:lotus "$work/cells.wk1" "$work/gn.csv")
fi
if command -v wks2csv >/dev/null; then
    read -r wp _ < <(measure 1 sh -c "wks2csv '$work/cells.wk1' > '$work/wp.csv'")
fi
printf 'kvxview 819,200-cell WK1: seconds to last row vs ssconvert to CSV\t%s\t%s\n' "$ours" "$gn"
printf 'kvxview 819,200-cell WK1: seconds to last row vs wks2csv\t%s\t%s\n' "$ours" "$wp"
printf 'kvxview 819,200-cell WK1: peak MB vs 64 MB aim\t%s\t64\n' "$(awk "BEGIN{printf \"%.1f\", $mem/1024}")"
read -r ours3 mem3 < <(measure 3 env W16_ROOT="$work/root" "$kvxview" --size 800x600 --section 3 \
    --key Ctrl+End --png "$work/wk3.png" "$work/cells.wk3")
gn3="-"
if command -v ssconvert >/dev/null; then
    read -r gn3 _ < <(measure 1 ssconvert -I Gnumeric_lotus:lotus -S "$work/cells.wk3" "$work/gn3_%s.csv")
fi
printf 'kvxview 819,200-cell four-sheet WK3: seconds to the last sheet'"'"'s last row vs ssconvert to CSV\t%s\t%s\n' "$ours3" "$gn3"
printf 'kvxview 819,200-cell four-sheet WK3: peak MB vs 64 MB aim\t%s\t64\n' "$(awk "BEGIN{printf \"%.1f\", $mem3/1024}")"
