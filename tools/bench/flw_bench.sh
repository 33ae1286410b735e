#!/usr/bin/env bash
# Freelance presentations written by the test kit: page 1 of files of 10, 100 and 1,000 pages
# (100 objects and a text block of numbered bullets each, over the sample's master pages):
# kvxview's seconds from start to the saved picture and its peak memory, with and without
# --first-screen. No other program reads the format, so there is no peer ("-"); a run that ends
# on the error screen gives "-" (the chunker's section table holds a few hundred sections).
# Best of two runs each.
# Prints "figure<TAB>ours<TAB>peer" lines.
#   tools/bench/flw_bench.sh [BUILD_DIRECTORY]
set -euo pipefail
build="${1:-build}"
kvxview="$build/bin/kvxview"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/tools/bench/flw_gen" "$work/p10.pre" 10 100
"$build/tools/bench/flw_gen" "$work/p100.pre" 100 100
"$build/tools/bench/flw_gen" "$work/p1000.pre" 1000 100

# shellcheck source=best.sh
. "$(dirname "$0")/best.sh"
for f in p10 p100 p1000; do
    for mode in png first-screen; do
        opt=""
        [ "$mode" = first-screen ] && opt="--first-screen"
        # shellcheck disable=SC2086
        read -r t mb < <(best_mb "$work" 2 env W16_ROOT="$work/root" "$kvxview" $opt \
            --size 800x600 --png "$work/$f.png" "$work/$f.pre")
        printf 'kvxview Freelance %s page 1 (%s): seconds\t%s\t-\n' "$f" "$mode" "$t"
        printf 'kvxview Freelance %s page 1 (%s): peak MB\t%s\t-\n' "$f" "$mode" "$mb"
    done
done
