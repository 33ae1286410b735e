#!/usr/bin/env bash
# JPEG pictures to the first screen: kvxview's time from start to the saved picture and its peak
# memory for an 8,000 x 8,000 JFIF file (cjpeg of a generated swirl) beside djpeg decoding it
# whole and ImageMagick resizing it to 640x480; and the time to the picture after End (the last
# rows, reached through restarts) beside the first screen. Best of two runs each.
# Prints "figure<TAB>ours<TAB>peer" lines; a peer that fails gives "-".
#   tools/bench/jpeg_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert-im6.q16 -size 8000x8000 gradient:red-blue -swirl 360 -depth 8 "ppm:$work/src.ppm"
cjpeg -quality 85 -outfile "$work/big.jpg" "$work/src.ppm"
rm -f "$work/src.ppm"

# shellcheck source=best.sh
. "$(dirname "$0")/best.sh"
measure() { best_mb "$work" 2 "$@"; }

read -r o1 m1 < <(measure env W16_ROOT="$work/root" "$kvxview" --png "$work/out.png" "$work/big.jpg")
read -r oe me < <(measure env W16_ROOT="$work/root" "$kvxview" --fit original --key End \
    --png "$work/end.png" "$work/big.jpg")
read -r d1 dm < <(measure sh -c "djpeg -pnm '$work/big.jpg' > '$work/d.pnm'")
read -r i1 im < <(measure convert-im6.q16 "$work/big.jpg" -resize 640x480 "png:$work/im.png")
printf 'kvxview 8000x8000 JFIF: seconds to first screen vs djpeg -pnm\t%s\t%s\n' "$o1" "$d1"
printf 'kvxview 8000x8000 JFIF: seconds to first screen vs convert -resize\t%s\t%s\n' "$o1" "$i1"
printf 'kvxview 8000x8000 JFIF: peak MB vs convert -resize\t%s\t%s\n' "$m1" "$im"
printf 'kvxview 8000x8000 JFIF at 1:1 after End: seconds vs first screen\t%s\t%s\n' "$oe" "$o1"
printf 'kvxview 8000x8000 JFIF at 1:1 after End: peak MB\t%s\t-\n' "$me"
