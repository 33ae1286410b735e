#!/usr/bin/env bash
# Paradox tables and an Access table through kvxview --key Ctrl+End --png (which reads the table
# to its end and shows its last screen), best of three: 60,000 records beside ssconvert writing the
# table as CSV (retried until it reads the table: its Paradox reader fails at random), and
# 1,000,000 records beside the pxlib reader of the filter's tests printing every value to /dev/null, with kvxview's
# peak memory against the 64 MB aim; the same 1,000,000 rows as an Access table beside the Paradox
# figure (nothing else reads Access 1.x and 2.0 files). The tables are written by a generator here
# after the layouts the filters read (Paradox version 9, 4 KB blocks, an alpha, a number, a short
# and a date field; Access a text, a double, an integer and a date column).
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

# The same rows as an Access table, after the layout the Access filter reads: pages of 2,048
# bytes, the object catalog from page 3, the column catalog from page 4, the table's definition
# page at 10 and its rows from 11, each row {end word, fixed columns, the text, offset bytes,
# reserved and count bytes, one bit byte}, packed from the page's end down with slots at 20.
PAGE = 2048

def row(fixed, texts):
    r = bytearray(2) + fixed
    offs = []
    for t in texts:
        offs.append(len(r))
        r += t
    offs.append(len(r))
    r += bytes(reversed(offs)) + bytes([0, len(texts), 0])
    struct.pack_into("<H", r, 0, len(r))
    return bytes(r)

def pages_of(rows, nxt):
    out, cur = [], []
    def close():
        p = bytearray(PAGE)
        top = PAGE
        for i, b in enumerate(cur):
            top -= len(b)
            p[top:top + len(b)] = b
            struct.pack_into("<H", p, 20 + 2 * i, 0x4000 | top)
        struct.pack_into("<H", p, 8, len(cur))
        out.append(p)
    used = 20
    for b in rows:
        if used + 2 + len(b) > PAGE:
            close()
            cur, used = [], 20
        cur.append(b)
        used += 2 + len(b)
    if cur:
        close()
    for i, p in enumerate(out[:-1]):
        struct.pack_into("<H", p, 12, nxt + i + 1)
    return out

def access(path, n):
    cols = [(b"Id", 10, 10), (b"Value", 7, 8), (b"Count", 3, 2), (b"Born", 8, 8)]
    obj = row(bytes([9, 0]) + struct.pack("<H", 10) + bytes([0, 0, 1]), [b"T1M"])
    colrows = [row(struct.pack("<2xH5xBB6xBx", 10, size, kind, i + 1), [name]) + b"\0"
               for i, (name, kind, size) in enumerate(cols)]
    head = [bytearray(PAGE) for _ in range(11)]
    head[0][1030:1034] = b"Rich"
    struct.pack_into("<H", head[3], 12, 5)
    struct.pack_into("<H", head[4], 12, 6)
    head[5] = pages_of([obj], 5)[0]
    head[6] = pages_of(colrows, 6)[0]
    struct.pack_into("<IH", head[10], 12, n, 11)
    rows = (row(struct.pack("<dhd", i * 1.25 + 0.5, i % 30000, 25000.0 + i % 20000),
                [b"r%d" % i]) for i in range(n))
    with open(path, "wb") as out:
        for p in head + pages_of(rows, 11):
            out.write(p)

access(work + "/T1M.MDB", 1000000)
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
read -r acs_t acs_m < <(measure 3 env W16_ROOT="$work/root" "$kvxview" --size 800x600 --key Ctrl+End \
    --png "$work/a1m.png" "$work/T1M.MDB")
printf 'kvxview 60,000 Paradox records: seconds vs ssconvert to CSV\t%s\t%s\n' "$k60_t" "$gn"
printf 'kvxview 1,000,000 Paradox records: seconds vs pxlib reader\t%s\t%s\n' "$k1m_t" "$px_t"
printf 'kvxview 1,000,000 Paradox records: peak MB vs 64 MB aim\t%s\t64\n' \
    "$(awk "BEGIN{printf \"%.1f\", $k1m_m/1024}")"
printf 'kvxview 1,000,000 Access rows: seconds vs the same rows as a Paradox table\t%s\t%s\n' \
    "$acs_t" "$k1m_t"
printf 'kvxview 1,000,000 Access rows: peak MB vs 64 MB aim\t%s\t64\n' \
    "$(awk "BEGIN{printf \"%.1f\", $acs_m/1024}")"
