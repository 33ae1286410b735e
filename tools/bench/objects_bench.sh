#!/usr/bin/env bash
# The first screen of an RTF document holding 200 pictures of 1,000 x 1,000 pixels (8-bit
# run-length bitmaps, each shown at a quarter of its size): kvxview's time from start to the
# saved picture and its peak memory, beside LibreOffice converting the same file to PDF, best of
# three each. The render cache keeps five pictures, so the peak stays bounded however many the
# document holds. Prints "figure<TAB>ours<TAB>peer" lines; a peer not installed gives "-".
#   tools/bench/objects_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$work/pics.rtf" <<'EOF'
import struct, sys
w = h = 1000
# Each row: runs of 250 pixels of one colour index, then the end of the row; the end of the
# bitmap after the last row.
row = bytes([250, 1] * 4) + bytes([0, 0])
data = row * h
data = data[:-2] + bytes([0, 1])
pal = bytes([255, 255, 255, 0]) + bytes([0, 0, 200, 0]) + bytes(4 * 254)
head = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(data), 2835, 2835, 256, 0)
dib = (head + pal + data).hex()
dib = '\r\n'.join(dib[i:i + 128] for i in range(0, len(dib), 128))
out = ['{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\r\n']
for i in range(200):
    out.append('Picture %d\\par {\\pict\\dibitmap0\\picw%d\\pich%d\\picwgoal3750\\pichgoal3750\r\n'
               % (i + 1, w, h) + dib + '}\\par\r\n')
out.append('}')
open(sys.argv[1], 'w', newline='').write(''.join(out))
EOF

. "$(dirname "$0")/best.sh"

ours="$(best "$work" env W16_ROOT="$work/root" "$kvxview" --size 800x600 --png "$work/out.png" "$work/pics.rtf")"
/usr/bin/time -f '%M' -o "$work/mem" env W16_ROOT="$work/root" "$kvxview" --size 800x600 \
    --key PageDown --key PageDown --key PageDown --png "$work/out.png" "$work/pics.rtf" >/dev/null 2>&1 || true
ours_mb="$(awk '{printf "%.0f", $1 / 1024}' "$work/mem")"
office="-" office_mb="-"
if command -v soffice >/dev/null; then
    office="$(best "$work" soffice --headless -env:UserInstallation=file://"$work/lo" --convert-to pdf \
        --outdir "$work/pdf" "$work/pics.rtf")"
    /usr/bin/time -f '%M' -o "$work/mem" soffice --headless -env:UserInstallation=file://"$work/lo" \
        --convert-to pdf --outdir "$work/pdf" "$work/pics.rtf" >/dev/null 2>&1 || true
    office_mb="$(awk '{printf "%.0f", $1 / 1024}' "$work/mem")"
fi
printf 'kvxview RTF with 200 pictures: seconds to first screen vs soffice to PDF\t%s\t%s\n' "$ours" "$office"
printf 'kvxview RTF with 200 pictures: peak MB after three pages down vs soffice to PDF\t%s\t%s\n' "$ours_mb" "$office_mb"
