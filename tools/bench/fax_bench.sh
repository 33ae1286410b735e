#!/usr/bin/env bash
# Fax pictures to the first screen: kvxview's time from start to the saved picture and its peak
# memory for a 3,307 x 4,677 Group 4 TIFF page (one strip, and 16-row strips) beside tiff2rgba
# and ImageMagick resizing it to 640x480, and for a 2,200-row raw Group 3 fax beside g3topbm.
# The page is generated (a swirl thresholded to black and white). Best of two runs each.
# Prints "figure<TAB>ours<TAB>peer" lines; a peer that fails gives "-".
#   tools/bench/fax_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert-im6.q16 -size 3307x4677 gradient:white-black -swirl 720 -threshold 50% -type Bilevel \
    "$work/page.pbm"
pnmtotiff "$work/page.pbm" > "$work/raw.tif" 2>/dev/null
tiffcp -c g4 "$work/raw.tif" "$work/one.tif"
tiffcp -c g4 -r 16 "$work/raw.tif" "$work/strips.tif"
convert-im6.q16 -size 1728x2200 gradient:white-black -swirl 720 -threshold 50% -type Bilevel \
    "$work/fax.pbm"
pbmtog3 -reversebits "$work/fax.pbm" > "$work/fax.g3" 2>/dev/null

# Best wall time (seconds) and peak memory (MB) of two runs, "- -" when the command fails.
# shellcheck source=best.sh
. "$(dirname "$0")/best.sh"
measure() { best_mb "$work" 2 "$@"; }

view() { measure env W16_ROOT="$work/root" "$kvxview" --png "$work/out.png" "$1"; }

read -r o1 m1 < <(view "$work/one.tif")
read -r o2 m2 < <(view "$work/strips.tif")
read -r r1 _ < <(measure tiff2rgba "$work/one.tif" "$work/rgba.tif")
read -r i1 j1 < <(measure convert-im6.q16 "$work/one.tif" -resize 640x480 "png:$work/im.png")
read -r of mf < <(view "$work/fax.g3")
read -r gf _ < <(measure sh -c "g3topbm -reversebits '$work/fax.g3' > '$work/g3.pbm'")
printf 'kvxview 3307x4677 Group 4 TIFF, one strip: seconds to first screen vs tiff2rgba\t%s\t%s\n' "$o1" "$r1"
printf 'kvxview 3307x4677 Group 4 TIFF, one strip: seconds to first screen vs convert -resize\t%s\t%s\n' "$o1" "$i1"
printf 'kvxview 3307x4677 Group 4 TIFF, 16-row strips: seconds to first screen vs tiff2rgba\t%s\t%s\n' "$o2" "$r1"
printf 'kvxview 3307x4677 Group 4 TIFF: peak MB vs convert -resize\t%s\t%s\n' "$m1" "$j1"
printf 'kvxview 2200-row raw fax: seconds to first screen vs g3topbm\t%s\t%s\n' "$of" "$gf"
printf 'kvxview 2200-row raw fax: peak MB\t%s\t-\n' "$mf"
