#!/usr/bin/env python3
# A reference reader of the Access databases the project's writer makes, written from the page,
# catalog and row layout (not from the filter): prints each user table as "table NAME", a line of
# column names and a line of values a row, tab-separated. Integers, yes/no bits (1 or 0) and
# currency counts of ten-thousandths as integers (8-byte ones %.10g), reals as %.10g
# (singles %.6g), texts and memos with every byte below 33 as a blank (memos cut of trailing
# zeros), empty values empty.
#   acs_reference.py FILE
import struct, sys

PAGE = 2048
SYSTEM = {"MSysMacros", "MSysDb", "MSysQueries", "MSysACEs", "MSysIndexes", "MSysColumns",
          "MSysObjects", "MSysToolbars"}
data = open(sys.argv[1], "rb").read()
pages = len(data) // PAGE

def page(n):
    return data[n * PAGE:(n + 1) * PAGE] if 0 < n < pages else None

def rows(first):
    """Every row (page bytes, start, end) along a chain, each page once."""
    seen, n = set(), first
    while n and n not in seen and page(n):
        seen.add(n)
        p = page(n)
        count = struct.unpack_from("<H", p, 8)[0]
        for i in range(min(count, (PAGE - 20) // 2)):
            slot = struct.unpack_from("<H", p, 20 + 2 * i)[0]
            start = slot & 0xFFF
            if slot >> 8 <= 15 or start + 3 > PAGE:
                continue
            end = start + struct.unpack_from("<H", p, start)[0]
            if start + 3 <= end <= PAGE:
                yield p, start, end
        n = struct.unpack_from("<H", p, 12)[0]

def var(p, start, end, bits, i):
    s, e = p[end - bits - 3 - i], p[end - bits - 4 - i]
    return p[start + s:start + e]

def blank(b):
    return "".join(" " if c < 33 else chr(c) for c in b)

tables = []
for p, s, e in rows(struct.unpack_from("<H", page(3), 12)[0]):
    if p[s + 2] != 9 or p[s + 7] != 0 or p[s + 8] != 1:
        continue
    name = var(p, s, e, 1, 0)[:16].decode("latin-1")
    d = struct.unpack_from("<H", p, s + 4)[0]
    if name in SYSTEM or d < 10 or not page(d):
        continue
    count, first = struct.unpack_from("<IH", page(d), 12)
    if count:
        tables.append((name, d, first))

for name, d, first in tables:
    cols = {}
    for p, s, e in rows(struct.unpack_from("<H", page(4), 12)[0]):
        num = p[s + 19]
        if struct.unpack_from("<H", p, s + 4)[0] == d and num and num not in cols:
            cols[num] = (p[s + 12], p[s + 11], p[s + 21:s + 21 + max(0, e - s - 26)][:39])
    order = sorted(cols)
    bits = (order[-1] if order else 0) // 8 + 1
    print("table " + name)
    print("\t".join(cols[n][2].decode("latin-1") for n in order))
    for p, s, e in rows(first):
        at, vi, out = 2, 0, []
        for n in order:
            kind, size, _ = cols[n]
            if kind == 1:
                out.append(str((p[e - 1 - n // 8] >> (n % 8)) & 1))
            elif 2 <= kind <= 8:
                b = p[s + at:s + at + size]
                at += size
                if kind == 5 and size == 8:
                    out.append("%.10g" % struct.unpack("<q", b)[0])
                elif kind in (3, 4, 5):
                    out.append(str(int.from_bytes(b[:4], "little", signed=True)))
                elif kind == 2:
                    out.append(str(b[0]))
                elif kind == 6:
                    out.append("%.6g" % struct.unpack("<f", b)[0])
                else:
                    out.append("%.10g" % struct.unpack("<d", b)[0])
            elif kind in (10, 12):
                b = var(p, s, e, bits, vi)
                vi += 1
                if kind == 10:
                    out.append(blank(b[:size]))
                elif len(b) >= 4 and struct.unpack_from("<H", b, 2)[0] == 0:
                    out.append(blank(b[4:4 + struct.unpack_from("<H", b, 0)[0]].rstrip(b"\0")))
                elif len(b) >= 7:
                    mp, slot = struct.unpack_from("<HB", b, 4)
                    q = page(mp)
                    ms = struct.unpack_from("<H", q, 20 + 2 * slot)[0] & 0xFFF
                    me = ms + struct.unpack_from("<H", q, ms)[0]
                    out.append(blank(q[ms + 10:me].rstrip(b"\0")))
                else:
                    out.append("")
            else:
                out.append("")
        print("\t".join(out))
