#!/usr/bin/env bash
# Quattro Pro notebooks of 1,000,000 number cells: four sheets of 2,500 rows x 100 columns,
# stored column by column as Quattro Pro for Windows stores them. kvxview's time from start to
# the picture of the last sheet's last row (the sheets before it read whole; best of three) and
# its peak memory, beside ssconvert writing every sheet as CSV (best of three). One row a
# notebook kind, and one of the later-build filter KS89QP6 alone; a peer that is not installed
# gives "-". Prints "figure<TAB>ours<TAB>peer".
#   tools/bench/quattro_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/best.sh"

python3 - "$work/cells.wb2" <<'PY'
import struct, sys
def rec(t, d):
    return struct.pack("<HH", t, len(d)) + d
sheets, rows, cols = 4, 2500, 100
with open(sys.argv[1], "wb") as out:
    out.write(rec(0, struct.pack("<H", 0x1002)))
    for s in range(sheets):
        out.write(rec(202, bytes([s])) + rec(150, struct.pack("<HHH", cols - 1, 0, rows - 1)))
        for c in range(cols):
            out.write(b"".join(rec(14, struct.pack("<BBHHd", c, 0, r, 0, s * 1e6 + r * cols + c + 0.5))
                               for r in range(rows)))
        out.write(rec(203, b""))
    out.write(rec(401, b"") + rec(1, b""))
PY

# The peer of every row: ssconvert reading the QPW notebook (nothing reads the other kinds).
gn="-"
if command -v ssconvert >/dev/null; then
    read -r gn _ < <(best_measure "$work" 3 ssconvert -I Gnumeric_QPro:qpro -S "$work/cells.wb2" \
        "$work/gn_%s.csv")
fi

# One row: the notebook's kind, the file and kvxview's further arguments (KVXVIEW: another
# kvxview program to run).
row() {
    local kind="$1" file="$2"
    shift 2
    local ours mem
    read -r ours mem < <(best_measure "$work" 3 env W16_ROOT="$work/root" "${KVXVIEW:-$kvxview}" \
        --size 800x600 --section 3 --key Ctrl+End --png "$work/last.png" "$@" "$file")
    printf 'kvxview 1,000,000-cell %s: seconds to last row vs ssconvert -S to CSV\t%s\t%s\n' \
        "$kind" "$ours" "$gn"
    printf 'kvxview 1,000,000-cell %s: peak MB vs 64 MB aim\t%s\t64\n' "$kind" \
        "$(awk "BEGIN{printf \"%.1f\", $mem/1024}")"
}

row QPW "$work/cells.wb2"

# The later build alone: the viewer's libraries beside KS89QP6 and no other filter, the same
# notebook read column by column.
mkdir -p "$work/qp6"
for f in "$build"/bin/*; do
    case "$(basename "$f")" in
    KS89*) ;;
    *) cp -r "$f" "$work/qp6/" ;;
    esac
done
cp "$build/bin/KS89QP6.DLL" "$work/qp6/"
KVXVIEW="$work/qp6/kvxview" row "QPW by KS89QP6" "$work/cells.wb2"
