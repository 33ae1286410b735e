#!/usr/bin/env bash
# The first picture of large Targa, PCX and GIF files: kvxview's time from start to the saved
# picture and its peak memory, beside ImageMagick resizing the same file to 640x480 and netpbm
# decoding it (tgatoppm, pcxtoppm, giftopnm). The files are generated, SIDE x SIDE pixels
# (RASTER_BENCH_SIDE, default 8000): a run-length 24-bit Targa file, an 8-bit PCX file, and GIF
# files plain and interlaced (an interlaced image keeps its first three passes, half its rows, in
# memory: its peak is printed on a line of its own). --key End on the plain GIF shows the last
# rows, which decodes the image again from its start (cold restarts). Best of two runs each.
# Prints "figure<TAB>ours<TAB>peer" lines; a peer that fails gives "-".
#   tools/bench/raster_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
side="${RASTER_BENCH_SIDE:-8000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A grey pattern of bands and a gradient (as drawings compress, photographs do not): a PGM for the
# GIF files, a run-length Targa file of its pixels in colour and an 8-bit PCX file of them.
python3 - "$work" "$side" <<'PY'
import struct, sys
work, side = sys.argv[1], int(sys.argv[2])
base = bytes(((x * 7) ^ (x // 40 * 50)) & 0xFF for x in range(side))
rows = [base[(y * 3) % side:] + base[:(y * 3) % side] for y in range(64)]
with open(work + "/big.pgm", "wb") as f:
    f.write(b"P5 %d %d 255\n" % (side, side))
    for y in range(side):
        f.write(rows[y % 64])
def rle(row, most, unit):
    out, i, n = bytearray(), 0, len(row) // unit
    while i < n:
        j = i + 1
        while j < n and j - i < most and row[j*unit:(j+1)*unit] == row[i*unit:(i+1)*unit]:
            j += 1
        if j - i > 1:
            out += bytes(((0x80 | (j - i - 1)) if unit == 3 else (0xC0 | (j - i)),)) + row[i*unit:(i+1)*unit]
            i = j
        else:
            v = row[i*unit:(i+1)*unit]
            out += (bytes((0,)) + v) if unit == 3 else (bytes((0xC1,)) + v if v[0] >= 0xC0 else v)
            i += 1
    return bytes(out)
with open(work + "/big.tga", "wb") as f:
    f.write(struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, side, side, 24, 32))
    coded = [rle(bytes(b for p in r for b in (p, 255 - p, p // 2)), 128, 3) for r in rows]
    for y in range(side):
        f.write(coded[y % 64])
with open(work + "/big.pcx", "wb") as f:
    bpr = side + (side & 1)
    f.write(struct.pack("<BBBBHHHHHH", 10, 5, 1, 8, 0, 0, side - 1, side - 1, 72, 72))
    f.write(bytes(48) + bytes((0, 1)) + struct.pack("<HH", bpr, 1) + bytes(58))
    coded = [rle(r + bytes(bpr - side), 63, 1) for r in rows]
    for y in range(side):
        f.write(coded[y % 64])
    f.write(bytes((12,)) + bytes(b for i in range(256) for b in (i, 255 - i, i // 2)))
PY
convert-im6.q16 "$work/big.pgm" "$work/big.gif"
convert-im6.q16 "$work/big.pgm" -interlace GIF "$work/lace.gif"
rm -f "$work/big.pgm"

# Best wall time (seconds) and peak memory (MB) of two runs, "- -" when the command fails.
# shellcheck source=best.sh
. "$(dirname "$0")/best.sh"
measure() { best_mb "$work" 2 "$@"; }

view() { measure env W16_ROOT="$work/root" "$kvxview" --png "$work/out.png" "$@"; }
magick() { measure convert-im6.q16 "$1" -resize 640x480 "png:$work/im.png"; }
netpbm() { measure sh -c "$1 '$2' > '$work/out.pnm'"; }

for entry in "tga big.tga tgatoppm" "pcx big.pcx pcxtoppm" "gif big.gif giftopnm" \
    "interlaced-gif lace.gif giftopnm"; do
    read -r name file tool <<<"$entry"
    file="$work/$file"
    mb="$(du -m "$file" | cut -f1)"
    read -r ot om < <(view "$file")
    read -r it im < <(magick "$file")
    read -r nt nm < <(netpbm "$tool" "$file")
    label="kvxview ${side}x${side} $name ($mb MB)"
    printf '%s: seconds to first picture vs convert -resize\t%s\t%s\n' "$label" "$ot" "$it"
    printf '%s: seconds to first picture vs %s\t%s\t%s\n' "$label" "$tool" "$ot" "$nt"
    printf '%s: peak MB vs convert -resize\t%s\t%s\n' "$label" "$om" "$im"
done
read -r et em < <(view --key End "$work/big.gif")
read -r ft fm < <(view "$work/big.gif")
printf 'kvxview %sx%s gif: seconds to the last rows (--key End) vs the first picture\t%s\t%s\n' \
    "$side" "$side" "$et" "$ft"
