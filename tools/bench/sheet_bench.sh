#!/usr/bin/env bash
# The first screen of a 1,000,000-cell BIFF5 workbook (ssconvert writes it from a generated CSV
# of 15,625 rows of 64 columns) and of a 50 MB dBASE III table of 1,000,000 records (written byte
# by byte): kvxview's time from start to the saved picture (best of three) and its peak memory,
# beside ssconvert and LibreOffice writing the same file as CSV (one run each: they take tens of
# seconds). Prints "figure<TAB>ours<TAB>peer" lines; a peer that is not installed gives "-".
#   tools/bench/sheet_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
rows, cols = 15625, 64
with open(work + "/cells.csv", "w") as f:
    for r in range(rows):
        f.write(",".join("t%d" % (r * cols + c) if c % 4 == 0 else str(r * cols + c)
                         for c in range(cols)) + "\n")
n = 1000000
fields = [(b"NAME", b"C", 20), (b"VALUE", b"N", 12), (b"BOUGHT", b"D", 8), (b"OK", b"L", 1),
          (b"CODE", b"C", 8)]
reclen = 1 + sum(f[2] for f in fields)
with open(work + "/table.dbf", "wb") as out:
    head = bytearray(32)
    head[0:4] = bytes([3, 95, 4, 27])
    struct.pack_into("<IHH", head, 4, n, 32 + 32 * len(fields) + 1, reclen)
    out.write(head)
    for name, kind, length in fields:
        d = bytearray(32)
        d[0:len(name)] = name
        d[11:12] = kind
        d[16] = length
        out.write(d)
    out.write(b"\r")
    for start in range(0, n, 10000):
        out.write(b"".join(
            b" " + (b"item %d" % i).ljust(20) + b"%12.2f" % (i * 1.5) +
            b"1995%02d%02d" % (1 + i % 12, 1 + i % 28) + (b"T" if i % 2 else b"F") +
            b"C%07d" % i for i in range(start, start + 10000)))
    out.write(b"\x1a")
PY
ssconvert -T Gnumeric_Excel:excel_biff7 "$work/cells.csv" "$work/cells.xls" >/dev/null 2>&1

# Wall seconds and peak resident kilobytes of a command, as "seconds kilobytes"; the best time of
# runs runs, with the peak memory of that run.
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

# ssconvert and LibreOffice leave the workbook's root class id zero: it is named by its id.
read -r xls_t xls_m < <(measure 3 env W16_ROOT="$work/root" "$kvxview" --type 1424 \
    --size 800x600 --png "$work/xls.png" "$work/cells.xls")
read -r dbf_t dbf_m < <(measure 3 env W16_ROOT="$work/root" "$kvxview" --size 800x600 \
    --png "$work/dbf.png" "$work/table.dbf")
for f in cells.xls table.dbf; do
    gn="-" lo="-"
    if command -v ssconvert >/dev/null; then
        read -r gn _ < <(measure 1 ssconvert "$work/$f" "$work/gn.csv")
    fi
    if command -v soffice >/dev/null; then
        read -r lo _ < <(measure 1 soffice --headless -env:UserInstallation=file://"$work/lo" \
            --convert-to csv --outdir "$work/lo_out" "$work/$f")
    fi
    if [ "$f" = cells.xls ]; then ours=$xls_t what="1M-cell BIFF5"; else ours=$dbf_t what="50 MB dBASE"; fi
    printf 'kvxview %s: seconds to first screen vs ssconvert to CSV\t%s\t%s\n' "$what" "$ours" "$gn"
    printf 'kvxview %s: seconds to first screen vs soffice to CSV\t%s\t%s\n' "$what" "$ours" "$lo"
done
# Peak memory against the aim of 64 MB.
printf 'kvxview 1M-cell BIFF5: peak MB vs 64 MB aim\t%s\t64\n' "$(awk "BEGIN{printf \"%.1f\", $xls_m/1024}")"
printf 'kvxview 50 MB dBASE: peak MB vs 64 MB aim\t%s\t64\n' "$(awk "BEGIN{printf \"%.1f\", $dbf_m/1024}")"
