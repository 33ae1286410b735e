#!/usr/bin/env bash
# The first screen of large raster files: kvxview's time from start to the saved picture and its
# peak memory, beside ImageMagick resizing the same file to 640x480 and tiff2rgba decoding the
# TIFF. The files are generated: a SIDE x SIDE 24-bit bitmap (BITMAP_BENCH_SIDE, default 10000:
# 300 MB) and the same pixels as an LZW TIFF in tiffcp's default strips; a single-strip LZW TIFF
# of 2000 x 2000 shows the decoded strip the filter holds (a strip is held whole, so one that
# decodes to more than the largest global block, 16 MB less 64 KB, fails its section). Best of two runs each.
# A run-length 4-bit bitmap of 9984 x 65520 pixels whose data end the bitmap at once (every row a
# fill: a damaged file's shape) is read whole by kvxchunks --quiet, CPU seconds best of three:
# when a fill was set a pixel at a time it took about 0.42 s, now about 0.02 s.
# Prints "figure<TAB>ours<TAB>peer" lines; a peer that is not installed gives "-".
#   tools/bench/bitmap_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
side="${BITMAP_BENCH_SIDE:-10000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# An uncompressed bitmap and an uncompressed TIFF of the same pattern (bands and a gradient that
# compress as photographs do not, but as drawings do).
python3 - "$work/big.bmp" "$work/raw.tif" "$side" <<'PY'
import struct, sys
bmp, tif, side = sys.argv[1], sys.argv[2], int(sys.argv[3])
row = bytearray()
for x in range(side):
    row += bytes(((x * 7) & 0xFF, (x // 40 * 50) & 0xFF, (x * 3 // 7) & 0xFF))
pad = (-len(row)) % 4
rows = [bytes(row[(y * 3) % len(row):] + row[:(y * 3) % len(row)]) for y in range(64)]
with open(bmp, "wb") as f:
    size = 54 + (len(row) + pad) * side
    f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, 0, 0, 0, 0, 0))
    for y in range(side):
        f.write(rows[y % 64] + b"\0" * pad)
with open(tif, "wb") as f:
    data = 8
    ifd = data + len(row) * side
    f.write(b"II" + struct.pack("<HI", 42, ifd))
    for y in range(side):
        f.write(rows[y % 64])
    tags = [(256, 4, 1, side), (257, 4, 1, side), (258, 3, 1, 8), (259, 3, 1, 1),
            (262, 3, 1, 2), (273, 4, 1, data), (277, 3, 1, 3), (278, 4, 1, side),
            (279, 4, 1, len(row) * side)]
    f.write(struct.pack("<H", len(tags)))
    for t, ty, n, v in tags:
        f.write(struct.pack("<HHII", t, ty, n, v))
    f.write(struct.pack("<I", 0))
PY
python3 - "$work/fill.bmp" <<'PY'
import struct, sys
pal = bytes(b for i in range(16) for b in (i * 16, 255 - i * 16, i * 8, 0))
data = bytes((0, 1))
off = 14 + 40 + len(pal)
with open(sys.argv[1], "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off))
    f.write(struct.pack("<IiiHHIIiiII", 40, 9984, -65520, 1, 4, 2, len(data), 0, 0, 16, 0))
    f.write(pal + data)
PY
tiffcp -c lzw "$work/raw.tif" "$work/big.tif"
rm -f "$work/raw.tif"
convert-im6.q16 -size 2000x2000 gradient:red-blue -swirl 60 -depth 8 -compress None "$work/one.tif"
tiffcp -c lzw -r 2000 "$work/one.tif" "$work/one_strip.tif"

# Best wall time (seconds) and peak memory (MB) of two runs, "- -" when the command fails.
# shellcheck source=best.sh
. "$(dirname "$0")/best.sh"
measure() { best_mb "$work" 2 "$@"; }

view() { measure env W16_ROOT="$work/root" "$kvxview" --png "$work/out.png" "$1"; }
magick() { measure convert-im6.q16 "$1" -resize 640x480 "png:$work/im.png"; }

read -r ob mb < <(view "$work/big.bmp")
read -r ib jb < <(magick "$work/big.bmp")
read -r ot mt < <(view "$work/big.tif")
read -r it jt < <(magick "$work/big.tif")
read -r rt rm_ < <(measure tiff2rgba "$work/big.tif" "$work/rgba.tif")
read -r os ms < <(view "$work/one_strip.tif")
fill_s=""
for _ in 1 2 3; do
    /usr/bin/time -f '%U' -o "$work/time" env W16_ROOT="$work/root" "$build/bin/kvxchunks" \
        --quiet "$work/fill.bmp" >/dev/null 2>&1 || true
    t="$(tail -n 1 "$work/time")"
    if [ -z "$fill_s" ] || awk "BEGIN{exit !($t < $fill_s)}"; then fill_s="$t"; fi
done
mb_bmp="$(du -m "$work/big.bmp" | cut -f1)"
mb_tif="$(du -m "$work/big.tif" | cut -f1)"
printf 'kvxview %s MB BMP: seconds to first screen vs convert -resize\t%s\t%s\n' "$mb_bmp" "$ob" "$ib"
printf 'kvxview %s MB BMP: peak MB vs convert -resize\t%s\t%s\n' "$mb_bmp" "$mb" "$jb"
printf 'kvxview %s MB LZW TIFF: seconds to first screen vs convert -resize\t%s\t%s\n' "$mb_tif" "$ot" "$it"
printf 'kvxview %s MB LZW TIFF: seconds to first screen vs tiff2rgba\t%s\t%s\n' "$mb_tif" "$ot" "$rt"
printf 'kvxview %s MB LZW TIFF: peak MB vs convert -resize\t%s\t%s\n' "$mb_tif" "$mt" "$jt"
printf 'kvxview 2000x2000 single-strip LZW TIFF (12 MB strip): peak MB\t%s\t-\n' "$ms"
printf 'kvxchunks 9984x65520 RLE4 BMP ending at once (every row a fill): CPU seconds\t%s\t-\n' "$fill_s"
