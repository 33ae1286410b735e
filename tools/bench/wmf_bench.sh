#!/usr/bin/env bash
# The first screen of a metafile of 100,000 records (rectangles, ellipses, polylines, texts, brushes
# made, selected and deleted): kvxview's time from start to the saved picture of the plain file
# converted record by record (as a Word metafile picture, id 5000) and of the placeable file played
# whole, beside libwmf's wmf2svg and LibreOffice converting the placeable file to PNG, best of
# three each; and the peak memory of kvxview and wmf2svg. Prints "figure<TAB>ours<TAB>peer"
# lines; a peer that is not installed gives "-".
#   tools/bench/wmf_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work/plain.wmf" "$work/big.wmf" <<'PY'
import struct, sys
recs = []
def rec(fn, *params):
    recs.append(struct.pack("<IH", 3 + len(params), fn) +
                struct.pack("<%dH" % len(params), *[p & 0xFFFF for p in params]))
def words(b):
    b = b + b"\0" * (len(b) % 2)
    return struct.unpack("<%dH" % (len(b) // 2), b)
rec(0x0103, 8); rec(0x020B, 0, 0); rec(0x020C, 15000, 20000)
i = 0
while len(recs) < 100000:
    if i % 100 == 0:
        if i: rec(0x01F0, 0)
        c = (i * 7919) & 0xFFFFFF
        rec(0x02FC, 0, c & 0xFFFF, c >> 16, 0)
        rec(0x012D, 0)
    x, y = i * 137 % 19000, i * 211 % 14000
    k = i % 4
    if k == 0: rec(0x041B, y + 600, x + 900, y, x)
    elif k == 1: rec(0x0418, y + 600, x + 900, y, x)
    elif k == 2:
        pts = []
        for j in range(10): pts += [x + j * 90, y + (j % 2) * 300]
        rec(0x0325, 10, *pts)
    else:
        t = b"item %d" % i
        rec(0x0521, len(t), *words(t), y, x)
    i += 1
body = b"".join(recs) + struct.pack("<IH", 3, 0)
largest = max(len(r) for r in recs) // 2
mf = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, 1, largest, 0) + body
open(sys.argv[1], "wb").write(mf)
head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 20000, 15000, 1440, 0)
s = 0
for w in struct.unpack("<10H", head): s ^= w
open(sys.argv[2], "wb").write(head + struct.pack("<H", s) + mf)
PY

# Best wall time (seconds) of three runs of a command, and the peak memory (KB) of the last.
best() {
    local b=""
    for _ in 1 2 3; do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
        local t
        t="$(tail -n 1 "$work/time" | cut -d' ' -f1)"
        peak="$(tail -n 1 "$work/time" | cut -d' ' -f2)"
        if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b="$t"; fi
    done
    echo "$b $peak"
}

read -r plain plain_kb < <(best env W16_ROOT="$work/root" "$kvxview" --type 5000 --size 800x600 \
    --png "$work/plain.png" "$work/plain.wmf")
read -r whole whole_kb < <(best env W16_ROOT="$work/root" "$kvxview" --size 800x600 \
    --png "$work/whole.png" "$work/big.wmf")
svg="-" svg_kb="-"
if command -v wmf2svg >/dev/null; then
    read -r svg svg_kb < <(best wmf2svg -o "$work/out.svg" "$work/big.wmf")
fi
office="-"
if command -v soffice >/dev/null; then
    read -r office _ < <(best soffice --headless -env:UserInstallation=file://"$work/lo" \
        --convert-to png --outdir "$work/png" "$work/big.wmf")
fi
printf 'kvxview 100k-record WMF converted: s vs wmf2svg\t%s\t%s\n' "$plain" "$svg"
printf 'kvxview 100k-record WMF whole: s vs wmf2svg\t%s\t%s\n' "$whole" "$svg"
printf 'kvxview 100k-record WMF converted: s vs soffice\t%s\t%s\n' "$plain" "$office"
printf 'kvxview 100k-record WMF whole: s vs soffice\t%s\t%s\n' "$whole" "$office"
printf 'kvxview 100k-record WMF converted: peak KB vs wmf2svg\t%s\t%s\n' "$plain_kb" "$svg_kb"
printf 'kvxview 100k-record WMF whole: peak KB vs wmf2svg\t%s\t%s\n' "$whole_kb" "$svg_kb"
