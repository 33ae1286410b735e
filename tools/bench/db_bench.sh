#!/usr/bin/env bash
# Paradox tables through kvxview --key Ctrl+End --png (which reads the table to its end and shows
# its last screen), best of three: 60,000 records beside ssconvert writing the table as CSV
# (retried until it reads the table: its Paradox reader fails at random), and 1,000,000 records
# beside the pxlib reader of the filter's tests printing every value to /dev/null, with kvxview's
# peak memory against the 64 MB aim. The tables are written by a generator here after the layout
# the filter reads (version 9, 4 KB blocks, an alpha, a number, a short and a date field).
# Prints "figure<TAB>ours<TAB>peer" lines.
#   tools/bench/db_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
pxread="$build/test-bin/pdx_pxread"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
fields = [(b"Id", 1, 10), (b"Value", 6, 8), (b"Count", 3, 2), (b"Born", 2, 4)]
recsize = sum(f[2] for f in fields)
block = 4096
per = (block - 6) // recsize

def record(i):
    v = struct.pack(">d", i * 1.25 + 0.5)
    v = bytes([v[0] | 0x80]) + v[1:]
    return ((b"r%d" % i).ljust(10, b"\0") + v + struct.pack(">H", 0x8000 + i % 30000) +
            struct.pack(">I", 0x80000000 | (720000 + i % 20000)))

def table(path, n):
    head = bytearray(2048)
    blocks = (n + per - 1) // per
    struct.pack_into("<HHBBIHHHH", head, 0, recsize, 2048, 0, block // 1024, n, blocks, blocks,
                     1 if blocks else 0, blocks)
    struct.pack_into("<H", head, 33, len(fields))
    head[57] = 9
    head[62:64] = b"\x1f\x0f"
    at = 120
    for name, kind, size in fields:
        head[at:at + 2] = bytes([kind, size])
        at += 2
    struct.pack_into("<I", head, at, 0x100)
    for i in range(len(fields)):
        struct.pack_into("<I", head, at + 4 + 4 * i, 0x100 + 79)
    at += 4 + 4 * len(fields)
    head[at:at + 5] = b"TABLE"
    at += 79
    for name, kind, size in fields:
        head[at:at + len(name)] = name
        at += len(name) + 1
    with open(path, "wb") as out:
        out.write(head)
        for b in range(blocks):
            first = b * per
            count = min(per, n - first)
            body = b"".join(record(i) for i in range(first, first + count))
            out.write(struct.pack("<HHh", b + 2 if b + 1 < blocks else 0, b, (count - 1) * recsize))
            out.write(body.ljust(block - 6, b"\0"))

table(work + "/T60K.DB", 60000)
table(work + "/T1M.DB", 1000000)
PY

# shellcheck source=best.sh
. "$(dirname "$0")/best.sh"
measure() { best_measure "$work" "$@"; }

read -r k60_t _ < <(measure 3 env W16_ROOT="$work/root" "$kvxview" --size 800x600 --key Ctrl+End \
    --png "$work/t60.png" "$work/T60K.DB")
read -r k1m_t k1m_m < <(measure 3 env W16_ROOT="$work/root" "$kvxview" --size 800x600 --key Ctrl+End \
    --png "$work/t1m.png" "$work/T1M.DB")
# ssconvert's Paradox reader fails now and then on the same bytes: the first run that writes
# all 60,000 rows counts.
gn="-"
for _ in 1 2 3 4 5 6 7 8; do
    rm -f "$work/gn.csv"
    read -r t _ < <(measure 1 ssconvert "$work/T60K.DB" "$work/gn.csv")
    if [ -s "$work/gn.csv" ] && [ "$(wc -l < "$work/gn.csv")" -ge 60000 ]; then gn="$t"; break; fi
done
read -r px_t _ < <(measure 3 "$pxread" "$work/T1M.DB")
printf 'kvxview 60,000 Paradox records: seconds vs ssconvert to CSV\t%s\t%s\n' "$k60_t" "$gn"
printf 'kvxview 1,000,000 Paradox records: seconds vs pxlib reader\t%s\t%s\n' "$k1m_t" "$px_t"
printf 'kvxview 1,000,000 Paradox records: peak MB vs 64 MB aim\t%s\t64\n' \
    "$(awk "BEGIN{printf \"%.1f\", $k1m_m/1024}")"
